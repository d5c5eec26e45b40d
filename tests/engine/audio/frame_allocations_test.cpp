// What the recording backend allocates per voice once its history is full.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "tests/support/allocation_counter.h"

namespace audiotest {
namespace {

TEST(RecordingHistory, AFullHistoryReusesItsOldestRecordsWithoutAllocatingOrCarryingThemOver) {
  RecordingBackend rec(4);
  const ClipPtr shot = Level("gun_throw_whoosh_long_name", 0.5f, 0.05f);
  const ClipPtr coin = Level("coin_pickup_sparkle_long_name", 0.25f, 0.05f);
  const VoiceStart shotStart{shot, "Player/Gun/Audio Source", "SFX"}, coinStart{coin, "Player/Gun/Audio Source", "SFX"};
  auto play = [&](const VoiceStart& start, bool louder) {
    const VoiceId id = rec.Start(start);
    if (louder) rec.SetGain(id, 2.0f);
    rec.Advance(0.1);  // past its end
    return id;
  };
  for (int i = 0; i < 8; ++i) play(i % 2 ? coinStart : shotStart, true);
  VoiceId last = 0;
  {
    test::AllocationCount allocations;
    for (int i = 0; i < 20; ++i) last = play(i % 2 ? coinStart : shotStart, i % 3 == 0);
    EXPECT_EQ(allocations.count(), 0);
  }
  // The four newest are kept, each as it was played.
  EXPECT_EQ(rec.voices().size(), 4u);
  EXPECT_EQ(rec.Find(last - 4), nullptr);
  const auto* newest = rec.Find(last);  // the 20th: coin, its gain never changed
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->clipName, "coin_pickup_sparkle_long_name");
  EXPECT_EQ(newest->sourceName, "Player/Gun/Audio Source");
  ASSERT_EQ(newest->changes.size(), 1u);
  EXPECT_EQ(newest->changes[0].kind, RecordingBackend::ChangeKind::End);
  EXPECT_FALSE(newest->stopped);
  EXPECT_EQ(rec.VoicesOf("gun_throw_whoosh_long_name").size(), 2u);
  EXPECT_EQ(rec.liveVoiceCount(), 0u);
  // The kept voices still mix: only the newest overlaps its own 50 ms.
  const auto mix = rec.Render(kRate, 1, newest->startTime, newest->startTime + 0.04);
  EXPECT_NEAR(Peak(mix), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace audiotest
