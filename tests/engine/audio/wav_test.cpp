/*
 * Builds WAV files byte by byte and checks what the reader makes of them, from sample values to
 * the message logged for a refused file. Put appends fields, Chunk and FmtBody form the parts,
 * Riff joins them and Wav covers the usual pair of fmt and data; WriteFile stores the result where
 * LoadWavFile can open it. Having its own builder lets the tests make headers that contradict
 * themselves. The later tests cover writing a mix, finding clips by resource path, sharing them
 * through AudioSystem and creating them from raw samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

using namespace engine::audio;
using Bytes = std::vector<unsigned char>;

// Appends the lowest byte first, as RIFF numbers are stored: 22050 (0x5622) with width 2 becomes
// 0x22, 0x56. Width may be at most 4, the size of the value.
void Put(Bytes& b, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}
// Copies exactly four characters without the terminator, so shorter names need a trailing space,
// as in "fmt ".
void Put(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Cases fill this by position, so the order of the fields matters. The defaults describe 16-bit
// mono, which is what Wav({}, data) produces.
struct Fmt {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  int blockAlign = -1;  // -1: channels * bits / 8
  bool extensible = false;
};

Bytes Chunk(const char* id, const Bytes& body) {
  Bytes b;
  Put(b, id);
  Put(b, static_cast<std::uint32_t>(body.size()), 4);
  b.insert(b.end(), body.begin(), body.end());
  // Chunks start on even offsets. The pad byte is not counted in the size field: a 3-byte body
  // states 3 but takes up 4.
  if (body.size() & 1) b.push_back(0);
  return b;
}

Bytes FmtBody(const Fmt& f) {
  // The derived value is a whole number of bytes: 2 channels of 16 bits give 4, but 1 channel of 4
  // bits gives 0.
  const std::uint16_t align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
  Bytes b;
  Put(b, f.extensible ? 0xFFFE : f.tag, 2);
  Put(b, f.channels, 2);
  Put(b, f.rate, 4);
  Put(b, f.rate * align, 4);
  Put(b, align, 2);
  Put(b, f.bits, 2);
  if (f.extensible) {
    // Counts the bytes that follow it: 2 + 4 + 2 + 14 = 22.
    Put(b, 22, 2);
    Put(b, f.bits, 2);
    Put(b, f.channels == 2 ? 3 : 4, 4);
    Put(b, f.tag, 2);  // sub-format: the tag, then the rest of the fixed identifier
    const unsigned char rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), rest, rest + 14);
  }
  return b;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  Put(body, "WAVE");
  for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  Put(b, "RIFF");
  // The stated size starts at "WAVE" and leaves out the 8 bytes of "RIFF" and the size itself.
  Put(b, static_cast<std::uint32_t>(body.size()), 4);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Wav(const Fmt& f, const Bytes& data) { return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", data)}); }

std::string WriteFile(const std::string& name, const Bytes& bytes) {
  const std::string path = testing::TempDir() + "/" + name;
  // The name may contain folders, as in content_audio/Sounds/Click.wav, and ofstream does not
  // create them.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

TEST(Wav, DecodesEachSampleFormatToFloatsAndReportsTheShape) {
  struct Case {
    const char* file;
    Fmt fmt;
    Bytes data;
    std::vector<float> expected;  // interleaved
  };
  // Integers are divided by the size of the negative half, so the lowest value gives exactly -1
  // and the highest falls just short of 1. Eight-bit samples are centred on 128: 0xC0 is 192, and
  // (192 - 128) / 128 = 0.5.
  const Case cases[] = {
      {"u8.wav", {1, 1, 8000, 8}, {0x80, 0xFF, 0x00, 0xC0}, {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
      {"s16_stereo.wav",
       {1, 2, 44100, 16},
       {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0xC0},
       {0.5f, -1.0f, 32767 / 32768.0f, -0.5f}},
      {"s24.wav", {1, 1, 48000, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xA0}, {0.5f, -0.75f}},
      {"s32.wav", {1, 1, 48000, 32}, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"f32.wav", {3, 1, 96000, 32}, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBE}, {0.5f, -0.25f}},
      {"ext16.wav", {1, 2, 44100, 16, -1, true}, {0x00, 0x20, 0x00, 0xE0}, {0.25f, -0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto clip = LoadWavFile(WriteFile(c.file, Wav(c.fmt, c.data)), "Clip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Clip");
    EXPECT_EQ(clip->channels(), c.fmt.channels);
    EXPECT_EQ(clip->frequency(), static_cast<int>(c.fmt.rate));
    // samples() counts per channel: the four stereo values make 2.
    EXPECT_EQ(clip->samples(), static_cast<int>(c.expected.size()) / c.fmt.channels);
    ASSERT_EQ(clip->data().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(clip->data()[i], c.expected[i]) << i;
  }
}

TEST(Wav, SkipsOtherChunksAndPaddingAndGivesLengthInSeconds) {
  Bytes data(2 * 22050, 0);  // one second of 16-bit mono silence
  // LIST and junk have odd sizes, so a reader that ignores the pad byte would look for the next
  // chunk one byte too early. The fmt chunk is not first and data is not last.
  const Bytes wav = Riff({Chunk("LIST", {'I', 'N', 'F'}), Chunk("fmt ", FmtBody({})), Chunk("junk", {1}),
                          Chunk("data", data), Chunk("cue ", {0, 0, 0, 0})});
  auto clip = ParseWav(wav, "padded.wav", "Padded");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 22050);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

TEST(Wav, BadFilesAreRefusedWithTheFileAndTheFault) {
  const Bytes twoFrames = {0, 0, 0, 0};
  Bytes truncatedData = Wav({}, Bytes(100, 0));
  // Cuts 40 of the 100 data bytes while the chunk header still states 100.
  truncatedData.resize(truncatedData.size() - 40);
  Bytes notRiff = Wav({}, twoFrames);
  notRiff[3] = 'X';
  struct Case {
    const char* file;
    Bytes bytes;
    const char* fault;
  };
  // Some rows state a block align of 2 because the derived one would add another oddity to the
  // header: 0 for 4-bit mono or zero channels, 1 for 12 bits. In bad_align.wav the 2 is itself the
  // fault, as 16-bit stereo needs 4.
  const Case cases[] = {
      {"empty.wav", {}, "truncated header"},
      {"short.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0}, "truncated header"},
      {"header_only.wav", Riff({}), "truncated header"},
      {"not_riff.wav", notRiff, "not a RIFF/WAVE file"},
      {"adpcm.wav", Wav({2, 1, 22050, 4, 2}, twoFrames), "format tag 2"},
      {"zero_channels.wav", Wav({1, 0, 22050, 16, 2}, twoFrames), "zero channels"},
      {"surround.wav", Wav({1, 6, 22050, 16}, Bytes(12, 0)), "6 channels"},
      {"zero_rate.wav", Wav({1, 1, 0, 16}, twoFrames), "sample rate 0"},
      {"odd_bits.wav", Wav({1, 1, 22050, 12, 2}, twoFrames), "12 bits"},
      {"float16.wav", Wav({3, 1, 22050, 16}, twoFrames), "16 bits"},
      {"bad_align.wav", Wav({1, 2, 22050, 16, 2}, twoFrames), "block align 2"},
      {"short_fmt.wav", Riff({Chunk("fmt ", {1, 0, 1, 0}), Chunk("data", twoFrames)}), "fmt chunk of 4 bytes"},
      {"no_fmt.wav", Riff({Chunk("data", twoFrames)}), "no fmt chunk"},
      {"no_data.wav", Riff({Chunk("fmt ", FmtBody({}))}), "no data chunk"},
      {"empty_data.wav", Wav({}, {}), "no samples"},
      {"cut_data.wav", truncatedData, "data chunk truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    engine::LogCapture log;
    const std::string path = WriteFile(c.file, c.bytes);
    EXPECT_FALSE(LoadWavFile(path));
    // Must be an assertion that ends the test, since Entries()[0] below needs an entry to exist.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(path));
    EXPECT_TRUE(log.Contains(c.fault)) << log.Entries()[0].message;
  }
}

TEST(Wav, MissingAndOversizedFilesAreRefusedBeforeReading) {
  engine::LogCapture log;
  EXPECT_FALSE(LoadWavFile(testing::TempDir() + "/nowhere.wav"));
  EXPECT_TRUE(log.Contains("nowhere.wav' refused: file not found"));

  const std::string big = WriteFile("big.wav", Wav({}, {0, 0}));
  // One byte over the limit, behind a header that is otherwise valid, so only the size can cause
  // the refusal.
  std::filesystem::resize_file(big, kMaxWavBytes + 1);
  EXPECT_FALSE(LoadWavFile(big));
  EXPECT_TRUE(log.Contains("(at most 33554432)"));
}

TEST(Wav, EncodedMixReadsBackAsTheSameSamples) {
  // Eight interleaved values make 4 stereo frames. The last two lie outside the range and must
  // come back as 1 and -1; the rest may differ by one 16-bit step.
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f, -3.0f};
  const std::string path = testing::TempDir() + "/roundtrip.wav";
  ASSERT_TRUE(WriteWav16(path, 2, 32000, samples));
  auto clip = LoadWavFile(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 32000);
  ASSERT_EQ(clip->samples(), 4);
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_NEAR(clip->data()[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 32767) << i;
}

TEST(ClipResources, LoadsByResourcePathNamedForItsLastPart) {
  const std::string root = testing::TempDir() + "/content_audio";
  // 4410 bytes are 2205 16-bit samples, which at 22050 per second last 0.1 s.
  WriteFile("content_audio/Sounds/Click.wav", Wav({}, Bytes(2 * 2205, 0)));
  engine::Resources resources(root);
  auto clip = LoadClip(resources, "Sounds/Click");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Click");
  EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);

  engine::LogCapture log;
  // This path leads out of the root and back to a file that does exist, so the refusal must come
  // from the path itself.
  EXPECT_FALSE(LoadClip(resources, "../content_audio/Sounds/Click"));
  EXPECT_FALSE(LoadClip(resources, "/etc/passwd"));
  EXPECT_FALSE(LoadClip(resources, "Sounds/Missing"));
  EXPECT_TRUE(log.Contains("Sounds/Missing.wav' refused: file not found"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 3);
}

TEST(ClipResources, TheSystemSharesALoadedClipAndReportsAFailedPathOnce) {
  const std::string root = testing::TempDir() + "/content_audio2";
  WriteFile("content_audio2/Sounds/Shot.wav", Wav({}, Bytes(64, 0)));
  engine::Resources resources(root);
  AudioSystem audio(std::make_unique<RecordingBackend>());
  auto first = audio.LoadClip(resources, "Sounds/Shot");
  ASSERT_TRUE(first);
  // Compares the pointers: the second request must return the loaded clip, not an equal copy.
  EXPECT_EQ(audio.LoadClip(resources, "Sounds/Shot"), first);

  engine::LogCapture log;
  EXPECT_FALSE(audio.LoadClip(resources, "Sounds/None"));
  // The failure is remembered, so asking again returns null without a second error.
  EXPECT_FALSE(audio.LoadClip(resources, "Sounds/None"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST(ClipCreate, RefusesShapesNoBackendCanPlay) {
  engine::LogCapture log;
  EXPECT_FALSE(AudioClip::Create("none", 0, 44100, {}));
  EXPECT_FALSE(AudioClip::Create("slow", 1, 100, {0.0f}));
  // Three samples do not divide into whole frames of two channels.
  EXPECT_FALSE(AudioClip::Create("ragged", 2, 44100, {0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(AudioClip::Create("empty", 1, 44100, {}));  // nothing to loop over or reach the end of
  EXPECT_EQ(log.Count(engine::LogType::Error), 4);
  EXPECT_TRUE(log.Contains("'ragged' refused"));
  auto ok = AudioClip::Create("loud", 1, 44100, {3.0f, -3.0f, NAN});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->data()[0], 1.0f);  // held within [-1, 1], not-a-number silenced
  EXPECT_EQ(ok->data()[1], -1.0f);
  EXPECT_EQ(ok->data()[2], 0.0f);
}

}  // namespace
