/*
 * Checks a sprite fade that follows the game clock. Appear and Disappear note the alpha reached so
 * far and register with the dispatcher; each frame then blends from that alpha toward 1 or 0 by
 * the share of the duration that has passed, and the fade unregisters at the end.
 */
#include "game/motion/sprite_fade.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/core/singleton.h"
#include "tests/game/motion/motion_fixture.h"

namespace {

// Frames of 1/8 s so the game clock lands on exact quarters.
struct FadeTest : MotionTest {
  engine::render::SpriteRenderer* sprite = nullptr;
  SpriteFade* fade = nullptr;
  void SetUp() override {
    MotionTest::SetUp();
    run.SetFrameSeconds(0.125f);
    auto& o = e.CreateObject("Glow");
    sprite = &o.AddComponent<engine::render::SpriteRenderer>();
    // Any tint but white, so the tests can see the fade replace it.
    sprite->color = {0.5f, 0.2f, 0.1f, 1.0f};
    fade = &o.AddComponent<SpriteFade>();
    fade->spriteRenderer = sprite;
    run.RunFrames(3);  // the clock is not at zero when fades start
  }
};

}  // namespace

TEST_F(FadeTest, DisappearHalvesAlphaHalfwayAndStopsAtZero) {
  fade->Disappear(0.5f);
  run.RunFrames(2);
  EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 0.5f)) << "the tint goes white at the first frame";
  run.RunFrames(2);
  EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 0));
  EXPECT_EQ(um->len, 0);
}

TEST_F(FadeTest, AppearOnAnOpaqueSpriteHoldsWhiteThenStops) {
  fade->Appear(0.5f);
  run.Step();
  EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 1));
  run.RunFrames(2);
  // Three frames make 0.375 s of 0.5 s; the fourth ends the fade.
  EXPECT_EQ(um->len, 1);
  run.Step();
  EXPECT_EQ(um->len, 0);
}

TEST_F(FadeTest, ALaterFadeTakesOverFromTheAlphaReached) {
  fade->Disappear(1.0f);
  run.RunFrames(2);
  EXPECT_EQ(sprite->color.a, 0.75f);
  fade->Appear(0.5f);
  EXPECT_EQ(fade->startAlpha, 0.75f);
  EXPECT_EQ(um->len, 1);
  run.RunFrames(2);
  // Halfway from 0.75 to 1.
  EXPECT_EQ(sprite->color.a, 0.875f);
  run.RunFrames(2);
  EXPECT_EQ(sprite->color.a, 1.0f);
  EXPECT_EQ(um->len, 0);
}

TEST_F(FadeTest, ReadsTheClockSoSkippedFramesCatchUp) {
  fade->Disappear(1.0f);
  run.Step();
  um->Disable();
  run.RunFrames(4);
  EXPECT_EQ(sprite->color.a, 0.875f);
  um->Enable();
  run.Step();  // 0.75 s since the start
  // Six frames of 0.125 s have passed, though the fade ran in only two of them: 1 - 0.75 = 0.25.
  EXPECT_EQ(sprite->color.a, 0.25f);
}

TEST_F(FadeTest, NonPositiveDurationEndsAtOnceAndAMissingSpriteStopsTheCall) {
  fade->Disappear(0.0f);
  // No share can be taken of such a duration, so the first frame goes straight to the final alpha.
  run.Step();
  EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 0));
  EXPECT_EQ(um->len, 0);
  fade->Appear(-1.0f);
  run.Step();
  EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(um->len, 0);

  auto& bare = e.CreateObject("Bare").AddComponent<SpriteFade>();
  EXPECT_THROW(bare.Appear(1.0f), MissingReference);
  // The failed call must not leave an entry behind.
  EXPECT_EQ(um->len, 0);
}
