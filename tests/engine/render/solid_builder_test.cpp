#include "engine/render/solid_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

using namespace engine::render;

// The enclosed volume by the divergence theorem: right only when every face of a closed solid
// points outward; an inward face counts against it.
float Volume(const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  float volume = 0.0f;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    // The winding as drawn (the mesh turns it to agree with the normal), not the stored normal.
    const glm::vec3 n = glm::cross(b - a, c - a);
    volume -= glm::dot(a, n) / 6.0f;  // left-handed: a front face's cross product points inward
  }
  return volume;
}

float PrismArea(int sides, float radius) {
  return 0.5f * static_cast<float>(sides) * radius * radius * std::sin(glm::two_pi<float>() / static_cast<float>(sides));
}

TEST(SolidBuilder, EachSolidEnclosesItsVolumeFacingOutwardWhereverItIsPlaced) {
  struct Case {
    const char* name;
    SolidBuilder built;
    float volume;
  };
  const glm::mat4 moved = Place({3, -2, 5}, {2, 0.5f, 1.5f}, {30, 45, 60});
  const glm::mat4 mirrored = Place({0, 1, 0}, {-1, 1, 1});
  Case cases[] = {
      {"box", SolidBuilder().Box(glm::mat4(1.0f)), 1.0f},
      {"moved box", SolidBuilder().Box(moved), 1.5f},
      {"mirrored box", SolidBuilder().Box(mirrored), 1.0f},
      {"drum", SolidBuilder().Prism(glm::mat4(1.0f), 8), PrismArea(8, 0.5f)},
      {"cone", SolidBuilder().Prism(moved, 6, 0.0f), PrismArea(6, 0.5f) / 3.0f * 1.5f},
      {"frustum", SolidBuilder().Prism(glm::mat4(1.0f), 4, 0.5f), (1.0f + 0.25f + 0.5f) / 3.0f * PrismArea(4, 0.5f)},
      {"two solids", SolidBuilder().Box(glm::mat4(1.0f)).Prism(moved, 8), 1.0f + PrismArea(8, 0.5f) * 1.5f},
  };
  for (auto& c : cases) {
    const MeshPtr mesh = c.built.Build(c.name);
    EXPECT_NEAR(Volume(*mesh), c.volume, 1e-3f) << c.name;
  }
  // A faceted ball lies between its inscribed and circumscribed spheres.
  const float ball = Volume(*SolidBuilder().Ball(glm::mat4(1.0f), 8, 5).Build("ball"));
  EXPECT_GT(ball, 0.4f * glm::pi<float>() / 6.0f);
  EXPECT_LT(ball, glm::pi<float>() / 6.0f);
}

TEST(SolidBuilder, FacesAreFlatShadedWithUnitNormalsAndTrianglesOnTheirOwnCorners) {
  const MeshPtr mesh = SolidBuilder().Box(Place({1, 2, 3}, {2, 3, 4})).Prism(glm::mat4(1.0f), 5, 0.0f).Build("m");
  ASSERT_EQ(mesh->indices().size() % 3, 0u);
  EXPECT_EQ(mesh->triangleCount(), 6 * 2 + 5 + 3);  // box quads, cone sides, pentagon base
  for (std::size_t t = 0; t < mesh->indices().size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const auto& corner = mesh->vertices()[mesh->indices()[t + k]];
      EXPECT_NEAR(glm::length(corner.normal), 1.0f, 1e-5f);
      EXPECT_EQ(corner.normal, mesh->vertices()[mesh->indices()[t]].normal) << "one normal per face";
    }
  const MeshPtr box = SolidBuilder().Box(Place({1, 2, 3}, {2, 3, 4})).Build("box");
  EXPECT_EQ(box->boundsMin(), glm::vec3(0, 0.5f, 1));
  EXPECT_EQ(box->boundsMax(), glm::vec3(2, 3.5f, 5));
}

}  // namespace

TEST(SolidBuilderSharing, TheSameSolidBuiltAgainIsTheSameMeshAndAnyDifferenceMakesItsOwn) {
  auto frame = [](float size, const char* name = "Frame") {
    return engine::render::SolidBuilder().Box(engine::render::Place({}, glm::vec3(size), {})).Build(name);
  };
  const auto a = frame(1.5f), again = frame(1.5f);
  EXPECT_EQ(a, again);  // one mesh: drawn with the others in one call
  EXPECT_NE(frame(1.6f), a);
  EXPECT_NE(frame(1.5f, "Other"), a);
}
