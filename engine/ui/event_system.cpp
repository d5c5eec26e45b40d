/*
 * Turns pointer and text input into calls on handler components. A raycast finds the frontmost
 * graphic, and from its object the search climbs to the nearest ancestor with a live handler of
 * the wanted kind. Down, move and up for one pointer share a slot that remembers what was pressed,
 * dragged and hovered, so up can decide on clicks and drag ends. Handlers may destroy objects or
 * send further events, which is why object references are read again between calls and the hover
 * lists guard against nesting.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

bool Live(Component* c) { return c && c->enabled() && !c->IsDestroyPending(); }

template <typename Handler>
bool HasLiveHandler(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  for (const auto& c : object.components())
    if (dynamic_cast<Handler*>(c.get()) && Live(c.get())) return true;
  return false;
}

// The handlers an object has when the event starts: a handler may add or remove components. Held on
// the stack, since a handler may send another event meanwhile; objects rarely have more than a few.
template <typename Handler>
class LiveHandlers {
 public:
  explicit LiveHandlers(const GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components())
      if (auto* h = dynamic_cast<Handler*>(c.get()); h && Live(c.get())) Add(h);
  }
  bool empty() const { return count_ == 0; }
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    // Stops as soon as the callback returns false, leaving the remaining handlers uncalled.
    for (std::size_t i = 0; i < count_; ++i) {
      if (!fn(i < kInline ? *inline_[i] : *more_[i - kInline])) return;
    }
  }

 private:
  static constexpr std::size_t kInline = 8;
  void Add(Handler* h) {
    if (count_ < kInline)
      inline_[count_] = h;
    else
      more_.push_back(h);
    ++count_;
  }
  Handler* inline_[kInline] = {};
  std::vector<Handler*> more_;
  std::size_t count_ = 0;
};

// The nearest object from `start` upward with a live handler of that kind.
template <typename Handler>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* g = start; g; g = g->parent())
    if (HasLiveHandler<Handler>(*g)) return g;
  return nullptr;
}

// Calls every live handler of that kind on `object`; false when it has none.
template <typename Handler, typename Call>
bool Send(GameObject* object, Call call) {
  if (!object) return false;
  // A handler may destroy the object, and the component pointers gathered below would then dangle,
  // so this reference is checked before each call.
  const Ref<GameObject> alive(object);
  const LiveHandlers<Handler> handlers(*object);
  handlers.ForEach([&](Handler& h) {
    if (!alive) return false;
    call(h);
    return true;
  });
  // Tells whether there were handlers at the start, even if the calls were cut short.
  return !handlers.empty();
}

// Sends to the nearest object upward that handles it; returns that object.
template <typename Handler, typename Call>
GameObject* SendUp(GameObject* start, Call call) {
  GameObject* target = FindHandler<Handler>(start);
  Send<Handler>(target, call);
  return target;
}

void Chain(GameObject* deepest, std::vector<GameObject*>& out) {
  out.clear();
  for (GameObject* g = deepest; g; g = g->parent()) out.push_back(g);
}

// True when the first canvas has the lower sorting order, which places it earlier in the ascending
// list.
bool InFront(Canvas* a, Canvas* b) { return a->effectiveSortingOrder() < b->effectiveSortingOrder(); }

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

std::vector<UiRaycastHit> EventSystem::RaycastAll(glm::vec2 position) {
  std::vector<UiRaycastHit> hits;
  RaycastAll(position, hits);
  return hits;
}

void EventSystem::RaycastAll(glm::vec2 position, std::vector<UiRaycastHit>& hits) {
  hits.clear();
  canvases_.clear();
  engine_.ForEachObjectOfType<Canvas>([&](Canvas* c) {
    if (c->enabled() && c->isSeparate() && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
      canvases_.push_back(c);
    return true;
  });
  // Stable by insertion: a library stable sort takes a buffer from the heap, and there are few canvases.
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && InFront(canvases_[j], canvases_[j - 1]); --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  // Canvases are sorted ascending and graphics are in draw order, so walking both backwards lists
  // hits from front to back. Of two canvases with equal order, the one found later comes first.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas* canvas = *it;
    // Collecting doesn't fit the canvas to the screen, so the root is refreshed first to test
    // against current rectangles.
    canvas->rootCanvas()->Refresh();
    canvas->CollectGraphicsInto(entries_);
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
      Graphic* g = e->graphic;
      if (!g->raycastTarget || !e->groups.blocksRaycasts) continue;
      glm::vec2 local;
      if (g->rectTransform().ScreenPointToLocal(position, local) && g->IsRaycastHit(local)) hits.push_back({g, canvas});
    }
  }
}

GameObject* EventSystem::Raycast(glm::vec2 position) {
  RaycastAll(position, hits_);
  return hits_.empty() ? nullptr : &hits_.front().graphic->gameObject();
}

bool EventSystem::IsPointerOverUI(glm::vec2 position) { return Raycast(position) != nullptr; }

const PointerEventData* EventSystem::pointer(int pointerId) const {
  for (const auto& slot : pointers_)
    if (slot->live && slot->data.pointerId == pointerId) return &slot->data;
  return nullptr;
}

// Finds the pointer's slot, or takes a free one, or adds one. Slots are allocated singly, so a
// reference to the data stays valid when a handler causes another pointer to be added.
PointerEventData& EventSystem::PointerFor(int id, glm::vec2 position) {
  PointerSlot* found = nullptr;
  for (auto& slot : pointers_)
    if (slot->live && slot->data.pointerId == id) found = slot.get();
  const bool created = !found;
  if (created) {
    for (auto& slot : pointers_)
      if (!slot->live && !found) found = slot.get();
    if (!found) found = pointers_.emplace_back(std::make_unique<PointerSlot>()).get();
    // As new, but the hovered list keeps its storage.
    std::vector<Ref<GameObject>> hovered = std::move(found->data.hovered);
    hovered.clear();
    found->data = PointerEventData{};
    found->data.hovered = std::move(hovered);
    found->live = true;
  }
  PointerEventData& data = found->data;
  data.pointerId = id;
  // Has to be computed before the stored position is replaced. A new pointer has no earlier
  // position and gets zero.
  data.delta = created ? glm::vec2(0.0f) : position - data.position;
  data.position = position;
  return data;
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
  std::vector<GameObject*> ownNow;
  std::vector<Ref<GameObject>> ownBefore;
  // A handler called below may send another pointer event and come back here. The outer call is
  // still going through the shared lists, so a nested one uses its own.
  const bool nested = hovering_;
  std::vector<GameObject*>& now = nested ? ownNow : chain_;
  std::vector<Ref<GameObject>>& before = nested ? ownBefore : before_;
  hovering_ = true;
  Chain(over, now);
  before.swap(data.hovered);  // the lists trade storage, so neither allocates once warm
  data.pointerEnter = over;
  data.hovered.clear();
  for (GameObject* g : now) data.hovered.emplace_back(g);
  // Objects left behind are told before those newly entered. Moving from an icon to a label in the
  // same button sends exit to the icon and enter to the label; the button, in both chains, hears
  // nothing.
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
  before.clear();
  // Restores the outer value, so the shared lists are free again only when the outermost call
  // ends.
  hovering_ = nested;
}

void EventSystem::PointerDown(glm::vec2 position, int pointerId) {
  PointerEventData& data = PointerFor(pointerId, position);
  GameObject* hit = Raycast(position);
  // Comes before the press, so an object receives its enter call ahead of its down call.
  UpdateHover(data, hit);
  data.pressed = true;
  data.dragging = false;
  data.eligibleForClick = true;
  data.pressPosition = position;
  data.rawPointerPress = hit;

  // The press belongs to the object that handled the down call, or else to the nearest one that
  // takes clicks, or else to one that takes releases.
  GameObject* press = SendUp<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  if (!press) press = FindHandler<PointerClickHandler>(hit);
  if (!press) press = FindHandler<PointerUpHandler>(hit);
  data.pointerPress = press;
  data.pointerDrag = FindHandler<DragHandler>(hit);

  // Pressing where nothing can be selected yields null here, which clears the current selection.
  GameObject* selectable = FindHandler<SelectHandler>(hit);
  if (selectable != selected_.get()) SetSelected(selectable);
}

void EventSystem::PointerMove(glm::vec2 position, int pointerId) {
  PointerEventData& data = PointerFor(pointerId, position);
  UpdateHover(data, Raycast(position));
  GameObject* drag = data.pointerDrag.get();
  if (!data.pressed || !drag) return;
  // Distance is measured from the press position, not from the previous move, so a slow drag made
  // of small steps still reaches the threshold.
  if (!data.dragging && glm::length(position - data.pressPosition) >= dragThreshold) {
    data.dragging = true;
    Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    // Dragging something else than what was pressed cancels the press.
    if (GameObject* press = data.pointerPress.get(); press && press != drag) {
      SendUp<PointerUpHandler>(data.rawPointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      // Without a press, PointerUp sends neither a second up call nor a click.
      data.pointerPress = nullptr;
      data.eligibleForClick = false;
    }
  }
  // The target is read again because the begin handler may have destroyed it. The move that starts
  // a drag also delivers the first drag call.
  if (data.dragging && data.pointerDrag)
    Send<DragHandler>(data.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(glm::vec2 position, int pointerId) {
  PointerEventData& data = PointerFor(pointerId, position);
  GameObject* hit = Raycast(position);
  if (data.pressed && data.pointerPress) {
    SendUp<PointerUpHandler>(data.rawPointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the same nearest click handler above both the pressed and the released object.
    // Pressing a button's label and releasing on its icon therefore counts.
    GameObject* clickTarget = FindHandler<PointerClickHandler>(hit);
    if (data.eligibleForClick && clickTarget &&
        clickTarget == FindHandler<PointerClickHandler>(data.rawPointerPress.get()))
      Send<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging && data.pointerDrag)
    Send<EndDragHandler>(data.pointerDrag.get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
  // Cleared after the handlers ran, so up, click and end-drag handlers still see the state of the
  // press.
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
    for (auto& slot : pointers_)
      if (slot->live && slot->data.pointerId == pointerId) slot->live = false;
  }
}

void EventSystem::SetSelected(GameObject* object) {
  if (object == selected_.get()) return;
  GameObject* previous = selected_.get();
  // Set before the handlers run, so a handler that asks for or changes the selection works from
  // the new one.
  selected_ = object;
  Send<DeselectHandler>(previous, [](DeselectHandler& h) { h.OnDeselect(); });
  Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

void EventSystem::TextInput(const std::string& utf8) {
  // With nothing selected, Send gets null and the text is dropped.
  Send<TextInputHandler>(selected_.get(), [&](TextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::Backspace() {
  Send<TextInputHandler>(selected_.get(), [](TextInputHandler& h) { h.OnBackspace(); });
}

void EventSystem::Submit() {
  Send<TextInputHandler>(selected_.get(), [](TextInputHandler& h) { h.OnSubmit(); });
}

// Forgets pointers and selection without sending exit or deselect calls. The slots stay allocated,
// and PointerFor resets their data on the next use.
void EventSystem::OnSceneUnload(Engine&) {
  for (auto& slot : pointers_) {
    slot->live = false;
    slot->data.hovered.clear();
  }
  selected_ = nullptr;
}

}  // namespace engine::ui
