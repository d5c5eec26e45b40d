#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

// The device path is taken for real: on a machine with no haptic device (a test machine) the
// buzzes come to nothing, and asking again does not fail either.
TEST(Haptics, ABuzzWithNoDeviceIsHarmlessAndCounted) {
  for (bool useDevice : {false, true}) {
    SCOPED_TRACE(useDevice ? "device" : "headless");
    engine::Engine e;
    auto& haptics = e.AddSystem<engine::platform::Haptics>(useDevice);
    ASSERT_EQ(engine::platform::Haptics::Of(e), &haptics);
    const bool took = haptics.Buzz(0.5f, 40);
    EXPECT_EQ(haptics.Buzz(2.0f, 40), took);  // out of range is clamped, not refused
    EXPECT_FALSE(haptics.Buzz(0.5f, 0));
    EXPECT_EQ(haptics.requests(), 3);
    if (!useDevice) { EXPECT_FALSE(took); }
  }
}

}  // namespace
