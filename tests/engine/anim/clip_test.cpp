/*
 * These tests check how keyed tracks become values and how an Animator writes those values into a
 * scene. SampleTrack is first called alone on a hand-built track, with no engine. The fixture
 * tests then load a controller from JSON, call Advance directly so that clip time is exact, and
 * read back transforms and a Fader component. Missing targets are checked through the captured
 * log.
 */
#include "engine/anim/clip.h"

#include <cmath>
#include <glm/glm.hpp>

#include "anim_fixture.h"

namespace animtest {
namespace {

// Angles compare modulo a full turn.
float Turn(float degrees) { return std::remainder(degrees, 360.0f); }

// An interface-like component with one animatable value.
class Fader : public engine::Component, public engine::Animatable {
 public:
  // Returning false for other names tells the caller that this component does not hold the
  // property.
  bool SetAnimatedValue(const std::string& property, float value) override {
    if (property != "color.a") return false;
    alpha = value;
    return true;
  }
  float alpha = 1.0f;
};

TEST(SampleTrack, InterpolatesLinearlyAndHoldsOutsideTheKeys) {
  const TrackSettings track{"", "localScale.x", {{0.2f, 1.0f}, {0.4f, 2.0f}, {1.0f, -1.0f}}};
  const struct {
    float t, v;
  } cases[] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.3f, 1.5f}, {0.4f, 2.0f}, {0.7f, 0.5f}, {1.0f, -1.0f}, {3.0f, -1.0f}};
  // At 0.7 s the time is halfway between the keys at 0.4 and 1.0, so the value is halfway from 2
  // to -1, which is 0.5.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SampleTrack(track, c.t), c.v) << "at " << c.t;
}

using ClipTest = AnimFixture;

TEST_F(ClipTest, DrivesTransformChannelsAndComponentValuesOnTheObjectAndItsChildren) {
  engine::GameObject* object = nullptr;
  auto& animator = MakeAnimator(R"({"states": [{"name": "Open", "length": 1, "tracks": [
      {"property": "localScale.x", "keys": [[0, 0], [0.5, 1.2], [1, 1]]},
      {"property": "localScale.y", "keys": [[0, 0], [1, 1]]},
      {"path": "Panel/Needle", "property": "localEulerAngles.z", "keys": [[0, 90], [1, -90]]},
      {"path": "Panel", "property": "localPosition.y", "keys": [[0, -100], [1, 0]]},
      {"path": "Panel", "property": "color.a", "keys": [[0, 0], [0.25, 1]]}]}]})",
                                &object);
  // The children are created after the controller is loaded but before the first step, so the
  // expectations below need track paths to be resolved no earlier than that step.
  auto& panel = object->CreateChild("Panel");
  auto& fader = panel.AddComponent<Fader>();
  auto& needle = panel.CreateChild("Needle");
  panel.transform().SetLocalPosition({5.0f, 7.0f, 0.0f});

  animator.Advance(0.25f);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 0.6f);
  EXPECT_FLOAT_EQ(object->transform().localScale().y, 0.25f);
  EXPECT_FLOAT_EQ(object->transform().localScale().z, 1.0f);  // not animated: untouched
  // Halfway through the half turn from 90 to -90 would be 0, so a quarter of the way gives 90 -
  // 0.25 * 180 = 45.
  EXPECT_NEAR(Turn(needle.transform().localEulerAngles().z), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, -75.0f);
  // Only y has a track, so the x set by hand must survive the write to the same position vector.
  EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(fader.alpha, 1.0f);

  animator.Advance(0.5f);  // 0.75 s
  // Halfway between the keys at 0.5 s (1.2) and 1 s (1.0).
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.1f);
  EXPECT_NEAR(Turn(needle.transform().localEulerAngles().z), -45.0f, 1e-3f);

  animator.Advance(5.0f);  // a one-shot clip holds its last pose
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
  // Turn lets this pass even if the angle is read back as 270, because remainder(270, 360) is -90.
  EXPECT_NEAR(Turn(needle.transform().localEulerAngles().z), -90.0f, 1e-3f);
}

TEST_F(ClipTest, ALoopWrapsItsPoseAndAMissingTargetIsReportedOnce) {
  engine::GameObject* object = nullptr;
  auto& animator = MakeAnimator(R"({"states": [{"name": "Sweep", "length": 2, "loop": true, "tracks": [
      {"property": "localPosition.x", "keys": [[0, 0], [2, 4]]},
      {"path": "Gone", "property": "localPosition.x", "keys": [[0, 1]]},
      {"property": "color.a", "keys": [[0, 1]]}]}]})",
                                &object);
  // Capture starts after loading, so the count below covers only warnings logged while stepping.
  engine::LogCapture log;
  animator.Advance(2.5f);
  // 2.5 s wraps to 0.5 s in the 2 s loop, and the track rises by 2 a second.
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 1.0f);
  animator.Advance(1.5f);  // exactly at the end of the second cycle
  // A step that ends exactly on a cycle boundary shows the last key, 4, and not the first key, 0.
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 4.0f);
  animator.Advance(1.0f);
  // Three steps give two warnings, one for the absent child and one for the property that nothing
  // on the object accepts.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
  EXPECT_TRUE(log.Contains("Gone"));
  EXPECT_TRUE(log.Contains("color.a"));
}

}  // namespace
}  // namespace animtest
