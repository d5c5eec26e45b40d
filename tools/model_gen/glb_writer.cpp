/*
 * Turns a model tree into glTF binary bytes. WriteGlb walks the top nodes through Writer::AddNode,
 * which recurses into children and asks MeshOf for a mesh; that in turn draws on GeometryOf and
 * MaterialOf. Each of these three caches its result, so repeated shapes and materials are stored
 * once and shared by index. Vertex and index data collect in one byte buffer, which Finish
 * attaches to the model before the scene is added and everything is serialised.
 */
#include "tools/model_gen/glb_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/transform.h"

#include "game/look/gltf.h"

namespace modelgen {
namespace {

using engine::render::Mesh;

// The quaternion to store for the game's turn `q`: the game normalises what it reads, and a turn
// the code built was never normalised, so the stored one is nudged by a few units in the last
// place until normalising it gives `q` back bit for bit.
glm::quat Stored(const glm::quat& q) {
  // Compares bytes, not values, so 0 and -0 count as different.
  auto same = [&q](const glm::quat& c) {
    const glm::quat n = glm::normalize(c);
    return std::memcmp(&n, &q, sizeof q) == 0;
  };
  if (same(q)) return q;
  // Four steps either way on four components gives at most 9^4 = 6561 candidates.
  constexpr int kReach = 4;
  for (int a = -kReach; a <= kReach; ++a)
    for (int b = -kReach; b <= kReach; ++b)
      for (int c = -kReach; c <= kReach; ++c)
        for (int d = -kReach; d <= kReach; ++d) {
          auto nudge = [](float f, int k) {
            // The components of a turn lie within -1 to 1, so 2 and -2 serve as directions for the
            // step and are never reached.
            for (; k > 0; --k) f = std::nextafter(f, 2.0f);
            for (; k < 0; ++k) f = std::nextafter(f, -2.0f);
            return f;
          };
          const glm::quat t(nudge(q.w, a), nudge(q.x, b), nudge(q.y, c), nudge(q.z, d));
          if (same(t)) return t;
        }
  // Not fatal: the turn is stored as it is, and after normalising it may differ from the original
  // in its last bits.
  std::fprintf(stderr, "model_gen: a turn (%g %g %g %g) cannot be stored exactly\n", q.w, q.x, q.y, q.z);
  return q;
}

class Writer {
 public:
  explicit Writer(const Model& model) {
    out_.asset.version = "2.0";
    out_.asset.generator = "model_gen";
  }

  int AddNode(const Node& n) {
    // The slot is taken before the recursion, so a parent's index comes before its children's. The
    // node is filled in a local and stored by index at the end, because adding children can
    // reallocate the vector.
    const int index = static_cast<int>(out_.nodes.size());
    out_.nodes.emplace_back();
    tinygltf::Node g;
    g.name = n.name;
    // Values equal to glTF's defaults are left out of the file.
    if (n.position != glm::vec3(0.0f)) g.translation = {n.position.x, n.position.y, n.position.z};
    if (n.scale != glm::vec3(1.0f)) g.scale = {n.scale.x, n.scale.y, n.scale.z};
    if (n.eulerDegrees != glm::vec3(0.0f)) {
      const glm::quat q = Stored(engine::QuatFromEuler(n.eulerDegrees));
      // glTF stores w last, while the glm constructor used above takes it first.
      g.rotation = {q.x, q.y, q.z, q.w};
    }
    if (n.mesh) g.mesh = MeshOf(n);
    for (const Node& c : n.children) g.children.push_back(AddNode(c));
    out_.nodes[index] = std::move(g);
    return index;
  }

  // Call once, after the last AddNode: it moves the buffer and the model out of the writer. The
  // buffer becomes number 0, which every view already refers to.
  tinygltf::Model Finish() {
    out_.buffers.push_back(std::move(buffer_));
    return std::move(out_);
  }

 private:
  struct Geometry {
    int position, normal, uv, indices;
  };

  int View(const void* data, std::size_t bytes, int target) {
    // Pads to a multiple of 4, since glTF wants 4-byte components aligned: a buffer of 10 bytes
    // grows to 12 before the view's offset is taken.
    auto& b = buffer_.data;
    while (b.size() % 4) b.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = b.size();
    v.byteLength = bytes;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    b.insert(b.end(), p, p + bytes);
    out_.bufferViews.push_back(v);
    return static_cast<int>(out_.bufferViews.size()) - 1;
  }

  int Accessor(int view, std::size_t count, int componentType, int type) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.count = count;
    a.componentType = componentType;
    a.type = type;
    out_.accessors.push_back(a);
    return static_cast<int>(out_.accessors.size()) - 1;
  }

  // Keyed by the mesh's address, so nodes that draw one shape in several materials share its
  // vertex data. The model must keep its meshes alive while the writer works.
  const Geometry& GeometryOf(const Mesh& mesh) {
    if (auto it = geometry_.find(&mesh); it != geometry_.end()) return it->second;
    const auto& v = mesh.vertices();
    std::vector<float> pos, nrm, uv;
    for (const auto& x : v) {
      pos.insert(pos.end(), {x.position.x, x.position.y, x.position.z});
      nrm.insert(nrm.end(), {x.normal.x, x.normal.y, x.normal.z});
      uv.insert(uv.end(), {x.uv.x, x.uv.y});
    }
    Geometry g;
    // The view is sized in bytes and the accessor in vertices: 3 vertices make 9 floats, so 36
    // bytes and a count of 3.
    g.position = Accessor(View(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), v.size(),
                          TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    // glTF requires the minimum and maximum on position accessors.
    const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    out_.accessors[g.position].minValues = {lo.x, lo.y, lo.z};
    out_.accessors[g.position].maxValues = {hi.x, hi.y, hi.z};
    g.normal = Accessor(View(nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), v.size(),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    g.uv = Accessor(View(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), v.size(),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
    // glTF's front faces turn counter-clockwise, the renderer's clockwise.
    std::vector<std::uint32_t> idx = mesh.indices();
    // Swapping the last two corners reverses the turn: 0, 1, 2 becomes 0, 2, 1.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
    g.indices = Accessor(View(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER), idx.size(),
                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR);
    return geometry_.emplace(&mesh, g).first->second;
  }

  // Keyed by name alone: the first node with a name sets its colour and blending, and those of
  // later nodes are not read. A different colour needs a different name.
  int MaterialOf(const Node& n) {
    if (auto it = materials_.find(n.material); it != materials_.end()) return it->second;
    tinygltf::Material m;
    m.name = n.material;
    m.pbrMetallicRoughness.baseColorFactor = {n.colour.r, n.colour.g, n.colour.b, n.colour.a};
    m.pbrMetallicRoughness.metallicFactor = 0.0;
    // Under glTF's default mode, OPAQUE, the colour's alpha would be ignored.
    if (n.clear) m.alphaMode = "BLEND";
    out_.materials.push_back(m);
    return materials_[n.material] = static_cast<int>(out_.materials.size()) - 1;
  }

  int MeshOf(const Node& n) {
    const auto key = std::make_pair(n.mesh.get(), n.material);
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    const Geometry& g = GeometryOf(*n.mesh);
    tinygltf::Primitive p;
    p.attributes = {{"POSITION", g.position}, {"NORMAL", g.normal}, {"TEXCOORD_0", g.uv}};
    p.indices = g.indices;
    p.material = MaterialOf(n);
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh m;
    m.name = n.mesh->name();
    m.primitives.push_back(p);
    out_.meshes.push_back(m);
    return meshes_[key] = static_cast<int>(out_.meshes.size()) - 1;
  }

  tinygltf::Model out_;
  tinygltf::Buffer buffer_;
  // The caches are only looked up, never iterated, so the order of the pointer keys, which can
  // change between runs, does not reach the output.
  std::map<const Mesh*, Geometry> geometry_;
  std::map<std::string, int> materials_;
  std::map<std::pair<const Mesh*, std::string>, int> meshes_;
};

}  // namespace

std::string WriteGlb(const Model& model) {
  Writer w(model);
  tinygltf::Scene scene;
  scene.name = model.name;
  for (const Node& n : model.nodes) scene.nodes.push_back(w.AddNode(n));
  tinygltf::Model out = w.Finish();
  out.scenes.push_back(scene);
  out.defaultScene = 0;
  std::ostringstream bytes;
  tinygltf::TinyGLTF gltf;
  // The flags ask for compact JSON and the binary container.
  if (!gltf.WriteGltfSceneToStream(&out, bytes, false, true)) throw std::runtime_error("cannot write " + model.name);
  return bytes.str();
}

}  // namespace modelgen
