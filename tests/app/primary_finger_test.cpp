/*
 * Feeds PrimaryFinger hand-made SDL events, so no window or touch screen is needed. Finger and
 * FocusLost zero the event and fill in only the fields that tell one from another. Each test keeps
 * one object whose held finger carries over from line to line, so the order of the expectations is
 * part of the test.
 */
#include "app/primary_finger.h"

#include <gtest/gtest.h>

namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  return e;
}

SDL_Event FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

TEST(PrimaryFinger, OnlyTheFirstFingerCountsUntilItLifts) {
  PrimaryFinger f;
  EXPECT_TRUE(f.Accepts(Finger(SDL_FINGERDOWN, 1)));
  EXPECT_FALSE(f.Accepts(Finger(SDL_FINGERDOWN, 2)));
  EXPECT_FALSE(f.Accepts(Finger(SDL_FINGERMOTION, 2)));
  EXPECT_TRUE(f.Accepts(Finger(SDL_FINGERMOTION, 1)));
  EXPECT_TRUE(f.Accepts(Finger(SDL_FINGERUP, 1)));
  // Finger 2 was refused when it came down, so its lift is refused too, even though finger 1 has
  // gone by now.
  EXPECT_FALSE(f.Accepts(Finger(SDL_FINGERUP, 2)));
  EXPECT_TRUE(f.Accepts(Finger(SDL_FINGERDOWN, 2)));
}

TEST(PrimaryFinger, FocusLossLiftsAHeldFingerSoTheNextTouchCounts) {
  PrimaryFinger f;
  EXPECT_FALSE(f.ReleaseOnFocusLoss(FocusLost()));  // nothing held
  ASSERT_TRUE(f.Accepts(Finger(SDL_FINGERDOWN, 7)));
  const auto lifted = f.ReleaseOnFocusLoss(FocusLost());
  ASSERT_TRUE(lifted);
  EXPECT_EQ(*lifted, 7);
  // Its lift never came; a new finger is the pointer now.
  EXPECT_TRUE(f.Accepts(Finger(SDL_FINGERDOWN, 8)));
  // The forgotten finger may still send motion, and it must not move the new pointer.
  EXPECT_FALSE(f.Accepts(Finger(SDL_FINGERMOTION, 7)));
}

}  // namespace
