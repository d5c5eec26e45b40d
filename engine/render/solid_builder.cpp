/*
 * Generates flat-shaded triangles for boxes, prisms and balls, and shares meshes that come out
 * identical. Each solid works out its corners in a unit shape, moves them through its matrix and
 * passes them on face by face; Face appends them to the builder's vertex and index arrays. Build
 * copies those arrays into a mesh without emptying them, so a builder can go on growing after it.
 * Before handing the mesh out, it looks in a table shared by all builders for a live one with the
 * same name and bytes.
 */
#include "engine/render/solid_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

glm::mat4 Place(glm::vec3 position, glm::vec3 scale, glm::vec3 eulerDegrees) {
  // The transform's convention: rotations about z, then x, then y, applied to the scaled shape.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  // Each glm call multiplies on the right, so the last one written acts on a point first: scale,
  // then z, x, y, and the translation at the end.
  m = glm::rotate(m, glm::radians(eulerDegrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(eulerDegrees.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(eulerDegrees.z), {0, 0, 1});
  return glm::scale(m, scale);
}

// Needs at least three corners, in order around a convex outline, because they are cut into a fan
// from the first one.
void SolidBuilder::Face(const std::vector<glm::vec3>& c, glm::vec3 inside) {
  glm::vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
  // A degenerate face (a cone's tip quad) takes its normal from a later corner.
  for (std::size_t k = 3; glm::dot(n, n) < 1e-12f && k < c.size(); ++k) n = glm::cross(c[1] - c[0], c[k] - c[0]);
  // Corners on one line enclose no area, and normalising a zero vector would give NaN, so nothing
  // is appended. The test is on the squared length: a square with sides of 0.0005 gives 6.25e-14
  // and is dropped too.
  if (glm::dot(n, n) < 1e-12f) return;
  n = glm::normalize(n);
  glm::vec3 centre(0.0f);
  for (const auto& p : c) centre += p;
  centre /= static_cast<float>(c.size());
  // On a convex solid the way from its inside point to the face's centre leads outward, so a
  // negative dot product means the normal points in. This holds for a mirroring matrix as well.
  if (glm::dot(n, centre - inside) < 0.0f) n = -n;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t k = 0; k < c.size(); ++k) {
    // Texture coordinates lie on a circle of radius 0.5 around (0.5, 0.5); four corners get (1,
    // 0.5), (0.5, 1), (0, 0.5) and (0.5, 0).
    const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(c.size());
    vertices_.push_back({c[k], n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  // Four corners give the triangles 0-1-2 and 0-2-3, shifted by `base`. No vertex is shared
  // between faces, which is what keeps the edges hard.
  for (std::uint32_t k = 1; k + 1 < c.size(); ++k) indices_.insert(indices_.end(), {base, base + k, base + k + 1});
}

namespace {
glm::vec3 At(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }
}  // namespace

SolidBuilder& SolidBuilder::Box(const glm::mat4& at) {
  const glm::vec3 inside = At(at, glm::vec3(0.0f));
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
      // The other two axes in cyclic order: axis 1 gives u = 2 and w = 0.
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      std::vector<glm::vec3> c;
      for (glm::vec2 q : {glm::vec2(-0.5f, -0.5f), {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        glm::vec3 p(0.0f);
        p[axis] = side, p[u] = q.x, p[w] = q.y;
        c.push_back(At(at, p));
      }
      Face(c, inside);
    }
  return *this;
}

SolidBuilder& SolidBuilder::Prism(const glm::mat4& at, int sides, float topScale) {
  sides = std::max(sides, 3);
  const glm::vec3 inside = At(at, glm::vec3(0.0f));
  std::vector<glm::vec3> bottom, top;
  for (int s = 0; s < sides; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sides);
    const glm::vec3 r(0.5f * std::sin(a), 0.0f, 0.5f * std::cos(a));
    bottom.push_back(At(at, r + glm::vec3(0, -0.5f, 0)));
    top.push_back(At(at, r * topScale + glm::vec3(0, 0.5f, 0)));
  }
  for (int s = 0; s < sides; ++s) {
    const int t = (s + 1) % sides;
    // At scale 0 the top ring shrinks to one point, so the sides become triangles and the top
    // needs no cap.
    if (topScale > 0.0f)
      Face({bottom[s], bottom[t], top[t], top[s]}, inside);
    else
      Face({bottom[s], bottom[t], top[s]}, inside);
  }
  Face(bottom, inside);
  if (topScale > 0.0f) Face(top, inside);
  return *this;
}

SolidBuilder& SolidBuilder::Ball(const glm::mat4& at, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  const glm::vec3 inside = At(at, glm::vec3(0.0f));
  auto point = [&](int r, int s) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    // `s` may equal `segments`: a full turn, which lands on the first column again up to rounding,
    // so callers need not wrap it.
    const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    return At(at, 0.5f * glm::vec3(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Row 0 and row `rings` are the poles, where all columns meet in one point; a quad there
      // would have two equal corners, so the first and last bands use triangles. With two rings
      // there are no quads at all.
      if (r == 0)
        Face({point(0, s), point(1, s), point(1, s + 1)}, inside);
      else if (r == rings - 1)
        Face({point(r, s), point(r + 1, s), point(r, s + 1)}, inside);
      else
        Face({point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)}, inside);
    }
  return *this;
}

namespace {

template <typename T>
std::size_t HashBytes(std::size_t h, const std::vector<T>& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  // The incoming `h` seeds the hash, so chained calls fold name, vertices and indices into one
  // key.
  for (std::size_t i = 0; i < v.size() * sizeof(T); ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  // Bits are compared, not values: 0.0 and -0.0 count as different, which costs a missed share but
  // never a wrong one.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

MeshPtr SolidBuilder::Build(std::string name) const {
  // The same solid built again (every crate of one size builds its frame) is the same mesh, so the
  // renderer draws all of them in one call; meshes never change once built, so sharing is safe.
  static std::unordered_multimap<std::size_t, std::weak_ptr<Mesh>> built;
  // A sweep runs once the table holds twice what the last one left, counted as at least 64: first
  // at 128 entries, then at 200 if 100 survived. That spreads its cost over many builds.
  static std::size_t sweepAt = 64;
  // Compared as the mesh holds them (it may tidy what it is given).
  auto mesh = std::make_shared<Mesh>(std::move(name), vertices_, indices_);
  // The key only narrows the search; different solids may collide on it, so the full comparison
  // below decides.
  const std::size_t key =
      HashBytes(HashBytes(std::hash<std::string>()(mesh->name()), mesh->vertices()), mesh->indices());
  const auto [first, last] = built.equal_range(key);
  for (auto it = first; it != last; ++it)
    if (MeshPtr m = it->second.lock(); m && m->name() == mesh->name() &&
                                       SameBytes(m->vertices(), mesh->vertices()) &&
                                       SameBytes(m->indices(), mesh->indices()))
      return m;
  // Meshes no longer used are forgotten now and then, so the list stays as long as the live ones.
  if (built.size() >= 2 * sweepAt) {
    std::erase_if(built, [](const auto& entry) { return entry.second.expired(); });
    sweepAt = std::max<std::size_t>(built.size(), 64);
  }
  // Held weakly, so the table keeps no mesh alive. An expired entry fails to lock above, and the
  // rebuilt mesh is added beside it.
  built.emplace(key, mesh);
  return mesh;
}

}  // namespace engine::render
