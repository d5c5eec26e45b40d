// The draw list kept between frames: what it recomputes, the order it keeps through changes, and
// that a counting run draws exactly what finding every renderer each frame drew.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

namespace {

using namespace engine::render;

// Every mesh batch of a frame: mesh, texture, see-through or not, and where its instances stand (x).
class Capture : public BatchObserver {
 public:
  FrameSetup setup;
  std::vector<std::string> batches;
  std::vector<int> opaqueOrder;  // the instances' x, in drawing order
  // Clearing here leaves only the latest frame in the capture. The setup is kept so that Rescanned
  // can draw the same view.
  void OnFrame(const FrameSetup& f) override {
    setup = f;
    batches.clear();
    opaqueOrder.clear();
  }
  void OnMeshBatch(const Mesh& mesh, const Material& m, std::span<const MeshInstance> instances) override {
    std::string s = mesh.name() + " texture " + std::to_string(m.mainTexture) + (m.transparent ? " clear" : "") + " at";
    for (const MeshInstance& i : instances) {
      // The fourth column of the matrix is the position. Add puts objects at whole x values, so x
      // also tells which object was drawn.
      s += " " + std::to_string(static_cast<int>(i.model[3].x));
      if (!m.transparent) opaqueOrder.push_back(static_cast<int>(i.model[3].x));
    }
    batches.push_back(s);
  }
};

// How the scene was drawn before the list was kept: every renderer found by scanning, in creation
// order, each frame.
Capture Rescanned(engine::Engine& e, const FrameSetup& setup) {
  // Reads the scene as it stands through a backend of its own, so the system's kept list takes no
  // part in the result.
  NullRenderer backend;
  Capture c;
  backend.SetBatchObserver(&c);
  backend.BeginFrame(setup);
  e.ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* r) {
    // The kept list has to leave out the same renderers: those switched off or without a mesh or
    // material.
    if (r->enabled() && r->mesh() && r->sharedMaterial())
      backend.DrawMesh(*r->mesh(), *r->sharedMaterial(), r->transform().localToWorldMatrix());
    return true;
  });
  backend.EndFrame();
  return c;
}

class DrawListScene : public ::testing::Test {
 protected:
  DrawListScene() {
    auto backend = std::make_unique<NullRenderer>();
    // Taken before the move, after which the system owns the backend.
    null_ = backend.get();
    null_->SetBatchObserver(&capture_);
    system_ = &engine_.AddSystem<RenderSystem>(std::move(backend));
    test::AddCamera(engine_, {0, 3, -20});
  }
  void Frame() { engine_.Step(1.0f / 60.0f); }
  MaterialPtr Textured(TextureId texture, bool clear = false) {
    auto m = test::Unlit({1, 1, 1, clear ? 0.5f : 1.0f});
    m->mainTexture = texture;
    m->transparent = clear;
    return m;
  }
  MeshRenderer& Add(MeshPtr mesh, MaterialPtr material, int x) {
    return test::AddMesh(engine_, std::move(mesh), std::move(material), {float(x), 0, 0});
  }
  // The entries the list will draw, by x, opaque ones only (see-through ones the backend orders).
  std::vector<int> ListedOpaque() {
    // Switched-off renderers are not filtered here, so one wrongly left in the list would show as
    // an extra x. An entry without a mesh or material draws nothing and is passed over.
    std::vector<int> xs;
    for (const auto& entry : system_->drawList().entries())
      if (entry.mesh && entry.material && !entry.material->transparent)
        xs.push_back(static_cast<int>(entry.renderer->transform().position().x));
    return xs;
  }
  engine::Engine engine_;
  NullRenderer* null_;
  RenderSystem* system_;
  Capture capture_;
};

TEST_F(DrawListScene, AStillSceneRecomputesNoMatrixAndSortsNothing) {
  for (int i = 0; i < 20; ++i) Add(i % 2 ? meshes::Cube() : meshes::Sphere(), Textured(i % 3), i);
  auto& mover = Add(meshes::Cube(), Textured(1), 100);
  auto& arm = mover.gameObject().CreateChild("arm");
  // Each link's world matrix depends on the one above it, so moving the root makes all three
  // stale.
  arm.AddComponent<MeshRenderer>(meshes::Cube(), Textured(2));
  arm.CreateChild("hand").AddComponent<MeshRenderer>(meshes::Sphere(), Textured(2));
  // The first frame computes the matrices and sorts the list; counting starts after it.
  Frame();
  const int sorts = system_->drawList().sorts();
  auto recomputesOfAFrame = [&] {
    // The counter is shared by the transforms and keeps running, so a frame's part is the
    // difference.
    const std::uint64_t before = engine::Transform::worldRecomputes();
    Frame();
    return engine::Transform::worldRecomputes() - before;
  };
  EXPECT_EQ(recomputesOfAFrame(), 0u);
  EXPECT_EQ(recomputesOfAFrame(), 0u);
  EXPECT_EQ(system_->drawList().sorts(), sorts);
  mover.transform().SetPosition({101, 0, 0});
  EXPECT_EQ(recomputesOfAFrame(), 3u) << "the mover, its arm and its hand";
  EXPECT_EQ(system_->drawList().sorts(), sorts) << "moving changes no key";
}

TEST_F(DrawListScene, KeepsTheDrawingOrderThroughChangesAndDrawsWhatARescanDrew) {
  std::vector<MeshRenderer*> r;
  // Renderer i stands at x = i. Textures go 7, 6, 5, 4 and repeat, and every third mesh is a
  // sphere, so neither comes grouped in creation order; number 5 alone starts see-through.
  for (int i = 0; i < 12; ++i)
    r.push_back(&Add(i % 3 ? meshes::Cube() : meshes::Sphere(), Textured(static_cast<TextureId>(7 - i % 4), i == 5), i));
  const MaterialPtr shared = Textured(3);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  // The steps run in this order on one scene and add up, so none may use r[1] after the step that
  // destroys it. Some write straight into a material without calling the renderer, and the list
  // has to notice that as well.
  const Step steps[] = {
      {"as built", [] {}},
      {"a texture changed in place", [&] { r[2]->sharedMaterial()->mainTexture = 1; }},
      {"a material replaced", [&] { r[7]->SetSharedMaterial(shared); }},
      {"an own copy made and changed", [&] { r[0]->material()->mainTextureOffset = {0.5f, 0}; }},
      {"a mesh replaced", [&] { r[4]->SetMesh(meshes::Capsule()); }},
      {"a renderer switched off", [&] { r[3]->SetEnabled(false); }},
      {"an object deactivated", [&] { r[8]->gameObject().SetActive(false); }},
      {"both back on", [&] {
         r[3]->SetEnabled(true);
         r[8]->gameObject().SetActive(true);
       }},
      {"made see-through", [&] { r[9]->sharedMaterial()->transparent = true; }},
      {"one destroyed, one added", [&] {
         engine_.Destroy(&r[1]->gameObject());
         Add(meshes::Sphere(), shared, 50);
       }},
      {"a material lost", [&] { r[6]->SetSharedMaterial(nullptr); }},
  };
  for (const Step& s : steps) {
    s.act();
    Frame();
    Frame();  // a destroyed object is freed after its last frame's drawing
    // Uses the setup of the frame just captured, so a difference comes from the list and not from
    // the view.
    const Capture old = Rescanned(engine_, capture_.setup);
    // The strings also fix how instances are grouped and where see-through batches fall, which the
    // check of the list below does not cover.
    EXPECT_EQ(capture_.batches, old.batches) << s.what;
    EXPECT_EQ(ListedOpaque(), old.opaqueOrder) << s.what << ": the list is in drawing order";
  }
}

TEST_F(DrawListScene, RenderersEnabledBeforeTheSystemExistedAreTakenIn) {
  // The fixture's engine gets its system in the constructor, before a renderer can be added, so
  // this test needs an engine of its own.
  engine::Engine e;
  test::AddCamera(e, {0, 0, -10});
  test::AddMesh(e, meshes::Cube(), Textured(1), {0, 0, 0});
  test::AddMesh(e, meshes::Cube(), Textured(1), {1, 0, 0});
  auto backend = std::make_unique<NullRenderer>();
  NullRenderer* null = backend.get();
  e.AddSystem<RenderSystem>(std::move(backend));
  e.Step(1.0f / 60.0f);
  EXPECT_EQ(null->triangles(), 24);
}

TEST_F(DrawListScene, ARunThatDoesNotDrawSubmitsNothingAndLetsGoOfWhatLeft) {
  // A mesh made for this object alone, so that the weak pointer below can expire.
  auto& a = Add(meshes::MakeSphere(6, 4), Textured(1), 0);
  Add(meshes::Cube(), Textured(2), 1);
  test::LambdaOverlay ui(0, [](Renderer& r) { r.DrawScreenTriangles(0, test::ScreenRect(0, 0, 10, 10, {1, 1, 1, 1})); });
  system_->AddOverlay(&ui);
  system_->settings().draw = false;
  (void)Camera::main(engine_)->transform().position();  // the camera is still read
  const std::uint64_t before = engine::Transform::worldRecomputes();
  Frame();
  EXPECT_EQ(null_->drawCalls(), 0) << "nor the overlay";
  EXPECT_TRUE(capture_.batches.empty());
  EXPECT_EQ(engine::Transform::worldRecomputes(), before) << "no mesh's matrix was asked for";
  const std::weak_ptr<const Mesh> gone = a.mesh();
  engine_.Destroy(&a.gameObject());
  // Drawing is still off, so the list must drop the destroyed renderer even in frames it does not
  // draw.
  Frame();
  Frame();
  EXPECT_TRUE(gone.expired()) << "a destroyed renderer's mesh is not held by the list";
  // Changes made while nothing was drawn must show in the first frame drawn again.
  system_->settings().draw = true;
  Frame();
  EXPECT_EQ(capture_.batches, Rescanned(engine_, capture_.setup).batches);
}

}  // namespace
