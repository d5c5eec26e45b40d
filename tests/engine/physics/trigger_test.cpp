// Trigger contacts of a character controller and of colliders moved by hand, in real Bullet worlds.
#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Journal = std::vector<std::string>;

class TriggerTest : public PhysicsFixture {};

// Three 0.5-thick trigger boxes across the path of a 0.3-radius capsule that moves 0.1 per step.
// The capsule overlaps a box while |z - zc| < 0.25 + 0.3; starting at z = 0.02 keeps every step
// at least 0.03 away from touching exactly.
TEST_F(TriggerTest, CapsuleThroughARowEntersEachOnceStaysEveryStepAndExits) {
  // Box A at 2.0 is touched between z = 1.45 and 2.55. Step 14 puts the capsule at 1.42, step 15
  // at 1.52, step 25 at 2.52 and step 26 at 2.62, so A expects enter at 15, stay from 15 to 25 and
  // exit at 26.
  const float z0 = 0.02f, speed = 0.1f, reach = 0.25f + 0.3f;
  const float centres[] = {2.0f, 4.0f, 6.0f};
  const char* names[] = {"A", "B", "C"};
  auto& cc = Character({0, 0, z0});
  Listen(cc);
  for (int i = 0; i < 3; ++i) Box(names[i], {0, 1, centres[i]}, {2, 2, 0.5f}, true);

  Journal expected;
  auto inside = [&](int step, float zc) { return std::fabs(z0 + speed * step - zc) < reach; };
  // The capsule ends at z = 7.02, past 6.55 where it leaves C, so the last exit (step 66) falls
  // within the run.
  const int steps = 70;
  for (int k = 1; k <= steps; ++k) {
    for (int i = 0; i < 3; ++i) {
      // Comparing each step with the one before yields the edges. Step 0 is the starting place,
      // which lies outside all three boxes, so no enter is lost at the beginning.
      const bool now = inside(k, centres[i]), before = inside(k - 1, centres[i]);
      const std::string tail = std::string(" ") + names[i];
      // The order of these three checks is part of the expectation: an enter is followed by a stay
      // in the same step, while an exit step has no stay.
      if (now && !before) expected.push_back(std::to_string(k) + " enter" + tail);
      if (now) expected.push_back(std::to_string(k) + " stay" + tail);
      if (!now && before) expected.push_back(std::to_string(k) + " exit" + tail);
    }
  }
  for (int k = 1; k <= steps; ++k) {
    // The move comes before the step, so step k sees the capsule at z0 + k * speed, as inside()
    // assumes.
    cc.Move({0, 0, speed});
    Step();
  }
  EXPECT_EQ(journal, expected);
}

TEST_F(TriggerTest, TheTriggerSideHearsTheSameContacts) {
  auto& cc = Character({0, 0, 0});
  auto& gate = Box("Gate", {0, 1, 0.2f}, {2, 2, 0.2f}, true);  // overlaps the capsule (front at 0.3)
  Listen(gate);
  Step();
  // The capsule now spans z = 1.7 to 2.3 while the gate ends at 0.3, so step 2 reports the exit
  // alone.
  cc.Move({0, 0, 2});
  Step();
  EXPECT_EQ(journal, (Journal{"1 enter Player", "1 stay Player", "2 exit Player"}));
}

// Movers that cross a 2 cm plate within one step, ending well past it.
struct CrossingCase {
  const char* name;
  std::function<void(PhysicsFixture&, engine::GameObject&)> move;  // one big move
  bool character;
};

class ThinPlateTest : public PhysicsFixture, public ::testing::WithParamInterface<CrossingCase> {};

// The plate spans z = 0.99 to 1.01. The ball goes from a front at 0.1 to a back at 1.9, the
// capsule from 0.3 to 1.7, so neither overlaps the plate at the start or the end of the move.
// Comparing only resting positions would report nothing; the path between them has to count.
TEST_P(ThinPlateTest, CrossingInOneStepStillEntersAndExits) {
  const CrossingCase& c = GetParam();
  engine::GameObject* mover = nullptr;
  if (c.character) {
    mover = &Character({0, 0, 0}).gameObject();
  } else {
    auto& ball = Object("Ball", {0, 1, 0}).AddComponent<SphereCollider>();
    ball.radius = 0.1f;
    mover = &ball.gameObject();
  }
  mover->AddComponent<Recorder>(&journal);
  Box("Plate", {0, 1, 1.0f}, {3, 3, 0.02f}, true);
  // Gives the world a first position to measure the crossing from, and makes the crossing step
  // number 2 in the expected journal.
  Step();  // both in place; nothing touches
  c.move(*this, *mover);
  Step();
  Step();
  // The crossing step reports enter and stay although the mover is already past the plate; the
  // exit follows one step later, without another move.
  EXPECT_EQ(journal, (Journal{"2 enter Plate", "2 stay Plate", "3 exit Plate"})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Movers, ThinPlateTest,
                         ::testing::Values(CrossingCase{"controller moves 2 m",
                                                        [](PhysicsFixture&, engine::GameObject& g) {
                                                          g.GetComponent<CharacterController>()->Move({0, 0, 2});
                                                        },
                                                        true},
                                           CrossingCase{"solid placed 2 m on",
                                                        [](PhysicsFixture&, engine::GameObject& g) {
                                                          g.transform().SetPosition({0, 1, 2});
                                                        },
                                                        false}),
                         [](const auto& info) {
                           // Test names within a suite must be unique, and this one depends on the
                           // character flag alone. A further case with the same flag value needs a
                           // different naming rule.
                           return info.param.character ? std::string("Controller") : std::string("PlacedSolid");
                         });

// Near misses whose bounding boxes overlap (Bullet pads them) but whose shapes do not.
TEST_F(TriggerTest, OneCentimetreGapReportsNothing) {
  auto& cc = Character({0, 0, 0});
  Listen(cc);
  // Capsule front at z = 0.3; box face at 0.31.
  Box("Ahead", {0, 1, 0.31f + 0.25f}, {2, 2, 0.5f}, true);
  // Sphere of radius 0.5 at (5,1,0); box corner 1 cm beyond the sphere along the diagonal.
  auto& ball = Object("Ball", {5, 1, 0}).AddComponent<SphereCollider>();
  Listen(ball);
  // Puts the box's nearest corner 0.51 from the sphere's centre: 0.51 / 1.414 = 0.361 along both x
  // and y. The sphere's bounding box reaches 0.5 on each axis, so the bounding boxes overlap while
  // the shapes stay 1 cm apart. The 0.5 added below is half the box's size.
  const float corner = (0.5f + 0.01f) / std::sqrt(2.0f);
  Box("Corner", {5 + corner + 0.5f, 1 + corner + 0.5f, 0}, {1, 1, 1}, true);
  Step(10);
  // The streamed front() is evaluated only when the check fails, so it does not run on an empty
  // journal.
  EXPECT_TRUE(journal.empty()) << journal.front();
}

// Scripted switch-offs of the controller around one trigger box it starts inside.
struct SwitchCase {
  const char* name;
  glm::vec3 start;
  // Step numbers count from 1, and an action runs just before the step it names. An entry {3,
  // kDisable} therefore already silences step 3.
  std::vector<std::pair<int, std::function<void(CharacterController&)>>> before;  // step, action
  int steps;
  Journal expected;
};

class SwitchOffTest : public PhysicsFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchOffTest, FollowsTheContract) {
  const SwitchCase& c = GetParam();
  auto& cc = Character(c.start);
  Listen(cc);
  // Spans -1 to 1 in x and z, so a start at the origin is inside from step 1 and a start at z = 10
  // is well outside.
  Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
  for (int k = 1; k <= c.steps; ++k) {
    // Scans the whole list at each step, so entries need no sorting, and those with the same
    // number run in the order listed.
    for (auto& [step, action] : c.before)
      if (step == k) action(cc);
    Step();
  }
  EXPECT_EQ(journal, c.expected) << c.name;
}

const auto kDisable = [](CharacterController& cc) { cc.SetEnabled(false); };
const auto kEnable = [](CharacterController& cc) { cc.SetEnabled(true); };

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchOffTest,
    ::testing::Values(SwitchCase{"disabled while inside: no exit, nothing while off, enter again when back on",
                                 {0, 0, 0},
                                 {{3, kDisable}, {5, kEnable}},
                                 5,
                                 {"1 enter Zone", "1 stay Zone", "2 stay Zone", "5 enter Zone", "5 stay Zone"}},
                      SwitchCase{"object deactivated while inside behaves the same",
                                 {0, 0, 0},
                                 {{2, [](CharacterController& cc) { cc.gameObject().SetActive(false); }}},
                                 3,
                                 {"1 enter Zone", "1 stay Zone"}},
                      SwitchCase{"off, placed and on between two steps keeps the contact",
                                 {0, 0, 0},
                                 {{2,
                                   [](CharacterController& cc) {
                                     // All three calls fall between two steps, and the capsule at
                                     // x = 0.2 is still inside the zone. The world compares what
                                     // it finds at the steps, so the contact goes on with a stay
                                     // instead of a new enter.
                                     cc.SetEnabled(false);
                                     cc.transform().SetPosition({0.2f, 0, 0});
                                     cc.SetEnabled(true);
                                   }}},
                                 3,
                                 {"1 enter Zone", "1 stay Zone", "2 stay Zone", "3 stay Zone"}},
                      SwitchCase{"teleported inside while disabled, enters once enabled",
                                 {0, 0, 10},
                                 {{2,
                                   [](CharacterController& cc) {
                                     // Switched off before it is placed, so steps 2 and 3 stay
                                     // silent although the capsule is inside. The enter waits for
                                     // step 4, when it is enabled again.
                                     cc.SetEnabled(false);
                                     cc.transform().SetPosition({0, 0, 0});
                                   }},
                                  {4, kEnable}},
                                 5,
                                 {"4 enter Zone", "4 stay Zone", "5 stay Zone"}},
                      SwitchCase{"Move while disabled does nothing",
                                 {0, 0, 10},
                                 {{1, kDisable},
                                  {2,
                                   [](CharacterController& cc) {
                                     // A move of -10 from z = 10 would end in the middle of the
                                     // zone, and step 3 would then report an enter. The empty
                                     // journal shows that the position did not change either.
                                     EXPECT_EQ(cc.Move({0, 0, -10}), 0.0f);
                                   }},
                                  {3, kEnable}},
                                 3,
                                 {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A listener that switches the other collider off during a dispatch.
class SwitchOther : public engine::Component, public ContactListener {
 public:
  explicit SwitchOther(int mode) : mode_(mode) {}
  // Acts on the first enter it hears, while the world is still handing out contacts. Modes 0 and 1
  // switch off the other collider or its whole object, mode 2 destroys the other object and mode 3
  // destroys the listener's own.
  void OnTriggerEnter(Collider& other) override {
    if (mode_ == 0) other.SetEnabled(false);
    if (mode_ == 1) other.gameObject().SetActive(false);
    if (mode_ == 2) engine::Destroy(&other.gameObject());
    if (mode_ == 3) engine::Destroy(&gameObject());
  }

 private:
  int mode_;
};

TEST_F(TriggerTest, SwitchedOffInACallbackReportsNothingMoreAtOnce) {
  for (int mode : {0, 1}) {
    journal.clear();
    // A new engine for each mode, so a collider switched off in mode 0 cannot affect the count in
    // mode 1. Only the journal is shared, hence the clear above.
    engine::Engine local;
    auto& w = local.AddSystem<PhysicsWorld>();
    auto& player = local.CreateObject("Player");
    auto& cc = player.AddComponent<CharacterController>();
    player.AddComponent<SwitchOther>(mode);  // runs before the recorder
    player.AddComponent<Recorder>(&journal);
    auto& zone = local.CreateObject("Zone");
    zone.AddComponent<BoxCollider>().isTrigger = true;
    // Listening on the zone too checks that the switched-off side stays as silent as the recorder
    // behind the switcher.
    zone.AddComponent<Recorder>(&journal);
    for (int i = 0; i < 3; ++i) local.Step(0.02f);
    EXPECT_TRUE(journal.empty()) << "mode " << mode << ": " << journal.front();
    // The zone has left the world and the player's controller is the one collider remaining.
    EXPECT_EQ(w.colliderCount(), 1);
    (void)cc;
  }
}

// The player and three zones all sit at the origin, and both sides of a pair carry a switcher, so
// one contact can ask for destruction from either end. Both modes must end with no collider in the
// world.
TEST_F(TriggerTest, DestroyingObjectsInCallbacksIsSafe) {
  for (int mode : {2, 3}) {
    engine::Engine local;
    local.AddSystem<PhysicsWorld>();
    auto& player = local.CreateObject("Player");
    player.AddComponent<CharacterController>();
    player.AddComponent<SwitchOther>(mode);
    for (int i = 0; i < 3; ++i) {
      auto& zone = local.CreateObject("Zone" + std::to_string(i));
      zone.AddComponent<BoxCollider>().isTrigger = true;
      zone.AddComponent<SwitchOther>(mode);
    }
    for (int i = 0; i < 5; ++i) local.Step(0.02f);
    EXPECT_EQ(PhysicsWorld::Find(local)->colliderCount(), 0) << "mode " << mode;  // everyone met someone
  }
}

TEST_F(TriggerTest, ColliderWithoutAWorldLogsAndTouchesNothing) {
  // Created before the collider is added, so the error is caught whether it is logged on adding or
  // during the step.
  engine::LogCapture log;
  engine::Engine bare;
  auto& g = bare.CreateObject("Lonely");
  g.AddComponent<BoxCollider>();
  bare.Step(0.02f);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Lonely"));
}

}  // namespace
}  // namespace physics_test
