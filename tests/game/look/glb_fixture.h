/*
 * Builds a small glTF model in memory and returns its binary form as a string, so tests need no
 * model file on disk. The parts refer to each other by index: scene to node 0, node 0 to node 1,
 * then mesh, accessors, views and the single buffer. A callback that reorders or removes parts has
 * to keep those indices in step unless a broken file is wanted.
 */
#pragma once
#include <functional>
#include <sstream>
#include <string>

#include "game/look/gltf.h"

namespace looktest {

// A one-triangle model, "Top" holding "Leaf", as a glTF binary; `spoil` breaks it before writing.
inline std::string TriangleGlb(const std::function<void(tinygltf::Model&)>& spoil = {}) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint32_t indices[] = {0, 1, 2};
  tinygltf::Buffer b;
  // Positions take 9 * 4 = 36 bytes and indices 3 * 4 = 12, so the buffer holds 48 and the index
  // view starts at byte 36.
  b.data.resize(sizeof positions + sizeof indices);
  std::memcpy(b.data.data(), positions, sizeof positions);
  std::memcpy(b.data.data() + sizeof positions, indices, sizeof indices);
  m.buffers.push_back(b);
  tinygltf::BufferView pv, iv;
  pv.buffer = iv.buffer = 0;
  pv.byteLength = sizeof positions;
  iv.byteOffset = sizeof positions;
  iv.byteLength = sizeof indices;
  m.bufferViews = {pv, iv};
  tinygltf::Accessor pa, ia;
  pa.bufferView = 0, pa.count = 3, pa.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT, pa.type = TINYGLTF_TYPE_VEC3;
  // glTF requires the bounds of a POSITION accessor, and these are the smallest and largest x, y
  // and z above.
  pa.minValues = {0, 0, 0}, pa.maxValues = {1, 1, 0};
  ia.bufferView = 1, ia.count = 3, ia.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
  ia.type = TINYGLTF_TYPE_SCALAR;
  m.accessors = {pa, ia};
  tinygltf::Primitive p;
  p.attributes["POSITION"] = 0;
  p.indices = 1;
  p.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh mesh;
  mesh.name = "Triangle";
  mesh.primitives.push_back(p);
  m.meshes.push_back(mesh);
  tinygltf::Node top, leaf;
  top.name = "Top";
  top.children = {1};
  leaf.name = "Leaf";
  leaf.mesh = 0;
  m.nodes = {top, leaf};
  tinygltf::Scene scene;
  scene.nodes = {0};
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  // Calling an empty std::function would throw, hence the test.
  if (spoil) spoil(m);
  std::ostringstream out;
  // The last two arguments turn pretty printing off and the binary container on.
  tinygltf::TinyGLTF().WriteGltfSceneToStream(&m, out, false, true);
  return out.str();
}

}  // namespace looktest
