/*
 * Runs a physics world inside a test engine and turns contact callbacks into text that a test can
 * compare. A test places objects through the helpers and calls Step, and Recorder components
 * append one line per callback to the journal. Listeners added by Listen share that journal, so
 * its order is the order of dispatch across objects. Boxes are placed by their centre, a character
 * by its feet.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace physics_test {

using namespace engine::physics;

// Writes every contact it gets as "<step> <kind> <other object>".
class Recorder : public engine::Component, public ContactListener {
 public:
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  void OnTriggerEnter(Collider& o) override { Note("enter", o); }
  void OnTriggerStay(Collider& o) override { Note("stay", o); }
  void OnTriggerExit(Collider& o) override { Note("exit", o); }
  void OnCollisionEnter(const Collision& c) override { Note("hit", *c.collider); }

 private:
  void Note(const char* kind, Collider& other) {
    // Looks the world up through the component's own engine, so a recorder also works in a second
    // engine that a test builds itself. That engine must have a PhysicsWorld.
    const auto step = PhysicsWorld::Find(engine())->stepCount();
    journal_->push_back(std::to_string(step) + " " + kind + " " + other.gameObject().name());
  }
  std::vector<std::string>* journal_;
};

// A fresh engine and world per test; one engine frame of 0.02 s is exactly one physics step.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() : world(engine.AddSystem<PhysicsWorld>()) {}

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Step(engine::Time::kFixedDeltaTime);
  }

  engine::GameObject& Object(const std::string& name, const glm::vec3& position, int layer = 0) {
    engine::GameObject& g = engine.CreateObject(name);
    g.transform().SetPosition(position);
    g.SetLayer(layer);
    return g;
  }
  BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger = false,
                   int layer = 0) {
    auto& box = Object(name, position, layer).AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
  // A character 1.8 tall with its feet at `feet`.
  CharacterController& Character(const glm::vec3& feet, int layer = 0, float radius = 0.3f) {
    auto& cc = Object("Player", feet, layer).AddComponent<CharacterController>();
    cc.radius = radius;
    cc.height = 1.8f;
    // Half of 1.8, so the capsule's lower end sits at the object's position.
    cc.center = glm::vec3(0.0f, 0.9f, 0.0f);
    return cc;
  }
  Recorder& Listen(engine::Component& on) { return on.gameObject().AddComponent<Recorder>(&journal); }

  engine::Engine engine;
  // Must stay below engine: members are initialised in declaration order, and the constructor
  // calls AddSystem on engine.
  PhysicsWorld& world;
  std::vector<std::string> journal;
};

}  // namespace physics_test
