/*
 * Checks which element a pointer event reaches and in what order events arrive. Recorders on the
 * elements write into one journal, and tests compare the whole journal, so an extra, missing or
 * misplaced event fails them. Positions go in through the event system's pointer calls, which find
 * the element under the point and then notify its handlers. Further tests cover drag data,
 * separate fingers, destroyed elements and buttons. Calls without a pointer id act as the mouse,
 * which stays over its element after a release, while a lifted finger leaves it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

using engine::ui::EventSystem;
using engine::ui::Image;
using engine::ui::PointerEventData;

namespace {

// Writes every pointer event it gets into a shared journal as "name.Event".
class Recorder : public engine::Component,
                 public engine::ui::PointerDownHandler,
                 public engine::ui::PointerUpHandler,
                 public engine::ui::PointerClickHandler,
                 public engine::ui::PointerEnterHandler,
                 public engine::ui::PointerExitHandler,
                 public engine::ui::BeginDragHandler,
                 public engine::ui::DragHandler,
                 public engine::ui::EndDragHandler {
 public:
  // The journal belongs to the fixture and is not owned here. It outlives a destroyed recorder, so
  // its entries can still be read.
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  void OnPointerDown(const PointerEventData& d) override { Note("Down", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("Up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("Click", d); }
  void OnPointerEnter(const PointerEventData& d) override { Note("Enter", d); }
  void OnPointerExit(const PointerEventData& d) override { Note("Exit", d); }
  void OnBeginDrag(const PointerEventData& d) override { Note("BeginDrag", d); }
  void OnDrag(const PointerEventData& d) override { Note("Drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Note("EndDrag", d); }
  PointerEventData last;

 private:
  void Note(const char* what, const PointerEventData& d) {
    journal_->push_back(gameObject().name() + "." + what);
    // A copy, so the data stays readable after the event is over. The next event of any kind
    // overwrites it.
    last = d;
  }
  std::vector<std::string>* journal_;
};

// Screen 1080 × 1920 at scale 1: canvas units are pixels from the lower-left corner.
class Pointers : public uitest::UiTest {
 protected:
  Pointers() : events(engine.AddSystem<EventSystem>(engine)) {}

  // Adds a recorder to the image, so its events show in the journal. An image made with ImageAt
  // alone is hit in the same way but records nothing.
  Image& Target(const std::string& name, glm::vec2 pos, glm::vec2 size, engine::GameObject* parent = nullptr) {
    Image& image = ImageAt(name, pos, size, parent);
    image.gameObject().AddComponent<Recorder>(&journal);
    return image;
  }
  void Tap(glm::vec2 p) {
    events.PointerDown(p);
    events.PointerUp(p);
  }

  EventSystem& events;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(Pointers, APressGoesToTheTopmostElementAndAClickNeedsTheReleaseOnIt) {
  Target("back", {0, 0}, {300, 300});
  Target("front", {100, 100}, {300, 300});  // later sibling: drawn over back
  // (150, 150) lies in both squares; the later sibling wins and back hears nothing.
  events.PointerDown({150, 150}, 0);
  events.PointerUp({150, 150}, 0);
  EXPECT_EQ(journal, (Journal{"front.Enter", "front.Down", "front.Up", "front.Click", "front.Exit"}));

  journal.clear();
  events.PointerDown({50, 50}, 0);  // only back is there
  // The release goes to the element that took the press. Front gets no enter either, because a
  // release by itself does not move the pointer onto it.
  events.PointerUp({350, 350}, 0);  // released over front: back gets its up, nobody a click
  EXPECT_EQ(journal, (Journal{"back.Enter", "back.Down", "back.Up", "back.Exit"}));
}

TEST_F(Pointers, ChildrenAreOverParentsAndEventsBubbleUpToTheNearestHandler) {
  Image& panel = Target("panel", {0, 0}, {400, 400});
  // A label without handlers of its own: its hit goes to the panel.
  ImageAt("label", {10, 10}, {100, 100}, &panel.gameObject());
  events.PointerDown({20, 20});
  // The pointer remembers the label it actually hit, while the journal shows the panel, the
  // nearest ancestor with handlers.
  EXPECT_EQ(events.pointer(EventSystem::kMousePointerId)->pointerEnter.get()->name(), "label");
  EXPECT_EQ(journal, (Journal{"panel.Enter", "panel.Down"}));
}

TEST_F(Pointers, RaycastTargetOffAndGroupsThatDoNotBlockLetPointersThrough) {
  Target("back", {0, 0}, {300, 300});
  Image& glass = Target("glass", {0, 0}, {300, 300});
  glass.raycastTarget = false;
  auto& holder = Element("holder");
  // The group's setting covers its children, so the ghost is passed over although it comes last
  // and would otherwise be in front.
  holder.gameObject().AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
  Target("ghost", {0, 0}, {300, 300}, &holder.gameObject());
  Tap({10, 10});
  // No exit follows the click: the mouse is still over back. The exit appears in the next part,
  // when glass takes over.
  EXPECT_EQ(journal, (Journal{"back.Enter", "back.Down", "back.Up", "back.Click"}));
  // Transparent images still take pointers: alpha is not a raycast filter.
  glass.raycastTarget = true;
  glass.color.a = 0;
  journal.clear();
  events.PointerDown({10, 10});
  EXPECT_EQ(journal, (Journal{"back.Exit", "glass.Enter", "glass.Down"}));
}

TEST_F(Pointers, HigherSortOrderCanvasesAreInFrontWhateverTheirAge) {
  auto& overlay = engine.CreateObject("overlay");
  overlay.AddComponent<engine::ui::Canvas>().sortingOrder = 10;
  auto& lower = engine.CreateObject("lower");
  // Created last yet ordered lowest, so going by age would put it in front and fail the test.
  lower.AddComponent<engine::ui::Canvas>().sortingOrder = -1;
  Target("onOverlay", {0, 0}, {100, 100}, &overlay);
  Target("onMain", {0, 0}, {100, 100});
  Target("onLower", {0, 0}, {100, 100}, &lower);
  EXPECT_EQ(events.Raycast({50, 50})->name(), "onOverlay");
  // Switching off the front canvas uncovers the next at the same point; this is repeated until
  // nothing is left to hit.
  overlay.SetActive(false);
  EXPECT_EQ(events.Raycast({50, 50})->name(), "onMain");
  canvasObject->SetActive(false);
  EXPECT_EQ(events.Raycast({50, 50})->name(), "onLower");
  lower.SetActive(false);
  EXPECT_FALSE(events.IsPointerOverUI({50, 50}));
}

TEST_F(Pointers, MovingTheMouseSendsEnterAndExitAsItCrossesElements) {
  Image& card = Target("card", {0, 0}, {200, 200});
  Target("icon", {50, 50}, {50, 50}, &card.gameObject());
  events.PointerMove({10, 10});
  // The icon is a child of the card, so entering it sends the card no exit.
  events.PointerMove({60, 60});    // into the icon, still inside the card
  // The card was never left, so it gets no second enter.
  events.PointerMove({150, 150});  // out of the icon
  events.PointerMove({500, 500});  // out of everything
  EXPECT_EQ(journal, (Journal{"card.Enter", "icon.Enter", "icon.Exit", "card.Exit"}));
  EXPECT_TRUE(events.IsPointerOverUI({10, 10}));
  EXPECT_FALSE(events.IsPointerOverUI({500, 500}));
}

TEST_F(Pointers, DragsStartPastTheThresholdAndCarryPositionsAndDeltas) {
  Target("knob", {0, 0}, {200, 200});
  events.PointerDown({100, 100}, 3);
  // A move of 4 pixels: neither a begin nor a drag is sent.
  events.PointerMove({104, 100}, 3);  // under the 10 pixel threshold
  EXPECT_EQ(journal, (Journal{"knob.Enter", "knob.Down"}));
  // 30 pixels from the press, past the threshold. This one move sends both BeginDrag and Drag; the
  // next sends Drag alone.
  events.PointerMove({130, 100}, 3);
  events.PointerMove({150, 120}, 3);
  auto* knob = canvasObject->FindChild("knob")->GetComponent<Recorder>();
  // The delta counts from the previous move, (150, 120) - (130, 100) = (20, 20), while the press
  // position stays at the start. Both are read before the release, which would overwrite the
  // record.
  EXPECT_EQ(knob->last.delta, glm::vec2(20, 20));
  EXPECT_EQ(knob->last.pressPosition, glm::vec2(100, 100));
  EXPECT_EQ(knob->last.pointerId, 3);
  // The release is still over the knob, so a click comes even after a drag, between the up and the
  // end of the drag.
  events.PointerUp({150, 120}, 3);
  EXPECT_EQ(journal, (Journal{"knob.Enter", "knob.Down", "knob.BeginDrag", "knob.Drag", "knob.Drag", "knob.Up",
                              "knob.Click", "knob.EndDrag", "knob.Exit"}));
}

TEST_F(Pointers, ALiftedFingerIsForgottenAndTheNextStartsAfresh) {
  Target("pad", {0, 0}, {200, 200});
  events.PointerDown({100, 100}, 3);
  // Leaves a drag under way with a delta, so anything carried over to the next finger would show.
  events.PointerMove({150, 150}, 3);
  events.PointerUp({150, 150}, 3);
  EXPECT_EQ(events.pointer(3), nullptr);
  journal.clear();
  events.PointerDown({20, 20}, 4);  // takes over the lifted finger's place
  ASSERT_NE(events.pointer(4), nullptr);
  EXPECT_EQ(events.pointer(4)->delta, glm::vec2(0, 0));
  EXPECT_FALSE(events.pointer(4)->dragging);
  EXPECT_EQ(events.pointer(4)->pressPosition, glm::vec2(20, 20));
  EXPECT_EQ(journal, (Journal{"pad.Enter", "pad.Down"}));
  // The second finger's press and release must leave the first one's position alone and drop only
  // its own entry.
  events.PointerDown({60, 60}, 5);  // two fingers at once keep apart
  events.PointerUp({60, 60}, 5);
  EXPECT_EQ(events.pointer(4)->position, glm::vec2(20, 20));
  EXPECT_EQ(events.pointer(5), nullptr);
}

TEST_F(Pointers, DestroyedElementsReadAsGoneToTheEventSystem) {
  Image& target = Target("target", {0, 0}, {100, 100});
  events.PointerDown({50, 50});
  engine::Destroy(&target.gameObject());
  // The step carries out the destruction before the release comes. The target reference must not
  // be used from here on.
  engine.Step(1.0f / 60);
  events.PointerUp({50, 50});  // nothing left to tell; must not touch freed memory
  // Neither an up nor a click is recorded: the release finds the pressed element gone.
  EXPECT_EQ(journal, (Journal{"target.Enter", "target.Down"}));
}

TEST_F(Pointers, ButtonsRunTheirActionsOnlyWhenInteractable) {
  Image& image = ImageAt("button", {0, 0}, {100, 100});
  auto& button = image.gameObject().AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  button.interactable = true;
  // The group sits on the canvas, above the button, so the button must heed its ancestors as well
  // as its own flag.
  auto& group = canvasObject->AddComponent<engine::ui::CanvasGroup>();
  group.interactable = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  group.interactable = true;
  // With both flags on again the next tap counts, which shows that the blocked taps left nothing
  // behind.
  Tap({50, 50});
  EXPECT_EQ(clicks, 2);
}
