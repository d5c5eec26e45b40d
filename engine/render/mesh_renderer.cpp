#include "engine/render/mesh_renderer.h"

namespace engine::render {

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  shared_ = std::move(material);
  ownsInstance_ = false;
  reportedMissing_ = false;
}

const MaterialPtr& MeshRenderer::material() {
  if (!ownsInstance_) {
    shared_ = shared_ ? shared_->Clone() : std::make_shared<Material>("Default-Material");
    ownsInstance_ = true;
  }
  return shared_;
}

}  // namespace engine::render
