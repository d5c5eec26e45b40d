#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

// Files past this size are refused before they are read.
constexpr std::size_t kMaxWavBytes = 32u << 20;

// Reads RIFF/WAVE: PCM 8, 16, 24 or 32 bit and 32-bit float, mono or stereo, in plain or
// extensible form. A bad file gives nothing and one error line naming `source` and the fault.
ClipPtr ParseWav(std::span<const unsigned char> bytes, const std::string& source, std::string clipName);
ClipPtr LoadWavFile(const std::string& filePath, std::string clipName = "");

// 16-bit PCM, samples clamped to [-1, 1].
std::vector<unsigned char> EncodeWav16(int channels, int frequency, std::span<const float> interleaved);
bool WriteWav16(const std::string& filePath, int channels, int frequency, std::span<const float> interleaved);

}  // namespace engine::audio
