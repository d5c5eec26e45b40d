/*
 * Checks the camera's conversions between world points, screen points and rays against positions
 * worked out by hand, then the choice of the main camera. The fixture fixes a 540 by 960 screen
 * before a test adds its camera, so the expected pixels hold without a window or a renderer.
 * Screen points carry pixels from the bottom left in x and y and the distance along the view in z;
 * the round-trip test feeds that z back in to recover the world point.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "render_fixture.h"

namespace {

using engine::render::Camera;

class CameraMath : public ::testing::Test {
 protected:
  void SetUp() override { engine_.screen.SetSize(540, 960); }
  engine::Engine engine_;
};

TEST_F(CameraMath, PointStraightAheadMapsToTheScreenCentreAndKeepsItsDistance) {
  Camera& cam = test::AddCamera(engine_, {1, 2, 3});
  // Unturned, the camera looks along +z, so a point that shares its x and y lands at the centre,
  // at depth 13 - 3 = 10.
  const glm::vec3 s = cam.WorldToScreenPoint({1, 2, 13});
  EXPECT_NEAR(s.x, 270.0f, 1e-3f);
  EXPECT_NEAR(s.y, 480.0f, 1e-3f);
  EXPECT_NEAR(s.z, 10.0f, 1e-4f);
}

// At depth d the frame spans ±d·tan(fov/2) vertically and that times the aspect horizontally.
TEST_F(CameraMath, FrustumEdgesMapToScreenEdges) {
  Camera& cam = test::AddCamera(engine_, {0, 0, 0});
  // Half of a 60° vertical view at this depth: 10 · tan 30° ≈ 5.77 up, and 5.77 · 0.5625 ≈ 3.25
  // across.
  const float d = 10.0f, half = d * std::tan(glm::radians(30.0f)), aspect = 540.0f / 960.0f;
  EXPECT_NEAR(cam.WorldToScreenPoint({0, half, d}).y, 960.0f, 1e-2f);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, -half, d}).y, 0.0f, 1e-2f);
  EXPECT_NEAR(cam.WorldToScreenPoint({half * aspect, 0, d}).x, 540.0f, 1e-2f);
  EXPECT_NEAR(cam.WorldToScreenPoint({-half * aspect, 0, d}).x, 0.0f, 1e-2f);
}

struct HandednessCase {
  const char* what;
  glm::vec3 cameraEuler;
  glm::vec3 ahead;    // a point straight in front of the turned camera
  glm::vec3 toRight;  // a step that must land in the right half
  glm::vec3 toTop;    // a step that must land in the upper half
};

// The parameter interface is added beside the fixture because CameraMath is already a test;
// TestWithParam would bring in a second Test base.
class CameraHandedness : public CameraMath, public ::testing::WithParamInterface<HandednessCase> {};

TEST_P(CameraHandedness, RightOfTheCameraIsTheRightHalfAndUpIsTheTopHalf) {
  const HandednessCase& c = GetParam();
  Camera& cam = test::AddCamera(engine_, {0, 0, 0}, c.cameraEuler);
  const glm::vec3 centre = cam.WorldToScreenPoint(c.ahead);
  EXPECT_NEAR(centre.x, 270.0f, 1e-2f) << c.what;
  EXPECT_NEAR(centre.y, 480.0f, 1e-2f) << c.what;
  EXPECT_GT(centre.z, 0.0f) << c.what;
  // At depth 10 a unit is 480 / 5.77 ≈ 83 pixels, so the step to the right lands near x = 353 and
  // the one up near y = 563, well past the 300 and 500 asked for.
  EXPECT_GT(cam.WorldToScreenPoint(c.ahead + c.toRight).x, 300.0f) << c.what;
  EXPECT_NEAR(cam.WorldToScreenPoint(c.ahead + c.toRight).y, 480.0f, 1e-2f) << c.what;
  EXPECT_GT(cam.WorldToScreenPoint(c.ahead + c.toTop).y, 500.0f) << c.what;
  EXPECT_LT(cam.WorldToScreenPoint(-c.ahead).z, 0.0f) << c.what << ": behind the camera";
}

// A positive turn about y takes +z toward +x, so a camera turned 90° looks along +x and has −z on its right.
INSTANTIATE_TEST_SUITE_P(Turns, CameraHandedness,
                         ::testing::Values(HandednessCase{"unturned", {0, 0, 0}, {0, 0, 10}, {1, 0, 0}, {0, 1, 0}},
                                           HandednessCase{"yaw 90", {0, 90, 0}, {10, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                           HandednessCase{"yaw 180", {0, 180, 0}, {0, 0, -10}, {-1, 0, 0}, {0, 1, 0}},
                                           HandednessCase{
                                               "pitch 90 down", {90, 0, 0}, {0, -10, 0}, {1, 0, 0}, {0, 0, 1}}));

TEST_F(CameraMath, ScreenAndWorldConversionsRoundTrip) {
  Camera& cam = test::AddCamera(engine_, {2, 12, -14}, {35, 20, 0});
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 5), glm::vec3(-4, 2, 20), glm::vec3(10, 0, 40)}) {
    const glm::vec3 s = cam.WorldToScreenPoint(p);
    const glm::vec3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f * (1 + s.z));
    // The ray through the point's screen position passes through the point.
    const engine::Ray ray = cam.ScreenPointToRay(glm::vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Projecting onto the unit direction gives the distance along the ray; GetPoint returns p
    // there only if the ray really meets it.
    const float along = glm::dot(p - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR(glm::length(ray.GetPoint(along) - p), 0.0f, 2e-3f * (1 + along));
  }
}

TEST_F(CameraMath, RayStartsOnTheNearPlaneAndScreenPointAtDepthZeroIsTheCamera) {
  Camera& cam = test::AddCamera(engine_, {0, 1, 0});
  cam.nearClipPlane = 0.5f;
  const engine::Ray centre = cam.ScreenPointToRay(glm::vec2(270, 480));
  EXPECT_NEAR(glm::length(centre.origin - glm::vec3(0, 1, 0.5f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(centre.direction - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  // At depth zero the view has no width, so even an off-centre pixel gives the camera's own
  // position.
  EXPECT_NEAR(glm::length(cam.ScreenToWorldPoint({100, 700, 0}) - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  // The bottom-left corner of the screen looks down and to the left.
  const engine::Ray corner = cam.ScreenPointToRay(glm::vec2(0, 0));
  EXPECT_LT(corner.direction.x, 0.0f);
  EXPECT_LT(corner.direction.y, 0.0f);
}

TEST_F(CameraMath, CameraScaleDoesNotDistortTheView) {
  Camera& cam = test::AddCamera(engine_, {0, 0, 0});
  // Were the scale left in the view matrix, the depth 10 would come out as 10 / 2 = 5.
  cam.transform().SetLocalScale({3, 0.5f, 2});
  const glm::vec3 s = cam.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(s.z, 10.0f, 1e-4f);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 10}).y, 960.0f, 1e-2f);
}

TEST_F(CameraMath, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
  EXPECT_EQ(Camera::main(engine_), nullptr);
  // Added without the helper, so it carries no tag and is only the fallback.
  auto& plain = engine_.CreateObject("Plain").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(engine_), &plain);
  Camera& tagged = test::AddCamera(engine_, {0, 0, 0});
  EXPECT_EQ(Camera::main(engine_), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(engine_), &plain);
  plain.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(engine_), nullptr);
}

}  // namespace
