/*
 * Checks how a mesh renderer shares or copies its material, how the built-in shapes are wound and
 * sized, and how a model description becomes objects. The material tests go through `material()`,
 * which makes a private copy on first use, and `sharedMaterial()`, which returns whatever is
 * currently drawn with and copies nothing. The shape tests read vertices and indices straight from
 * the mesh, so no render system or frame is needed. Each test that needs objects builds its own
 * engine, and nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "render_fixture.h"

namespace {

using namespace engine::render;

TEST(MeshRendererMaterial, MaterialGivesEachRendererItsOwnCopyOnce) {
  engine::Engine e;
  auto shared = std::make_shared<Material>("Ground", glm::vec4(0, 1, 0, 1));
  MeshRenderer& a = test::AddMesh(e, meshes::Cube(), shared, {0, 0, 0});
  MeshRenderer& b = test::AddMesh(e, meshes::Cube(), shared, {1, 0, 0});

  // The first call to `material()` swaps the copy in, so it has to come before the checks on
  // `sharedMaterial()` below.
  const MaterialPtr own = a.material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->name, "Ground (Instance)");
  EXPECT_EQ(own->color, shared->color);
  EXPECT_EQ(a.material(), own) << "later calls return the same copy";
  EXPECT_EQ(a.sharedMaterial(), own) << "the copy is now what the renderer draws with";

  own->mainTextureOffset = {0, -0.5f};
  own->color = {1, 0, 0, 1};
  EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0));
  EXPECT_EQ(shared->color, glm::vec4(0, 1, 0, 1));
  // Reading `sharedMaterial()` on b makes no copy, so b still holds the original pointer after a
  // has split off.
  EXPECT_EQ(b.sharedMaterial(), shared);

  // Changing the shared material reaches every renderer still using it.
  b.sharedMaterial()->color = {0, 0, 1, 1};
  EXPECT_EQ(shared->color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(a.material()->color, glm::vec4(1, 0, 0, 1));
}

TEST(MeshRendererMaterial, ReplacingTheMaterialDropsTheCopyAndAMissingOneGetsADefault) {
  engine::Engine e;
  MeshRenderer& r = test::AddMesh(e, meshes::Cube(), std::make_shared<Material>("A"), {0, 0, 0});
  // Called only for its side effect: it gives the renderer a copy, so that `SetMaterial` has
  // something to drop.
  r.material();
  auto snow = std::make_shared<Material>("Snow");
  r.SetMaterial(snow);
  EXPECT_EQ(r.sharedMaterial(), snow);
  EXPECT_FALSE(r.hasOwnMaterial());
  // Asking again after the replacement copies the new material, so the name is built from "Snow"
  // and not from the earlier "A".
  EXPECT_NE(r.material(), snow);
  EXPECT_EQ(r.material()->name, "Snow (Instance)");

  // With no material to copy, `material()` creates one, and the renderer then counts as owning it.
  MeshRenderer& bare = test::AddMesh(e, meshes::Cube(), nullptr, {0, 0, 0});
  ASSERT_NE(bare.material(), nullptr);
  EXPECT_TRUE(bare.hasOwnMaterial());
}

// For a convex shape centred on the origin, every triangle seen from outside must be front
// facing: counter-clockwise on screen, which in this left-handed world is cross(b-a, c-a)
// pointing inward; and every vertex normal must point outward.
class ConvexMeshes : public ::testing::TestWithParam<MeshPtr (*)()> {};

TEST_P(ConvexMeshes, FaceOutwardWithOutwardNormals) {
  const MeshPtr mesh = GetParam()();
  ASSERT_GT(mesh->triangleCount(), 0);
  const auto& v = mesh->vertices();
  const auto& idx = mesh->indices();
  int checked = 0;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    const glm::vec3 cross = glm::cross(b - a, c - a);
    // Triangles collapsed to a line or point have no facing, so their cross product is near zero
    // and its sign means nothing.
    if (glm::length(cross) < 1e-6f) continue;  // the poles of a sphere
    const glm::vec3 centroid = (a + b + c) / 3.0f;
    EXPECT_LT(glm::dot(cross, centroid), 0.0f) << mesh->name() << " triangle " << t / 3;
    ++checked;
  }
  for (const MeshVertex& mv : v) {
    EXPECT_NEAR(glm::length(mv.normal), 1.0f, 1e-4f) << mesh->name();
    // A vertex at the origin has no outward direction to compare its normal with.
    if (glm::length(mv.position) > 1e-4f) {
      EXPECT_GT(glm::dot(mv.normal, mv.position), 0.0f) << mesh->name();
    }
  }
  // Keeps the skip above honest: if more than half the triangles were degenerate, the loop could
  // pass while testing almost nothing.
  EXPECT_GT(checked, mesh->triangleCount() / 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConvexMeshes,
                         ::testing::Values(&meshes::Cube, &meshes::Sphere, &meshes::Cylinder, &meshes::Capsule));

TEST(Meshes, ShapesHaveTheirConventionalSizes) {
  struct Case {
    MeshPtr mesh;
    glm::vec3 min, max;
  };
  for (const Case& c : {Case{meshes::Cube(), glm::vec3(-0.5f), glm::vec3(0.5f)},
                        Case{meshes::Sphere(), glm::vec3(-0.5f), glm::vec3(0.5f)},
                        Case{meshes::Cylinder(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        Case{meshes::Capsule(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        Case{meshes::Quad(), {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                        Case{meshes::Plane(), {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}}) {
    // The length of the difference covers all three axes in one check, so an error on any axis
    // shows up.
    EXPECT_NEAR(glm::length(c.mesh->boundsMin() - c.min), 0.0f, 1e-4f) << c.mesh->name();
    EXPECT_NEAR(glm::length(c.mesh->boundsMax() - c.max), 0.0f, 1e-4f) << c.mesh->name();
  }
  EXPECT_EQ(meshes::Cube()->triangleCount(), 12);
  EXPECT_EQ(meshes::Quad()->triangleCount(), 2);
  EXPECT_EQ(meshes::Cube(), meshes::Cube()) << "built-in shapes are shared";
  // `MakeSphere` builds a new mesh with its own id on each call, even for equal arguments, unlike
  // the shared built-in shapes.
  EXPECT_NE(meshes::MakeSphere(8, 6)->id(), meshes::MakeSphere(8, 6)->id());
}

TEST(Meshes, TrianglesNamingMissingVerticesAreDroppedWhole) {
  std::vector<MeshVertex> v = {
      {{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
  // Of the eight indices, 0,1,2 is valid, 0,7,1 names vertex 7 of only three, and the trailing 2,1
  // is no whole triangle. One triangle and three indices remain.
  const Mesh m("Bad", v, {0, 1, 2, 0, 7, 1, 2, 1});
  EXPECT_EQ(m.triangleCount(), 1);
  EXPECT_EQ(m.indices().size(), 3u);
}

TEST(Models, BuildGivesOnePosedRendererPerPart) {
  engine::Engine e;
  auto bark = test::Unlit({0.4f, 0.2f, 0.1f, 1});
  auto leaves = test::Unlit({0.1f, 0.6f, 0.1f, 1});
  Model tree;
  tree.name = "Tree";
  tree.Add({"Trunk", meshes::Cylinder(), bark, {0, 1, 0}, {0, 0, 0}, {0.3f, 1, 0.3f}})
      .Add({"Crown", meshes::Sphere(), leaves, {0, 2.5f, 0}, {0, 45, 0}, glm::vec3(2)});
  engine::GameObject& root = e.CreateObject("Tree");
  root.transform().SetPosition({10, 0, 5});
  const auto parts = BuildModel(root, tree);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1]->name(), "Crown");
  EXPECT_EQ(parts[1]->parent(), &root);
  // The part's offset is relative to the root: (10, 0, 5) plus (0, 2.5, 0) gives (10, 2.5, 5) in
  // the world.
  EXPECT_NEAR(glm::length(parts[1]->transform().position() - glm::vec3(10, 2.5f, 5)), 0.0f, 1e-5f);
  auto* r = parts[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sharedMaterial(), bark);
  EXPECT_EQ(r->mesh(), meshes::Cylinder());
  EXPECT_EQ(root.GetComponentsInChildren<MeshRenderer>().size(), 2u);
}

}  // namespace
