#pragma once

namespace engine {
class GameObject;
}

namespace engine::render {

// Merges the meshes drawn under `root` into one mesh per material, placed in `root`'s space on a
// new child of it, and switches the merged renderers off: scenery that never moves against its
// root then costs one draw call per material. Moving `root` still moves the whole. Left as they
// are: meshes drawn more than once under `root` (instancing draws their copies together already),
// inactive objects below `root`, switched-off renderers, and materials with a single mesh.
// Returns how many renderers were merged away.
int CombineStaticMeshes(GameObject& root);

}  // namespace engine::render
