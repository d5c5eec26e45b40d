/*
 * Builds indexed triangle meshes and the built-in shapes. A shape function fills a Builder with
 * vertices and triangles, through BoxFace, SphereBand or loops of its own, and Build hands both
 * lists to the Mesh constructor. The constructor drops triangles with bad indices, turns the rest
 * to agree with their normals, then measures the bounds. Shape code may therefore list corners in
 * either direction, but its normals must point outward.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine::render {
namespace {

// Atomic, so meshes built on different threads at once still get different ids.
std::atomic<std::uint64_t> nextMeshId{1};

// World is left-handed (+x right, +y up, +z forward); a triangle seen counter-clockwise on
// screen from the side of normal n has cross(b - a, c - a) pointing against n.
void FixWinding(const std::vector<MeshVertex>& v, std::vector<std::uint32_t>& idx) {
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::vec3& a = v[idx[t]].position;
    const glm::vec3& b = v[idx[t + 1]].position;
    const glm::vec3& c = v[idx[t + 2]].position;
    // On a curved surface the three corner normals differ, and their sum points to the side they
    // share; only the sign of the dot product is used, so its length does not matter.
    const glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
    // For the first triangle of meshes::Quad the cross product is (0, 0, 1) and the normal sum (0,
    // 0, -3), so the dot is -3 and the order stays. A triangle without area gives 0 and is left
    // alone too.
    if (glm::dot(glm::cross(b - a, c - a), n) > 0.0f) std::swap(idx[t + 1], idx[t + 2]);
  }
}

struct Builder {
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> i;
  std::uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    v.push_back({p, n, uv});
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    i.insert(i.end(), {a, b, c, a, c, d});
  }
  // Moves both lists out, so a builder is good for one mesh.
  MeshPtr Build(const char* name) { return std::make_shared<Mesh>(name, std::move(v), std::move(i)); }
};

// One face of a box: `n` its normal, `u` and `w` its half-extent axes (right and up as seen).
void BoxFace(Builder& b, glm::vec3 n, glm::vec3 u, glm::vec3 w) {
  // The face lies half a unit out along its normal. For the front face of the cube, p0 is (-0.5,
  // -0.5, -0.5) with uv (0, 1), its bottom left.
  const glm::vec3 c = n * 0.5f;
  auto p0 = b.Add(c - u - w, n, {0, 1});
  auto p1 = b.Add(c + u - w, n, {1, 1});
  auto p2 = b.Add(c + u + w, n, {1, 0});
  auto p3 = b.Add(c - u + w, n, {0, 0});
  b.Quad(p0, p1, p2, p3);
}

// Rings of latitude from the top (+y) down; `yOffset(ring)` lifts halves apart for capsules.
void SphereBand(Builder& b, int segments, int rings, float radius, float yTop, float yBottom, int ringFrom, int ringTo,
                float vFrom, float vTo) {
  // The builder may already hold vertices, as for the second band of a capsule, so this band's
  // indices start after them.
  const std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
  const int count = ringTo - ringFrom;
  for (int r = 0; r <= count; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(ringFrom + r) / static_cast<float>(rings);
    // The equator counts as the upper half: with 16 rings, ring 8 gives 16 <= 16 and takes yTop.
    const float lift = (ringFrom + r) * 2 <= rings ? yTop : yBottom;
    // One more column than segments: the first and last lie on the same seam but carry u 0 and 1,
    // so the texture does not run backwards across the last segment.
    for (int s = 0; s <= segments; ++s) {
      const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      const float v = vFrom + (vTo - vFrom) * static_cast<float>(r) / static_cast<float>(count);
      b.Add(n * radius + glm::vec3(0, lift, 0), n, {static_cast<float>(s) / segments, v});
    }
  }
  const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < count; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = base + r * stride + s;
      b.Quad(a, a + 1, a + stride + 1, a + stride);
    }
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), id_(nextMeshId++), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // A triangle that names a missing vertex is dropped whole.
  std::vector<std::uint32_t> kept;
  kept.reserve(indices_.size());
  // Stopping at t + 2 also drops one or two leftover indices: 7 indices give at most two
  // triangles.
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3)
    if (indices_[t] < vertices_.size() && indices_[t + 1] < vertices_.size() && indices_[t + 2] < vertices_.size())
      kept.insert(kept.end(), {indices_[t], indices_[t + 1], indices_[t + 2]});
  indices_ = std::move(kept);
  // Must follow the index check, because FixWinding looks vertices up unchecked.
  FixWinding(vertices_, indices_);
  if (!vertices_.empty()) {
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it. An empty mesh keeps zero bounds.
    min_ = max_ = vertices_[0].position;
    for (const auto& v : vertices_) {
      min_ = glm::min(min_, v.position);
      max_ = glm::max(max_, v.position);
    }
  }
}

namespace meshes {

MeshPtr Cube() {
  static const MeshPtr mesh = [] {
    // Each face adds four vertices of its own, 24 in all, because a corner shared by three faces
    // needs three normals.
    Builder b;
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    BoxFace(b, {0, 0, -1}, x, y);   // front, toward a camera looking along +z
    BoxFace(b, {0, 0, 1}, -x, y);   // back
    BoxFace(b, {1, 0, 0}, z, y);    // right
    BoxFace(b, {-1, 0, 0}, -z, y);  // left
    BoxFace(b, {0, 1, 0}, x, z);    // top
    BoxFace(b, {0, -1, 0}, x, -z);  // bottom
    return b.Build("Cube");
  }();
  return mesh;
}

MeshPtr Quad() {
  static const MeshPtr mesh = [] {
    Builder b;
    auto p0 = b.Add({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 1});
    auto p1 = b.Add({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 1});
    auto p2 = b.Add({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 0});
    auto p3 = b.Add({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 0});
    b.Quad(p0, p1, p2, p3);
    return b.Build("Quad");
  }();
  return mesh;
}

MeshPtr Plane() {
  static const MeshPtr mesh = [] {
    Builder b;
    auto p0 = b.Add({-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 1});
    auto p1 = b.Add({0.5f, 0, -0.5f}, {0, 1, 0}, {1, 1});
    auto p2 = b.Add({0.5f, 0, 0.5f}, {0, 1, 0}, {1, 0});
    auto p3 = b.Add({-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 0});
    b.Quad(p0, p1, p2, p3);
    return b.Build("Plane");
  }();
  return mesh;
}

MeshPtr MakeSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  SphereBand(b, segments, rings, 0.5f, 0, 0, 0, rings, 0, 1);
  return b.Build("Sphere");
}

MeshPtr MakeCylinder(int segments) {
  segments = std::max(segments, 3);
  Builder b;
  const float r = 0.5f;
  for (int s = 0; s <= segments; ++s) {
    const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const glm::vec3 n(std::sin(theta), 0, std::cos(theta));
    const float u = static_cast<float>(s) / segments;
    b.Add(n * r + glm::vec3(0, 1, 0), n, {u, 0});
    b.Add(n * r + glm::vec3(0, -1, 0), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    // Side vertices come in pairs, even ones at the top and odd ones at the bottom, so segment 2
    // joins 4, 6, 7 and 5.
    const std::uint32_t a = s * 2;
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  for (float side : {1.0f, -1.0f}) {
    // The caps repeat the rim vertices with a normal along y; sharing those of the side would
    // shade the edge as if it were round.
    const glm::vec3 n(0, side, 0);
    const std::uint32_t centre = b.Add({0, side, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
      const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec2 c(std::sin(theta), std::cos(theta));
      b.Add({c.x * r, side, c.y * r}, n, glm::vec2(0.5f) + c * 0.5f);
    }
    // Both caps list their corners in the same direction, and FixWinding turns the top one.
    for (int s = 0; s < segments; ++s) b.i.insert(b.i.end(), {centre, first + s, first + s + 1});
  }
  return b.Build("Cylinder");
}

MeshPtr MakeCapsule(int segments, int rings) {
  segments = std::max(segments, 3);
  // Rounded down to an even count, so that a ring falls exactly on the equator where the halves
  // part: 7 becomes 6, and 1 becomes 2.
  rings = std::max(rings / 2 * 2, 2);
  Builder b;
  // Two hemispheres 1 unit apart joined by a straight band.
  SphereBand(b, segments, rings, 0.5f, 0.5f, -0.5f, 0, rings / 2, 0.0f, 0.25f);
  // Both lifts are -0.5 because this band starts on the equator ring, which takes yTop; with 0.5
  // there, it would stretch up over the straight part.
  SphereBand(b, segments, rings, 0.5f, -0.5f, -0.5f, rings / 2, rings, 0.75f, 1.0f);
  const std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const glm::vec3 n(std::sin(theta), 0, std::cos(theta));
    const float u = static_cast<float>(s) / segments;
    b.Add(n * 0.5f + glm::vec3(0, 0.5f, 0), n, {u, 0.25f});
    b.Add(n * 0.5f + glm::vec3(0, -0.5f, 0), n, {u, 0.75f});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = base + s * 2;
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  return b.Build("Capsule");
}

MeshPtr Sphere() {
  static const MeshPtr mesh = MakeSphere(24, 16);
  return mesh;
}
MeshPtr Cylinder() {
  static const MeshPtr mesh = MakeCylinder(24);
  return mesh;
}
MeshPtr Capsule() {
  static const MeshPtr mesh = MakeCapsule(24, 16);
  return mesh;
}

}  // namespace meshes
}  // namespace engine::render
