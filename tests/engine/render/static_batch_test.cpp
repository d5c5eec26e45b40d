/*
 * Checks that merging the meshes under a root cuts the draw calls while leaving the picture as it
 * was. A scene of planks and cubes is built under a turned and scaled root, then counted through
 * the null renderer or read back vertex by vertex, before and after CombineStaticMeshes. The state
 * before the merge has to be taken first, because merging switches the plank renderers off and
 * adds new children to the root.
 */
#include "engine/render/static_batch.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/solid_builder.h"
#include "render_fixture.h"

namespace {

using namespace engine::render;

// Pieces of their own (one call each) under a turned, scaled root: three planks of one wood, two
// of another, a copy-drawn cube and a piece switched off.
struct Yard {
  engine::GameObject* root;
  std::vector<MeshRenderer*> planks;
  MeshRenderer* cube;
  MeshRenderer* off;
};

// The length makes the solid differ, so planks of different lengths get meshes of their own and
// cannot share an instanced call.
MeshPtr Plank(float length) {
  SolidBuilder b;
  b.Box(Place({0, 0, 0}, {0.3f, 0.2f, length}));
  return b.Build("Plank");
}

Yard BuildYard(engine::Engine& e) {
  Yard y;
  y.root = &e.CreateObject("Yard");
  y.root->transform().SetPosition({2, 0, 5});
  y.root->transform().SetEulerAngles({0, 30, 0});
  y.root->transform().SetLocalScale({1, 2, 1});
  const auto oak = test::Unlit({0.6f, 0.4f, 0.2f, 1}), pine = test::Unlit({0.9f, 0.8f, 0.5f, 1});
  for (int i = 0; i < 5; ++i) {
    // The renderer sits two levels below the root, so a merge that looked at direct children alone
    // would miss it.
    auto& g = y.root->CreateChild("Plank").CreateChild("Look");
    g.transform().SetLocalPosition({float(i), 0.5f, float(i) * 0.25f});
    g.transform().SetLocalEulerAngles({0, 10.0f * float(i), 0});
    // Lengths run from 2 to 6; planks 0 to 2 are oak, 3 and 4 pine.
    y.planks.push_back(&g.AddComponent<MeshRenderer>(Plank(2.0f + float(i)), i < 3 ? oak : pine));
  }
  for (int i = 0; i < 2; ++i) {
    auto& g = y.root->CreateChild("Cube");
    g.transform().SetLocalPosition({0, float(i), 3});
    // Both cubes share one mesh and one material, which lets them be drawn as copies. The pointer
    // ends up on the second cube.
    y.cube = &g.AddComponent<MeshRenderer>(meshes::Cube(), oak);
  }
  y.off = &y.root->CreateChild("Off").AddComponent<MeshRenderer>(Plank(1), oak);
  y.off->SetEnabled(false);
  return y;
}

class StaticBatch : public ::testing::Test {
 protected:
  StaticBatch() {
    auto backend = std::make_unique<NullRenderer>();
    // The raw pointer is taken before ownership moves to the render system, so the counters can
    // still be read.
    null_ = backend.get();
    engine_.AddSystem<RenderSystem>(std::move(backend));
    test::AddCamera(engine_, {0, 5, -20});
  }
  void Frame() { engine_.Step(1.0f / 60.0f); }
  engine::Engine engine_;
  NullRenderer* null_;
};

TEST_F(StaticBatch, DrawsTheSameTrianglesInFewerCalls) {
  const Yard y = BuildYard(engine_);
  Frame();
  // Copied now, since the next frame replaces the counters.
  const int calls = null_->drawCalls(), triangles = null_->triangles();
  EXPECT_EQ(calls, 6) << "five planks and the cubes' one instanced call";

  // The result counts the merged pieces: five planks, without the two cubes or the disabled piece.
  EXPECT_EQ(CombineStaticMeshes(*y.root), 5);
  Frame();
  EXPECT_EQ(null_->triangles(), triangles);
  // Oak and pine take one call each, plus one for the cubes: 2 + 1 = 3.
  EXPECT_EQ(null_->drawCalls(), 3) << "one a wood, and the cubes as they were";
  for (MeshRenderer* p : y.planks) EXPECT_FALSE(p->enabled());
  EXPECT_TRUE(y.cube->enabled());
  EXPECT_FALSE(y.off->enabled()) << "left as it was";
}

TEST_F(StaticBatch, MergedVerticesStandWhereTheirPiecesStoodAndMoveWithTheRoot) {
  const Yard y = BuildYard(engine_);
  std::vector<glm::vec3> before;
  for (MeshRenderer* p : y.planks)
    for (const MeshVertex& v : p->mesh()->vertices())
      before.push_back(glm::vec3(p->transform().localToWorldMatrix() * glm::vec4(v.position, 1.0f)));
  CombineStaticMeshes(*y.root);
  auto merged = [&] {
    std::vector<glm::vec3> out;
    // Merged meshes are found as direct children of the root with "(static)" in their names; the
    // original planks are grandchildren and are not picked up.
    for (auto& child : y.root->children())
      if (auto* r = child->GetComponent<MeshRenderer>(); r && child->name().find("(static)") != std::string::npos)
        for (const MeshVertex& v : r->mesh()->vertices())
          out.push_back(glm::vec3(r->transform().localToWorldMatrix() * glm::vec4(v.position, 1.0f)));
    return out;
  };
  std::vector<glm::vec3> after = merged();
  ASSERT_EQ(after.size(), before.size());
  // Vertices are compared index by index, so the merge must also keep the order of the pieces: oak
  // planks first, then pine, as they were built.
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_LT(glm::length(after[i] - before[i]), 1e-4f) << "vertex " << i;
  y.root->transform().SetPosition({12, 0, 5});
  after = merged();
  // The root goes from x = 2 to x = 12 and has no parent, so its own turn and scale do not alter
  // the shift of 10 in the world.
  EXPECT_LT(glm::length(after[0] - (before[0] + glm::vec3(10, 0, 0))), 1e-4f);
}

}  // namespace
