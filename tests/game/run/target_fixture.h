/*
 * Adds destructible targets to the run scene. Construction creates two scene objects, each with a
 * particle system, and keeps pointers to those systems so that a test can ask whether a burst is
 * playing. A test then calls Target with the settings it cares about and gets back a target built
 * in one Instantiate call. The static helpers reach the drop's rigid body and the target's own
 * collider. The objects are created through the engine, so the pointers and references are good
 * only while the scene lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "game/motion/hit_vfx.h"
#include "game/motion/money_vfx.h"
#include "game/run/broken_pieces.h"
#include "game/run/drop_base.h"
#include "game/run/drop_base_recipe.h"
#include "game/run/hittable_base.h"
#include "tests/game/run/run_fixture.h"

namespace runtest {

// The run scene with the scene-wide bursts, and destructible targets built by the level's own recipe
// (BuildTarget): 1.6 wide, 1.8 tall, the trigger 1 deep and the hit depth 0.3 in front of the centre.
class TargetScene : public RunScene {
 protected:
  struct TargetSpec {
    DropType type = DropType::Wood;
    int dropAmount = 9;
    int health = 15;
    bool progressive = false;
    int levelChangedToDrop = 0;
    int levelChangedToHealth = 0;
    // Distance along the track: the character starts at z 0, so a default target stands 10 units
    // ahead of it.
    float z = 10.0f;
  };

  TargetScene() {
    engine.Instantiate([&] {
      auto& hit = engine.CreateObject("HitVFX");
      hitBurst = &hit.AddComponent<engine::render::ParticleSystem>();
      hit.AddComponent<HitVFX>();
      auto& money = engine.CreateObject("MoneyVFX");
      moneyBurst = &money.AddComponent<engine::render::ParticleSystem>();
      money.AddComponent<MoneyVFX>();
      return 0;
    });
  }

  DropBase& Target(const TargetSpec& s) {
    return *engine.Instantiate([&] {
      auto& root = engine.CreateObject("Target");
      root.transform().SetPosition({0.0f, 0.0f, s.z});
      DropBase& target = BuildTarget(root, s.type);
      // Assigned after BuildTarget, so the values of the spec replace whatever the recipe left in
      // these fields.
      target.setValueProgressive = s.progressive;
      target.levelChangedToDrop = s.levelChangedToDrop;
      target.levelChangedToHealth = s.levelChangedToHealth;
      target.dropAmount = s.dropAmount;
      target.health = s.health;
      return &target;
    });
  }

  static engine::physics::RigidBody& DropBody(const DropBase& t) {
    return *t.dropT->GetComponent<engine::physics::RigidBody>();
  }
  static engine::physics::Collider& OwnTrigger(const DropBase& t) {
    return *t.GetComponent<engine::physics::Collider>();
  }

  engine::render::ParticleSystem* hitBurst = nullptr;
  engine::render::ParticleSystem* moneyBurst = nullptr;
};

}  // namespace runtest
