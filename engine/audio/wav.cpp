/*
 * Turns WAV bytes into clips of float samples, and float samples into 16-bit WAV bytes.
 * LoadWavFile reads a whole file and passes it to ParseWav, which walks the chunks, has ReadFormat
 * check the format, and decodes samples only once both a format and a data chunk are found. Faults
 * found here go through Refuse, which logs them and yields null. On the way out, WriteWav16 saves
 * what EncodeWav16 builds. Integers are put together byte by byte, low byte first, so the host's
 * byte order does not matter.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/str.h"

namespace engine::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Low byte first: 0x44 0xAC reads as 0xAC44, which is 44100.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
  // Widened to unsigned before shifting, as a top byte of 0x80 or more would not fit a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const unsigned char* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// The fault in a format chunk, or nothing when it is one we decode.
std::optional<std::string> ReadFormat(const unsigned char* p, std::uint32_t size, Format& f) {
  if (size < 16) return Str("fmt chunk of ", size, " bytes (at least 16 needed)");
  f.tag = U16(p);
  f.channels = U16(p + 2);
  // Capped so that the cast cannot turn negative; a capped rate then meets the range check below.
  f.rate = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 0x7fffffff));
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.tag == kFormatExtensible) {
    if (size < 40) return Str("extensible fmt chunk of ", size, " bytes (40 needed)");
    // Replaces the extensible tag, so the checks below and Decode see the real sample type.
    f.tag = U16(p + 24);  // the first two bytes of the sub-format identifier
  }
  if (f.tag != kFormatPcm && f.tag != kFormatFloat)
    return Str("format tag ", f.tag, " is not PCM or float (compressed audio is not read)");
  if (f.channels == 0) return std::string("zero channels");
  if (f.channels > AudioClip::kMaxChannels) return Str(f.channels, " channels (mono or stereo only)");
  if (f.rate < AudioClip::kMinFrequency || f.rate > AudioClip::kMaxFrequency)
    return Str("sample rate ", f.rate, " Hz (", AudioClip::kMinFrequency, " to ", AudioClip::kMaxFrequency,
               " allowed)");
  const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
  if ((f.tag == kFormatPcm && !pcmBits) || (f.tag == kFormatFloat && f.bits != 32))
    return Str(f.bits, " bits per sample are not read for ", f.tag == kFormatPcm ? "PCM" : "float");
  // Stereo at 16 bits must give 4. ParseWav relies on this: it divides by blockAlign and steps by
  // bits / 8, and the match keeps its last read inside the data chunk.
  if (f.blockAlign != f.channels * f.bits / 8)
    return Str("block align ", f.blockAlign, " does not match ", f.channels, " channels of ", f.bits, " bits");
  return std::nullopt;
}

// Expects a format that passed ReadFormat; the default case takes 32-bit samples, float or
// integer. Integers are scaled to run from -1 to just under 1.
float Decode(const unsigned char* p, const Format& f) {
  switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign from bit 23: 0xFFFFFF becomes 16777215 - 16777216 = -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      if (f.tag == kFormatFloat) {
        float v;
        std::uint32_t bits = U32(p);
        // Copies the bit pattern; a pointer cast would break the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
  }
}

ClipPtr Refuse(const std::string& source, const std::string& fault) {
  Log::Error(Str("Audio file '", source, "' refused: ", fault));
  return nullptr;
}

void Put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xff));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
void PutTag(std::vector<unsigned char>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

ClipPtr ParseWav(std::span<const unsigned char> bytes, const std::string& source, std::string clipName) {
  // The 12 bytes are the RIFF tag, a size and the WAVE tag. That size is not consulted; the real
  // byte count bounds the walk.
  if (bytes.size() < 12) return Refuse(source, Str("truncated header (", bytes.size(), " bytes, 12 needed)"));
  if (!Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) return Refuse(source, "not a RIFF/WAVE file");

  std::optional<Format> format;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
  while (pos + 8 <= bytes.size()) {
    const unsigned char* head = bytes.data() + pos;
    const std::uint32_t size = U32(head + 4);
    const std::size_t left = bytes.size() - pos - 8;
    const bool isFormat = Tag(head, "fmt "), isData = Tag(head, "data");
    // Must come before any use of the chunk's body, which ReadFormat and Decode read without
    // bounds of their own.
    if (size > left) {
      if (isFormat) return Refuse(source, Str("fmt chunk truncated (", size, " bytes declared, ", left, " present)"));
      if (isData) return Refuse(source, Str("data chunk truncated (", size, " bytes declared, ", left, " present)"));
      break;  // a cut-off chunk we would skip anyway
    }
    // The first chunk of each kind counts and later ones are skipped. Either may come first, since
    // decoding waits for the end of the walk.
    if (isFormat && !format) {
      Format f;
      if (auto fault = ReadFormat(head + 8, size, f)) return Refuse(source, *fault);
      format = f;
    } else if (isData && !data) {
      data = head + 8;
      dataSize = size;
    }
    // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14. If the last pad byte is absent, pos lands
    // past the end and the loop stops.
    pos += 8 + static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
  }
  if (!format && bytes.size() < 20) return Refuse(source, Str("truncated header (", bytes.size(), " bytes, no chunk)"));
  if (!format) return Refuse(source, "no fmt chunk");
  if (!data) return Refuse(source, "no data chunk");

  const std::size_t frames = dataSize / format->blockAlign;  // a trailing partial frame is dropped
  if (frames == 0) return Refuse(source, "data chunk holds no samples");
  // Checked before the sample buffer is allocated.
  if (static_cast<double>(frames) > AudioClip::kMaxSeconds * format->rate)
    return Refuse(source, Str("longer than ", AudioClip::kMaxSeconds, " s"));
  std::vector<float> samples(frames * format->channels);
  const int width = format->bits / 8;
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Decode(data + i * width, *format);
  if (clipName.empty()) clipName = source;
  return AudioClip::Create(std::move(clipName), format->channels, format->rate, std::move(samples));
}

ClipPtr LoadWavFile(const std::string& filePath, std::string clipName) {
  // Opened at the end so that tellg gives the size; the read has to seek back first.
  std::ifstream in(filePath, std::ios::binary | std::ios::ate);
  if (!in) return Refuse(filePath, "file not found");
  const std::streamoff size = in.tellg();
  if (size < 0) return Refuse(filePath, "cannot be read");
  if (static_cast<std::size_t>(size) > kMaxWavBytes)
    return Refuse(filePath, Str(size, " bytes (at most ", kMaxWavBytes, ")"));
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  // An empty file skips the read and is refused by ParseWav as a truncated header.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return Refuse(filePath, "read failed");
  return ParseWav(bytes, filePath, std::move(clipName));
}

// Writes a 44-byte header, then the samples. The RIFF size leaves out its own first 8 bytes: 4
// samples make 8 data bytes, a RIFF size of 44 and a file of 52.
std::vector<unsigned char> EncodeWav16(int channels, int frequency, std::span<const float> interleaved) {
  const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, static_cast<std::uint32_t>(channels));
  Put32(out, static_cast<std::uint32_t>(frequency));
  Put32(out, static_cast<std::uint32_t>(frequency * channels * 2));
  Put16(out, static_cast<std::uint32_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : interleaved) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    // The cast cuts toward zero, so adding or taking 0.5 rounds to nearest. Each sign has its own
    // scale to reach both ends of the range: 1 gives 32767 and -1 gives -32768.
    const auto v = static_cast<std::int16_t>(c >= 0 ? c * 32767.0f + 0.5f : c * 32768.0f - 0.5f);
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

bool WriteWav16(const std::string& filePath, int channels, int frequency, std::span<const float> interleaved) {
  const auto bytes = EncodeWav16(channels, frequency, interleaved);
  std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in the same failed state as a failed write, so one check
  // reports both.
  if (!out) {
    Log::Error(Str("Audio file '", filePath, "' could not be written"));
    return false;
  }
  return true;
}

}  // namespace engine::audio
