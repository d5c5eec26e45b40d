#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
struct CanvasEntry;
class Graphic;

struct UiRaycastHit {
  Graphic* graphic;
  Canvas* canvas;
};

// Routes pointers to the user interface. The window (or a test) calls PointerDown, PointerMove and
// PointerUp between frames; each call sends its events at once. Only screen canvases take pointers.
// Hits are tested front to back: canvases by sort order (equal orders: the later-made canvas in
// front), then graphics in reverse draw order; a graphic counts when it is a raycast target and no
// canvas group above it stops raycasts. Its alpha does not matter, so invisible areas take touches.
class EventSystem : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;

  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  // Screen pixels a pressed pointer moves before a drag starts.
  float dragThreshold = 10.0f;

  void PointerDown(glm::vec2 position, int pointerId = kMousePointerId);
  void PointerMove(glm::vec2 position, int pointerId = kMousePointerId);
  void PointerUp(glm::vec2 position, int pointerId = kMousePointerId);

  // Whether a raycast target of a screen canvas is under that point.
  bool IsPointerOverUI(glm::vec2 position);
  // Everything under the point, front first.
  std::vector<UiRaycastHit> RaycastAll(glm::vec2 position);
  // The same into the caller's list, reusing its storage.
  void RaycastAll(glm::vec2 position, std::vector<UiRaycastHit>& hits);
  // The topmost object under the point, or null.
  GameObject* Raycast(glm::vec2 position);

  GameObject* selected() const { return selected_.get(); }
  void SetSelected(GameObject* object);
  // Typed text for the selected element (an input field).
  void TextInput(const std::string& utf8);
  void Backspace();
  void Submit();

  // Null when that pointer is not known.
  const PointerEventData* pointer(int pointerId) const;

  void OnSceneUnload(Engine&) override;

 private:
  // A lifted finger's slot stays for the next finger, with its lists' storage: touches allocate nothing once warm.
  struct PointerSlot {
    bool live = false;
    PointerEventData data;
  };
  PointerEventData& PointerFor(int id, glm::vec2 position);
  void UpdateHover(PointerEventData& data, GameObject* over);

  Engine& engine_;
  std::vector<std::unique_ptr<PointerSlot>> pointers_;  // held by address: a handler may add one mid-event
  Ref<GameObject> selected_;
  // Kept between events. A handler that sends pointers again meanwhile gets lists of its own.
  std::vector<Canvas*> canvases_;
  std::vector<CanvasEntry> entries_;
  std::vector<UiRaycastHit> hits_;
  std::vector<GameObject*> chain_;
  std::vector<Ref<GameObject>> before_;
  bool hovering_ = false;
};

}  // namespace engine::ui
