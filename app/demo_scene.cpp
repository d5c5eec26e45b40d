#include "app/demo_scene.h"

#include "engine/core/log.h"
#include "engine/core/str.h"
#include "game/frame/awake_start_managers.h"
#include "game/frame/update_managers.h"

namespace {

// Walks forward at a fixed speed and leaves the scene after a while.
class Walker : public engine::Component, public IAwakable, public IUpdatable {
 public:
  explicit Walker(float speed) : speed_(speed) {}
  void MyAwake() override { UpdateManager::Instance->Add(this); }
  void MyUpdate() override {
    auto& t = transform();
    t.SetPosition(t.position() + glm::vec3(0, 0, speed_ * time().deltaTime()));
    if (t.position().z > 10.0f) {
      engine::Log::Info(engine::Str(gameObject().name(), " reached z=10 at t=", time().time, " s"));
      UpdateManager::Instance->Remove(this);
      engine::Destroy(&gameObject());
    }
  }

 private:
  float speed_;
};

}  // namespace

void RegisterDemoScene(engine::Engine& engine) {
  engine.RegisterScene("Demo", [](engine::Scene& scene) {
    auto& dispatchers = scene.CreateObject("Dispatchers");
    dispatchers.AddComponent<UpdateManager>();
    auto& awake = scene.CreateObject("AwakeManager").AddComponent<AwakeManager>();
    awake.objs.emplace_back(&dispatchers);
    for (int i = 1; i <= 3; ++i) {
      auto& w = scene.CreateObject(engine::Str("Walker", i));
      w.AddComponent<Walker>(2.0f * static_cast<float>(i));
      awake.objs.emplace_back(&w);
    }
  });
}
