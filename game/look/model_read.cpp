// glTF binaries into models: every count and offset the file gives is checked before it is used,
// so a broken file is reported, never read past. (Its JSON cannot spell a number that is not
// finite; its buffers can, and are checked.)
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include "game/look/model_file.h"

#include "game/look/gltf.h"

namespace look {
namespace {

using engine::render::MeshPtr;
using engine::render::MeshVertex;

// Meshes alike in name and data are one mesh, whichever file holds them, so that copies of a shape
// draw together; the built-in cube is among them.
MeshPtr Shared(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
  // Filed by mesh name and held for the life of the process. The cube is put in first, so a file's
  // mesh with the same name and data gives back the built-in pointer.
  static std::map<std::string, std::vector<MeshPtr>> kept = [] {
    std::map<std::string, std::vector<MeshPtr>> k;
    const MeshPtr cube = engine::render::meshes::Cube();
    k[cube->name()].push_back(cube);
    return k;
  }();
  // Compared as built: the mesh turns the file's counter-clockwise faces to the renderer's winding.
  auto made = std::make_shared<const engine::render::Mesh>(std::move(name), std::move(vertices), std::move(indices));
  auto& alike = kept[made->name()];
  const auto& v = made->vertices();
  // The name only picks the group; indices and vertices must match as well. The sizes are compared
  // before memcmp so that it stays within both arrays. It compares bits, so 0 and -0 count as
  // different and such meshes stay apart.
  for (const MeshPtr& m : alike)
    if (m->indices() == made->indices() && m->vertices().size() == v.size() &&
        std::memcmp(m->vertices().data(), v.data(), v.size() * sizeof(MeshVertex)) == 0)
      return m;
  return alike.emplace_back(std::move(made));
}

// Walks the node tree depth first and appends to a Model. Each check reports through Problem and
// returns false, and that false passes up through every caller, so the first problem ends the
// read. It holds references to the parsed file, the file name and the problem list, which must
// outlive it.
class Reader {
 public:
  Reader(const tinygltf::Model& g, const std::string& file, std::vector<std::string>& problems)
      : g_(g), file_(file), problems_(problems) {}

  // Guards the recursion: the index must exist and must not already be open further up. With node
  // 0 holding 1 and 1 holding 0, the second visit to 0 finds its mark and stops.
  bool Node(int index, int parent, Model& out) {
    if (index < 0 || index >= static_cast<int>(g_.nodes.size()))
      return Problem("node " + std::to_string(index), "is not in the file");
    onPath_.resize(g_.nodes.size());
    if (onPath_[index]) return Problem(NameOf(index), "is its own ancestor (the nodes form a loop)");
    onPath_[index] = true;
    const bool read = Read(index, parent, out);
    // Unmarked on the way out, so a node listed under two parents is no loop; it is read once for
    // each.
    onPath_[index] = false;
    return read;
  }

  // Returns false in every case, so a check can report and fail in one statement.
  bool Problem(const std::string& node, const std::string& text) {
    problems_.push_back(file_ + ": " + node + ": " + text);
    return false;
  }

 private:
  // A nameless node is called by its index, such as "node 3", in the model as well as in problem
  // lines.
  std::string NameOf(int index) const {
    const std::string& name = g_.nodes[index].name;
    return name.empty() ? "node " + std::to_string(index) : name;
  }

  // Appends the node, then its extra colour parts, then its children, which keeps every parent
  // ahead of its children. A first node with three primitives takes index 0, its two extra parts
  // take 1 and 2 with parent 0, and its first child takes 3.
  bool Read(int index, int parent, Model& out) {
    const tinygltf::Node& n = g_.nodes[index];
    ModelNode node;
    node.name = NameOf(index);
    node.parent = parent;
    if (!Place(n, node)) return false;
    std::vector<ModelNode> extra;
    if (n.mesh >= 0 && !Mesh(n.mesh, node, extra, out.triangles)) return false;
    // Kept as an index, not a reference: the pushes below may move the vector's contents.
    const int self = static_cast<int>(out.nodes.size());
    out.nodes.push_back(std::move(node));
    for (auto& e : extra) {
      e.parent = self;
      out.nodes.push_back(std::move(e));
    }
    for (int c : n.children)
      if (!Node(c, self, out)) return false;
    return true;
  }

  bool Place(const tinygltf::Node& n, ModelNode& node) {
    if (n.matrix.size() == 16) {
      glm::mat4 m;
      // glTF lists a matrix column by column and glm's first index is the column, so entry 12
      // lands in m[3][0], the x of the translation.
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[i]);
      glm::vec3 skew;
      glm::vec4 perspective;
      glm::quat q;
      // Skew and perspective are worked out but dropped, as a ModelNode has no place for them.
      glm::decompose(m, node.scale, q, node.position, skew, perspective);
      node.rotation = q;
      return true;
    }
    // A part the file leaves out keeps the node's default: position 0, scale 1, no rotation.
    if (n.translation.size() == 3) node.position = {n.translation[0], n.translation[1], n.translation[2]};
    if (n.scale.size() == 3) node.scale = {n.scale[0], n.scale[1], n.scale[2]};
    // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first.
    if (n.rotation.size() == 4)
      node.rotation = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    return true;
  }

  // The bytes of element `i` of an accessor, checked to lie inside its buffer.
  const unsigned char* Element(const tinygltf::Accessor& a, std::size_t i, std::size_t size) const {
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g_.bufferViews.size())) return nullptr;
    const auto& view = g_.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(g_.buffers.size())) return nullptr;
    const auto& data = g_.buffers[view.buffer].data;
    // A stride of 0 means the elements are packed one after another.
    const std::size_t stride = view.byteStride ? view.byteStride : size;
    const std::size_t at = a.byteOffset + i * stride;
    // Only the element's own bytes must fit, not its whole stride: ten 12-byte elements at stride
    // 32 need 9 * 32 + 12 = 300 bytes, not 320.
    if (at + size > view.byteLength || view.byteOffset + view.byteLength > data.size()) return nullptr;
    return data.data() + view.byteOffset + at;
  }

  // Gives the vectors as one flat list, three or two floats each, so vector i starts at i * n.
  // `what` is the plural noun that opens the problem line.
  bool Floats(const std::string& node, int accessor, int type, std::vector<float>& out, const char* what) {
    if (accessor < 0 || accessor >= static_cast<int>(g_.accessors.size()))
      return Problem(node, std::string(what) + " is missing");
    const auto& a = g_.accessors[accessor];
    const int n = type == TINYGLTF_TYPE_VEC3 ? 3 : 2;
    // Other number formats and sparse accessors, whose values are patched from a second list, are
    // refused rather than converted.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.type != type || a.sparse.isSparse)
      return Problem(node, std::string(what) + " is not plain float vectors");
    out.resize(a.count * n);
    for (std::size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = Element(a, i, 4 * n);
      if (!p) return Problem(node, std::string(what) + " runs past the end of its buffer");
      // Copied bytewise, since the buffer gives no promise that the floats are aligned.
      std::memcpy(&out[i * n], p, 4 * n);
    }
    for (float f : out)
      if (!std::isfinite(f)) return Problem(node, std::string(what) + " holds a number that is not finite");
    return true;
  }

  bool Indices(const std::string& node, int accessor, std::size_t vertices, std::vector<std::uint32_t>& out) {
    // Without an index accessor the vertices are used in their order, 0, 1, 2 and so on.
    if (accessor < 0) {
      for (std::uint32_t i = 0; i < vertices; ++i) out.push_back(i);
      return true;
    }
    if (accessor >= static_cast<int>(g_.accessors.size())) return Problem(node, "indices are missing");
    const auto& a = g_.accessors[accessor];
    // Zero marks a component type that cannot hold indices, which the check below refuses.
    const int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                                 : 0;
    if (!size || a.type != TINYGLTF_TYPE_SCALAR || a.sparse.isSparse)
      return Problem(node, "indices are not unsigned integers");
    for (std::size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = Element(a, i, size);
      if (!p) return Problem(node, "indices run past the end of their buffer");
      std::uint32_t v = 0;
      if (size == 4)
        std::memcpy(&v, p, 4);
      else if (size == 2) {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        v = s;
      } else
        v = *p;
      // Primitive uses these numbers to reach into the position list, so each must be below the
      // vertex count: with 24 vertices, 23 is the last one allowed.
      if (v >= vertices)
        return Problem(node,
                       "index " + std::to_string(v) + " is out of range (" + std::to_string(vertices) + " vertices)");
      out.push_back(v);
    }
    if (out.size() % 3) return Problem(node, "indices are not whole triangles");
    return true;
  }

  // Turns one primitive into the mesh and material of `into`. Positions are read first because
  // their number sets the limit for the indices and the length the other attributes must have.
  bool Primitive(const std::string& node, const std::string& meshName, const tinygltf::Primitive& p, ModelNode& into,
                 int& triangles) {
    // -1 is tinygltf's unset mode, and glTF's default is triangles.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) return Problem(node, "draws something other than triangles");
    // -1 for an absent attribute. Floats reports that as missing, so the optional attributes are
    // tested before they are read.
    auto attribute = [&p](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    std::vector<float> pos, nrm, uv;
    if (!Floats(node, attribute("POSITION"), TINYGLTF_TYPE_VEC3, pos, "positions")) return false;
    const std::size_t count = pos.size() / 3;
    if (attribute("NORMAL") >= 0 && !Floats(node, attribute("NORMAL"), TINYGLTF_TYPE_VEC3, nrm, "normals"))
      return false;
    if (attribute("TEXCOORD_0") >= 0 &&
        !Floats(node, attribute("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, uv, "texture coordinates"))
      return false;
    // Counts that disagree with the positions' are dropped: flat faces, no texture coordinates.
    if (nrm.size() != pos.size()) nrm.clear();
    // The loop below reaches uv by vertex number, so 24 vertices need exactly 48 numbers.
    if (uv.size() != count * 2) uv.clear();
    std::vector<std::uint32_t> idx;
    if (!Indices(node, p.indices, count, idx)) return false;
    std::vector<MeshVertex> v;
    auto at = [&pos](std::uint32_t i) { return glm::vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]); };
    if (nrm.empty()) {
      // Without normals every face is flat: its corners are its own.
      for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec3 a = at(idx[t]), b = at(idx[t + 1]), c = at(idx[t + 2]);
        // Counter-clockwise corners give a normal toward the viewer: (0,0,0), (1,0,0), (0,1,0)
        // give (0,0,1). A face without area gives a zero vector, which cannot be normalised, so it
        // points up instead.
        glm::vec3 n = glm::cross(b - a, c - a);
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
        for (glm::vec3 corner : {a, b, c}) v.push_back({corner, n, glm::vec2(0.0f)});
      }
      // No corner is shared any more, so the indices just count up: a cube of 8 vertices and 36
      // indices becomes 36 vertices with indices 0 to 35.
      idx.resize(v.size());
      for (std::uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
    } else {
      // With normals given, the file's vertices and indices are kept as they are, and corners may
      // be shared.
      for (std::size_t i = 0; i < count; ++i)
        v.push_back({at(static_cast<std::uint32_t>(i)),
                     {nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]},
                     uv.empty() ? glm::vec2(0.0f) : glm::vec2(uv[i * 2], uv[i * 2 + 1])});
    }
    // Counted for each use, so a mesh placed by three nodes adds its triangles three times even
    // though Shared keeps one copy.
    triangles += static_cast<int>(idx.size() / 3);
    into.mesh = Shared(meshName, std::move(v), std::move(idx));
    Material(p.material, into);
    return true;
  }

  // The file name goes into the name of a nameless material because the palette is shared by all
  // models: nameless material 2 of Models/Tree.glb becomes "Models/Tree.glb#2". Without any
  // material the node keeps its default colour, opaque white.
  void Material(int index, ModelNode& into) const {
    if (index < 0 || index >= static_cast<int>(g_.materials.size())) {
      into.material = file_ + "#default";
      return;
    }
    const auto& m = g_.materials[index];
    into.material = m.name.empty() ? file_ + "#" + std::to_string(index) : m.name;
    const auto& c = m.pbrMetallicRoughness.baseColorFactor;
    if (c.size() == 4) into.colour = {c[0], c[1], c[2], c[3]};
    // Only BLEND is drawn see-through; every other alpha mode is treated as opaque.
    into.clear = m.alphaMode == "BLEND";
  }

  // The first primitive goes into the node itself, the further ones into `extra`. Those keep the
  // default place, so they sit exactly on the node once Read has set their parent.
  bool Mesh(int index, ModelNode& node, std::vector<ModelNode>& extra, int& triangles) {
    if (index >= static_cast<int>(g_.meshes.size())) return Problem(node.name, "its mesh is not in the file");
    const auto& mesh = g_.meshes[index];
    const std::string name = mesh.name.empty() ? file_ + "#" + std::to_string(index) : mesh.name;
    for (std::size_t k = 0; k < mesh.primitives.size(); ++k) {
      // A mesh of several colours: each further one a child of the node, where the node is.
      ModelNode* into = &node;
      if (k) {
        // The pointer holds only until the next emplace_back, so each part is filled before
        // another is added.
        into = &extra.emplace_back();
        into->name = node.name;
      }
      if (!Primitive(node.name, name, mesh.primitives[k], *into, triangles)) return false;
    }
    return true;
  }

  const tinygltf::Model& g_;
  const std::string& file_;
  std::vector<std::string>& problems_;
  // Marks the nodes between the top and the one being read, not all those read so far.
  std::vector<bool> onPath_;
};

}  // namespace

std::optional<Model> ReadModel(const std::string& bytes, const std::string& file, std::vector<std::string>& problems) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model g;
  std::string err, warn;
  // The loader takes its length as an unsigned int, so a larger size would be cut short by the
  // cast below.
  if (bytes.size() > 0xFFFFFFFFu ||
      !loader.LoadBinaryFromMemory(&g, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned>(bytes.size()))) {
    problems.push_back(file + ": (file): not a glTF binary: " + (err.empty() ? "unreadable" : err));
    return std::nullopt;
  }
  Reader reader(g, file, problems);
  Model model;
  model.file = file;
  std::vector<int> top;
  // A default scene that is unset or out of range falls back to the first. Nodes outside the
  // chosen scene are not read.
  if (!g.scenes.empty())
    top =
        g.scenes[g.defaultScene >= 0 && g.defaultScene < static_cast<int>(g.scenes.size()) ? g.defaultScene : 0].nodes;
  if (top.empty()) {
    reader.Problem("(file)", "has no scene with nodes");
    return std::nullopt;
  }
  // One bad node discards the whole model, including the nodes already read.
  for (int n : top)
    if (!reader.Node(n, -1, model)) return std::nullopt;
  return model;
}

}  // namespace look
