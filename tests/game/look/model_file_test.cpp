// Models come from glTF binaries whoever wrote them; a broken or missing one is told, never fatal.
#include "game/look/model_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/game/look/glb_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kForeign = std::string(TD_CONTENT_DIR) + "/../tests/data/foreign_model/pyramid.glb";

// The volume the faces enclose, by their normals (divergence theorem): it comes out true only when
// every face looks outward.
float Volume(const engine::render::Mesh& mesh) {
  float volume = 0;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  // The bound t + 2 skips an incomplete last triangle and copes with an empty list without
  // subtracting from an unsigned size.
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    // Each face adds centre · normal * area / 3, the area being half the length of the cross
    // product. A face whose normal points inward subtracts its share. The first corner's normal
    // speaks for the whole face, so this suits flat shading with unit normals only.
    volume += glm::dot((a + b + c) / 3.0f, v[idx[t]].normal) * 0.5f * glm::length(glm::cross(b - a, c - a)) / 3.0f;
  }
  return volume;
}

}  // namespace

TEST(ModelFile, AnotherWritersFileLoadsWithItsHierarchyAndIsDrawn) {
  const auto bytes = engine::platform::ReadFile(kForeign);
  ASSERT_TRUE(bytes) << kForeign;
  std::vector<std::string> problems;
  const auto model = look::ReadModel(*bytes, "pyramid.glb", problems);
  ASSERT_TRUE(model) << (problems.empty() ? "" : problems[0]);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(model->nodes.size(), 2u);
  // The writer put the child first in its node list; the parent still comes first here.
  EXPECT_EQ(model->nodes[0].name, "Stand");
  EXPECT_EQ(model->nodes[0].parent, -1);
  EXPECT_EQ(model->nodes[0].position, glm::vec3(0, 0.5f, 0));
  const look::ModelNode& pyramid = model->nodes[1];
  EXPECT_EQ(pyramid.name, "Pyramid");
  EXPECT_EQ(pyramid.parent, 0);
  // The scale stays on the node as read and is not worked into the vertices, which the volume
  // below depends on.
  EXPECT_EQ(pyramid.scale, glm::vec3(2, 3, 2));
  ASSERT_TRUE(pyramid.rotation);
  // glTF stores a quaternion as x, y, z, w while glm's constructor takes w first. With the parts
  // in the right order +x turns to -z, and a mix-up would land elsewhere.
  const glm::vec3 turnedX = *pyramid.rotation * glm::vec3(1, 0, 0);
  EXPECT_NEAR(turnedX.z, -1.0f, 1e-5f) << "a quarter turn about y, read as x, y, z, w";
  ASSERT_TRUE(pyramid.mesh);
  EXPECT_EQ(pyramid.mesh->triangleCount(), 6);
  // The model's total equals the pyramid's own count, so the parent node adds no triangles.
  EXPECT_EQ(model->triangles, 6);
  // No normals in the file: each face gets its own, pointing out of the solid.
  for (const auto& v : pyramid.mesh->vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
  // Measured in the mesh's own space. With the node's scale applied it would be 2 * 3 * 2 = 12
  // times as large, that is 4.
  EXPECT_NEAR(Volume(*pyramid.mesh), 1.0f / 3.0f, 1e-5f);
  EXPECT_EQ(pyramid.material, "Ruby");
  EXPECT_EQ(pyramid.colour, glm::vec4(0.8f, 0.1f, 0.2f, 1.0f));

  engine::Engine e;
  auto backend = std::make_unique<engine::render::NullRenderer>();
  // The plain pointer is taken before ownership moves into the render system, and it is valid only
  // as long as the engine lives.
  auto* null = backend.get();
  e.AddSystem<engine::render::RenderSystem>(std::move(backend));
  test::AddCamera(e, {0, 2, -8});
  look::BuildModel(*model, e.CreateObject("Shown"));
  e.Step(1.0f / 60.0f);
  int drawn = 0;
  // Other batches may be in the frame, so they are picked by mesh name, and the counter proves
  // that the pyramid is drawn exactly once.
  for (const auto& batch : null->lastFrame())
    if (batch.meshName == "Pyramid") {
      ++drawn;
      EXPECT_EQ(batch.triangles, 6);
      EXPECT_EQ(batch.color, glm::vec4(0.8f, 0.1f, 0.2f, 1.0f));
    }
  EXPECT_EQ(drawn, 1);
}

TEST(ModelFile, AMissingOrBrokenFileIsToldOnceAndReadOnce) {
  test::TempDir root{"td_models"};
  std::filesystem::create_directories(root.path() + "/Models");
  // This file exists but its content is no glTF binary, while Models/Tree is never written. The
  // two cover the unreadable and the missing case.
  ASSERT_TRUE(engine::platform::WriteFileAtomic(root.path() + "/Models/Character.glb", "glTF but not really"));
  engine::Engine e;
  e.resources.SetRoot(root.path());
  engine::LogCapture log;
  // The counter is not tied to this engine, and earlier tests in the same process may have raised
  // it, so only the difference is compared.
  const int before = look::ModelFilesRead();
  // Two rounds make four loads but may cost only two reads, one for each path.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(look::LoadModel(e, "Models/Tree").nodes.empty());
    EXPECT_TRUE(look::LoadModel(e, "Models/Character").nodes.empty());
  }
  EXPECT_EQ(look::ModelFilesRead(), before + 2) << "kept after the first read, failures included";
  EXPECT_TRUE(log.Contains("Models/Tree.glb: (file): is missing"));
  EXPECT_TRUE(log.Contains("Models/Character.glb: (file): not a glTF binary"));
  // The check for nodes the game needs also runs on the empty model that a failed read leaves, so
  // this line comes on top of the reason above.
  EXPECT_TRUE(log.Contains("Models/Character.glb: ArmL: the game needs this node"));
  // The built-in cube stands in for a shape the file does not give.
  EXPECT_EQ(look::NodeMesh(e, "Models/Shapes", "Drum"), engine::render::meshes::Cube());
}

TEST(ModelFile, AlikeMeshesAreOneMeshAcrossFiles) {
  std::vector<std::string> problems;
  const auto a = look::ReadModel(looktest::TriangleGlb(), "a.glb", problems);
  const auto b =
      look::ReadModel(looktest::TriangleGlb([](tinygltf::Model& m) { m.nodes[0].name = "Other"; }), "b.glb", problems);
  // Float 3 of the buffer is the x of the second corner, as positions come first: (1, 0, 0)
  // becomes (2, 0, 0). The callback for "b.glb" only renames a node and leaves the shape alone.
  const auto moved = look::ReadModel(looktest::TriangleGlb([](tinygltf::Model& m) {
                                       float* x = reinterpret_cast<float*>(m.buffers[0].data.data()) + 3;
                                       *x = 2.0f;
                                     }),
                                     "c.glb", problems);
  ASSERT_TRUE(a && b && moved) << (problems.empty() ? "" : problems[0]);
  // The meshes themselves are compared, not their contents: equal geometry from two files has to
  // end up as the same object.
  EXPECT_EQ(a->Find("Leaf")->mesh, b->Find("Leaf")->mesh) << "copies of a shape draw together";
  EXPECT_NE(a->Find("Leaf")->mesh, moved->Find("Leaf")->mesh) << "a different shape of the same name stays apart";
}
