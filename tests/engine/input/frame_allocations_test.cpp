// What the input actions allocate in a frame once warm.
#include <gtest/gtest.h>

#include "input_fixture.h"
#include "tests/support/allocation_counter.h"

namespace inputtest {
namespace {

constexpr const char* kTouchSet = R"({"name": "Test", "maps": [{"name": "Play",
  "actions": [{"name": "Press", "type": "Button"}, {"name": "Point", "type": "PassThrough"}],
  "bindings": [{"action": "Press", "path": "<Touchscreen>/primaryTouch/press"},
               {"action": "Point", "path": "<Touchscreen>/primaryTouch/position"}]}]})";

TEST_F(InputFixture, PressesAndMovesReachTheCallbacksWithTheirControlWithoutAllocating) {
  auto set = Asset(kTouchSet);
  std::string pressControl, pointControl;
  // The control paths are 32 and 35 characters long, so the reserved 64 lets the callbacks copy
  // them without growing the strings, which would be counted against the frame.
  pressControl.reserve(64);
  pointControl.reserve(64);
  int presses = 0, moves = 0;
  set->FindAction("Press", true)->started.AddListener([&](const CallbackContext& c) {
    pressControl = c.control;
    ++presses;
  });
  set->FindAction("Point", true)->performed.AddListener([&](const CallbackContext& c) {
    pointControl = c.control;
    ++moves;
  });
  set->Enable();
  runner.Step();
  const std::string press = "<Touchscreen>/primaryTouch/press", position = "<Touchscreen>/primaryTouch/position";
  // Only the frame is counted: queueing a device change is the device's cost.
  auto frame = [&](int i) {
    // Odd frames press and even ones release, so Press starts anew every second frame, while the
    // position differs in each frame and makes Point fire every time.
    input.SetControlValue(press, {i % 2 ? 1.0f : 0.0f, 0.0f});
    input.SetControlValue(position, {static_cast<float>(i), 2.0f});
    test::AllocationCount allocations;
    runner.Step();
    return allocations.count();
  };
  // Two uncounted frames, one at rest and one pressed, warm up both paths before counting begins
  // at 2.
  frame(0);
  frame(1);
  long long allocations = 0;
  for (int i = 2; i < 12; ++i) allocations += frame(i);
  EXPECT_EQ(allocations, 0);
  // Warm-up frames count here too: presses come at 1, 3, 5, 7, 9 and 11, moves at all of 0 to 11.
  EXPECT_EQ(presses, 6);
  EXPECT_EQ(moves, 12);
  EXPECT_EQ(pressControl, "<Touchscreen>/primaryTouch/press");
  EXPECT_EQ(pointControl, "<Touchscreen>/primaryTouch/position");
}

}  // namespace
}  // namespace inputtest
