// A sound device that opens after the game has begun to play: what was played meanwhile goes on
// playing on it, from where it would be by then.
#include <chrono>
#include <future>
#include <thread>

#include "engine/core/log.h"
#include "tests/engine/audio/audio_fixture.h"

namespace audiotest {
namespace {

class LateDevice : public AudioFixture {
 protected:
  // Opens a recording backend (a real one, which tells what it was asked to play) once released.
  void OpenWhenReleased() {
    audio.OpenLater([this, gate = release.get_future().share()](std::string&) -> std::unique_ptr<AudioBackend> {
      gate.wait();
      auto device = std::make_unique<RecordingBackend>();
      opened = device.get();
      return device;
    });
  }
  std::promise<void> release;
  RecordingBackend* opened = nullptr;
};

TEST_F(LateDevice, VoicesPlayedBeforeItOpenedGoOnWhereTheyWere) {
  OpenWhenReleased();
  auto& music = MakeSource("Music", "Music");
  music.clip = Level("Song", 0.25f, 10.0f);
  music.loop = true;
  music.SetVolume(0.5f);
  music.Play();
  auto& sfx = MakeSource("Sfx");
  sfx.PlayOneShot(Level("Long", 0.5f, 5.0f));
  sfx.PlayOneShot(Level("Short", 0.5f, 0.1f));  // over before the device opens
  Run(1.0);
  ASSERT_TRUE(audio.opening());
  const float songGain = rec.VoicesOf("Song").at(0)->currentGain;  // `rec` goes with the swap

  release.set_value();
  audio.AwaitOpened();
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(audio.opening());
  EXPECT_EQ(&audio.backend(), opened);
  EXPECT_EQ(audio.voiceCount(), 2u);

  const auto song = opened->VoicesOf("Song");
  const auto longOne = opened->VoicesOf("Long");
  ASSERT_EQ(song.size(), 1u);
  ASSERT_EQ(longOne.size(), 1u);
  EXPECT_TRUE(opened->VoicesOf("Short").empty());
  EXPECT_NEAR(song[0]->offsetSeconds, 1.0, 0.05);
  EXPECT_NEAR(longOne[0]->offsetSeconds, 1.0, 0.05);
  EXPECT_TRUE(song[0]->loop);
  EXPECT_FALSE(song[0]->oneShot);
  EXPECT_TRUE(longOne[0]->oneShot);
  EXPECT_FLOAT_EQ(song[0]->gain, songGain);
  EXPECT_EQ(song[0]->sourceName, "Music");

  // The carried-over voices are the sources' own: stopping one reaches the device.
  Run(0.5);
  music.Stop();
  Run(0.1);
  EXPECT_TRUE(opened->VoicesOf("Song").at(0)->stopped);
  EXPECT_EQ(audio.voiceCount(), 1u);
}

TEST_F(LateDevice, AFrameTakesTheDeviceOnceOpenAndNeverWaitsForIt) {
  OpenWhenReleased();
  Run(0.5);
  EXPECT_TRUE(audio.opening());  // frames went on while the device was held back
  release.set_value();
  // The opener's thread only has to return; the bound is for a machine under heavy load.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (audio.opening() && std::chrono::steady_clock::now() < deadline) {
    runner.RunFrames(1);
    std::this_thread::yield();
  }
  EXPECT_FALSE(audio.opening());
  EXPECT_EQ(&audio.backend(), opened);
}

TEST_F(LateDevice, ADeviceThatFailsLeavesSoundsRecordedAndSaysWhy) {
  engine::LogCapture log;
  audio.OpenLater([](std::string& why) -> std::unique_ptr<AudioBackend> {
    why = "no output device opened";
    return nullptr;
  });
  auto& sfx = MakeSource("Sfx");
  sfx.PlayOneShot(Level("Long", 0.5f, 5.0f));
  audio.AwaitOpened();
  EXPECT_EQ(audio.recording(), &rec);
  EXPECT_EQ(audio.voiceCount(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no output device opened; sounds are recorded"));
}

}  // namespace
}  // namespace audiotest
