/*
 * Scrolls the texture of one of two renderers that start with the same material, and checks that
 * only that renderer's own copy moves. The fixture wires up the scene and steps it once, so each
 * test starts the animation on a scene that is already running.
 */
#include "game/motion/animated_material.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/motion/motion_fixture.h"

using engine::render::Material;
using engine::render::MeshRenderer;

namespace {

struct AnimatedMaterialTest : MotionTest {
  std::shared_ptr<Material> shared = std::make_shared<Material>("Water");
  MeshRenderer* river = nullptr;
  MeshRenderer* lake = nullptr;
  AnimatedMaterial* anim = nullptr;
  void SetUp() override {
    MotionTest::SetUp();
    // An eighth of a second is exact in binary, so the offsets below can be compared without a
    // tolerance.
    run.SetFrameSeconds(0.125f);
    auto& o = e.CreateObject("River");
    river = &o.AddComponent<MeshRenderer>(nullptr, shared);
    anim = &o.AddComponent<AnimatedMaterial>();
    anim->meshR = river;
    lake = &e.CreateObject("Lake").AddComponent<MeshRenderer>(nullptr, shared);
    run.Step();  // scene start
  }
};

}  // namespace

TEST_F(AnimatedMaterialTest, ScrollsItsOwnCopyAlongVAtTwoUnitsASecond) {
  anim->StartAnimation();
  run.RunFrames(6);  // 0.75 s
  ASSERT_TRUE(river->hasOwnMaterial());
  EXPECT_EQ(anim->mat, river->material());
  // Six frames of 0.125 s at two units a second make 1.5, counted downwards.
  EXPECT_EQ(river->material()->mainTextureOffset, glm::vec2(0.0f, -1.5f));
  EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f)) << "the shared material stays put";
  EXPECT_EQ(lake->sharedMaterial()->mainTextureOffset, glm::vec2(0.0f));
}

TEST_F(AnimatedMaterialTest, StopKeepsTheOffsetAndAStartBeginsFromZero) {
  anim->StartAnimation();
  run.RunFrames(2);
  anim->StopAnimation();
  EXPECT_EQ(anim->counter, 0.0f);
  run.RunFrames(4);
  // Two frames gave 2 * 0.125 * 2 = 0.5, and the four frames after the stop add nothing.
  EXPECT_EQ(anim->mat->mainTextureOffset, glm::vec2(0.0f, -0.5f));
  anim->StartAnimation();
  anim->StartAnimation();
  EXPECT_EQ(um->len, 1);
  run.Step();
  // One frame from zero gives -0.25. Going on from the old offset would give -0.75, and a double
  // registration could move it twice.
  EXPECT_EQ(anim->mat->mainTextureOffset, glm::vec2(0.0f, -0.25f));
}
