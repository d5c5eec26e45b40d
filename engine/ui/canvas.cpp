#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// World canvases stand in the 3D scene, so every screen canvas draws over them.
constexpr int kWorldCanvasOrderOffset = -(1 << 20);

Canvas* ParentCanvas(const GameObject& object) {
  GameObject* p = object.parent();
  return p ? p->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

std::size_t DrawList::vertexCount() const {
  std::size_t n = 0;
  for (const auto& b : batches) n += b.vertices.size();
  return n;
}

Canvas::~Canvas() {
  if (registeredWith_) registeredWith_->RemoveOverlay(this);
}

bool Canvas::isRootCanvas() const { return ParentCanvas(gameObject()) == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = ParentCanvas(c->gameObject())) c = p;
  return c;
}

RenderMode Canvas::effectiveRenderMode() { return rootCanvas()->renderMode; }

int Canvas::effectiveSortingOrder() {
  for (Canvas* c = this; c; c = ParentCanvas(c->gameObject()))
    if (c->isSeparate()) return c->sortingOrder;
  return sortingOrder;
}

float Canvas::scaleFactor() {
  Canvas* root = rootCanvas();
  if (root->renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
  const auto* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ScaleFor(engine().screen);
}

void Canvas::Refresh() {
  if (!isRootCanvas() || renderMode != RenderMode::ScreenSpaceOverlay) return;
  const ScreenInfo& screen = engine().screen;
  const float scale = scaleFactor();
  RectTransform& rt = RectOf(gameObject());
  rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scale);
  transform().SetPosition({screen.width * 0.5f, screen.height * 0.5f, 0.0f});
  transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform().SetLocalScale({scale, scale, 1.0f});
}

void Canvas::Collect(GameObject& object, GroupState state, std::vector<CanvasEntry>& out, bool isStart) {
  if (!object.activeInHierarchy()) return;
  // One pass over the components: casts dominate the cost of a rebuild.
  const std::size_t first = out.size();
  bool grouped = false;
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (g->enabled()) out.push_back({g, {}});
    } else if (dynamic_cast<CanvasGroup*>(c)) {
      grouped = true;
    } else if (auto* nested = dynamic_cast<Canvas*>(c);
               nested && !isStart && nested->enabled() && nested->overrideSorting) {
      out.resize(first);
      return;
    }
  }
  if (grouped) state = ApplyGroups(object, state);
  for (std::size_t i = first; i < out.size(); ++i) {
    out[i].groups = state;
    if (out[i].graphic->canvas_.get() != this) out[i].graphic->canvas_ = this;
  }
  for (const auto& child : object.children()) Collect(*child, state, out, false);
}

std::vector<CanvasEntry> Canvas::CollectGraphics() {
  std::vector<CanvasEntry> out;
  CollectGraphicsInto(out);
  return out;
}

void Canvas::CollectGraphicsInto(std::vector<CanvasEntry>& out) {
  out.clear();
  GameObject* parent = gameObject().parent();
  const GroupState above = parent ? InheritedGroupState(*parent) : GroupState{};
  Collect(gameObject(), above, out, true);
}

DrawList Canvas::BuildDrawList() {
  DrawList list;
  BuildDrawListInto(list);
  return list;
}

void Canvas::BuildDrawListInto(DrawList& list) {
  rootCanvas()->Refresh();
  // Batches are reused in place, so each keeps the vertex buffer of last frame's batch at its
  // position (usually the same graphics); batches no longer needed wait in the spares.
  std::size_t used = 0;
  list.worldSpace = effectiveRenderMode() == RenderMode::WorldSpace;
  list.model = transform().localToWorldMatrix();
  const glm::mat4 toCanvas = list.worldSpace ? glm::inverse(list.model) : glm::mat4(1.0f);
  CollectGraphicsInto(entries_);
  for (const CanvasEntry& entry : entries_) {
    if (entry.groups.alpha <= 0.0f) continue;
    scratch_.Clear();
    entry.graphic->PopulateMesh(scratch_, entry.groups.alpha);
    if (scratch_.vertices().empty()) continue;
    const TextureRef texture = entry.graphic->mainTexture();
    if (used == 0 || !(list.batches[used - 1].texture == texture)) {
      if (used == list.batches.size()) {
        if (spareBatches_.empty()) {
          list.batches.emplace_back();
        } else {
          list.batches.push_back(std::move(spareBatches_.back()));
          spareBatches_.pop_back();
        }
      }
      DrawBatch& batch = list.batches[used++];
      batch.texture = texture;
      batch.vertices.clear();
    }
    auto& out = list.batches[used - 1].vertices;
    const glm::mat4 m = toCanvas * entry.graphic->transform().localToWorldMatrix();
    for (const UiVertex& v : scratch_.vertices())
      out.push_back({glm::vec3(m * glm::vec4(v.position, 0.0f, 1.0f)), v.uv, v.color});
  }
  while (list.batches.size() > used) {
    spareBatches_.push_back(std::move(list.batches.back()));
    list.batches.pop_back();
  }
}

int Canvas::overlayOrder() const {
  auto* self = const_cast<Canvas*>(this);
  const int order = self->effectiveSortingOrder();
  return self->effectiveRenderMode() == RenderMode::WorldSpace ? order + kWorldCanvasOrderOffset : order;
}

float Canvas::overlayDistance(const glm::vec3& eye) const {
  auto* self = const_cast<Canvas*>(this);
  if (self->effectiveRenderMode() != RenderMode::WorldSpace) return 0.0f;
  return glm::length(self->transform().position() - eye);
}

void Canvas::DrawOverlay(render::Renderer& renderer) {
  BuildDrawListInto(frame_);
  const DrawList& list = frame_;
  for (const DrawBatch& batch : list.batches) {
    const render::TextureId id = batch.texture.atlas ? batch.texture.atlas->TextureFor(renderer) : batch.texture.id;
    if (list.worldSpace)
      renderer.DrawWorldTriangles(id, batch.vertices, list.model);
    else
      renderer.DrawScreenTriangles(id, batch.vertices);
  }
}

void Canvas::Register() {
  if (registeredWith_ || !isSeparate()) return;
  if (auto* rs = engine().GetSystem<render::RenderSystem>()) {
    rs->AddOverlay(this);
    registeredWith_ = rs;
  }
}

void Canvas::OnEnable() {
  Refresh();
  Register();
}

void Canvas::OnDisable() {
  if (registeredWith_) registeredWith_->RemoveOverlay(this);
  registeredWith_ = nullptr;
}

void Canvas::LateUpdate() {
  // Also catches a drawing system added after the canvas was made.
  Register();
  Refresh();
}

}  // namespace engine::ui
