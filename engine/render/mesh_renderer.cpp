/*
 * Puts a mesh renderer on the render system's draw list when it is enabled and takes it off when
 * disabled or destroyed. It also swaps the shared material for a private one on demand.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"

namespace engine::render {

MeshRenderer::~MeshRenderer() {
  if (drawList_) drawList_->Leave(*this);
}

void MeshRenderer::OnEnable() {
  // Without a render system, enabling joins nothing.
  if (auto* rs = engine().GetSystem<RenderSystem>()) rs->drawList().Join(*this);
}

void MeshRenderer::OnDisable() {
  if (drawList_) drawList_->Leave(*this);
}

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
