#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

template <typename Handler>
std::vector<Handler*> LiveHandlers(GameObject& object) {
  std::vector<Handler*> out;
  if (!object.activeInHierarchy()) return out;
  for (Handler* h : object.GetComponents<Handler>()) {
    auto* c = dynamic_cast<Component*>(h);
    if (c && c->enabled() && !c->IsDestroyPending()) out.push_back(h);
  }
  return out;
}

// The nearest object from `start` upward with a live handler of that kind.
template <typename Handler>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* g = start; g; g = g->parent())
    if (!LiveHandlers<Handler>(*g).empty()) return g;
  return nullptr;
}

// Calls every live handler of that kind on `object`; false when it has none.
template <typename Handler, typename Call>
bool Send(GameObject* object, Call call) {
  if (!object) return false;
  const Ref<GameObject> alive(object);
  const auto handlers = LiveHandlers<Handler>(*object);
  for (Handler* h : handlers) {
    if (!alive) break;
    call(*h);
  }
  return !handlers.empty();
}

// Sends to the nearest object upward that handles it; returns that object.
template <typename Handler, typename Call>
GameObject* SendUp(GameObject* start, Call call) {
  GameObject* target = FindHandler<Handler>(start);
  Send<Handler>(target, call);
  return target;
}

std::vector<GameObject*> Chain(GameObject* deepest) {
  std::vector<GameObject*> out;
  for (GameObject* g = deepest; g; g = g->parent()) out.push_back(g);
  return out;
}

}  // namespace

std::vector<UiRaycastHit> EventSystem::RaycastAll(glm::vec2 position) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine_.FindObjectsOfType<Canvas>())
    if (c->enabled() && c->isSeparate() && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
      canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->effectiveSortingOrder() < b->effectiveSortingOrder(); });
  std::vector<UiRaycastHit> hits;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    canvas->rootCanvas()->Refresh();
    const std::vector<CanvasEntry> entries = canvas->CollectGraphics();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
      Graphic* g = e->graphic;
      if (!g->raycastTarget || !e->groups.blocksRaycasts) continue;
      glm::vec2 local;
      if (g->rectTransform().ScreenPointToLocal(position, local) && g->IsRaycastHit(local)) hits.push_back({g, canvas});
    }
  }
  return hits;
}

GameObject* EventSystem::Raycast(glm::vec2 position) {
  const auto hits = RaycastAll(position);
  return hits.empty() ? nullptr : &hits.front().graphic->gameObject();
}

bool EventSystem::IsPointerOverUI(glm::vec2 position) { return Raycast(position) != nullptr; }

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::PointerFor(int id, glm::vec2 position) {
  auto [it, created] = pointers_.try_emplace(id);
  PointerEventData& data = it->second;
  data.pointerId = id;
  data.delta = created ? glm::vec2(0.0f) : position - data.position;
  data.position = position;
  return data;
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
  const std::vector<GameObject*> now = Chain(over);
  const auto before = data.hovered;
  data.pointerEnter = over;
  data.hovered.clear();
  for (GameObject* g : now) data.hovered.emplace_back(g);
  for (const auto& ref : before) {
    GameObject* g = ref.get();
    if (g && std::find(now.begin(), now.end(), g) == now.end())
      Send<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
  }
  for (GameObject* g : now) {
    const bool wasIn =
        std::any_of(before.begin(), before.end(), [&](const Ref<GameObject>& r) { return r.get() == g; });
    if (!wasIn) Send<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::PointerDown(glm::vec2 position, int pointerId) {
  PointerEventData& data = PointerFor(pointerId, position);
  GameObject* hit = Raycast(position);
  UpdateHover(data, hit);
  data.pressed = true;
  data.dragging = false;
  data.eligibleForClick = true;
  data.pressPosition = position;
  data.rawPointerPress = hit;

  GameObject* press = SendUp<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  if (!press) press = FindHandler<PointerClickHandler>(hit);
  if (!press) press = FindHandler<PointerUpHandler>(hit);
  data.pointerPress = press;
  data.pointerDrag = FindHandler<DragHandler>(hit);

  GameObject* selectable = FindHandler<SelectHandler>(hit);
  if (selectable != selected_.get()) SetSelected(selectable);
}

void EventSystem::PointerMove(glm::vec2 position, int pointerId) {
  PointerEventData& data = PointerFor(pointerId, position);
  UpdateHover(data, Raycast(position));
  GameObject* drag = data.pointerDrag.get();
  if (!data.pressed || !drag) return;
  if (!data.dragging && glm::length(position - data.pressPosition) >= dragThreshold) {
    data.dragging = true;
    Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    // Dragging something else than what was pressed cancels the press.
    if (GameObject* press = data.pointerPress.get(); press && press != drag) {
      SendUp<PointerUpHandler>(data.rawPointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      data.pointerPress = nullptr;
      data.eligibleForClick = false;
    }
  }
  if (data.dragging && data.pointerDrag)
    Send<DragHandler>(data.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(glm::vec2 position, int pointerId) {
  PointerEventData& data = PointerFor(pointerId, position);
  GameObject* hit = Raycast(position);
  if (data.pressed && data.pointerPress) {
    SendUp<PointerUpHandler>(data.rawPointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = FindHandler<PointerClickHandler>(hit);
    if (data.eligibleForClick && clickTarget &&
        clickTarget == FindHandler<PointerClickHandler>(data.rawPointerPress.get()))
      Send<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging && data.pointerDrag)
    Send<EndDragHandler>(data.pointerDrag.get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
  data.pressed = false;
  data.dragging = false;
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  if (pointerId == kMousePointerId) {
    UpdateHover(data, hit);
  } else {
    // A lifted finger is nowhere.
    UpdateHover(data, nullptr);
    pointers_.erase(pointerId);
  }
}

void EventSystem::SetSelected(GameObject* object) {
  if (object == selected_.get()) return;
  GameObject* previous = selected_.get();
  selected_ = object;
  Send<DeselectHandler>(previous, [](DeselectHandler& h) { h.OnDeselect(); });
  Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

void EventSystem::TextInput(const std::string& utf8) {
  Send<TextInputHandler>(selected_.get(), [&](TextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::Backspace() {
  Send<TextInputHandler>(selected_.get(), [](TextInputHandler& h) { h.OnBackspace(); });
}

void EventSystem::Submit() {
  Send<TextInputHandler>(selected_.get(), [](TextInputHandler& h) { h.OnSubmit(); });
}

void EventSystem::OnSceneUnload(Engine&) {
  pointers_.clear();
  selected_ = nullptr;
}

}  // namespace engine::ui
