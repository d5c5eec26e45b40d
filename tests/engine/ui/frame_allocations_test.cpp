// What a canvas allocates in a frame once its buffers are warm.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "tests/support/allocation_counter.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class FrameAllocations : public UiTest {};

TEST_F(FrameAllocations, ACounterTextChangingEveryFrameIsLaidOutAndDrawnWithoutAllocating) {
  // A wood counter under a fading group, next to a coloured label: laid out again every frame.
  auto& panel = Element("panel");
  panel.gameObject().AddComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
  auto& counter = Element("counter", &panel.gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 80})
                      .gameObject()
                      .AddComponent<engine::ui::Text>();
  counter.fontSize = 40;
  auto& label = Element("label", nullptr, {0.5f, 0.5f}, {0, 200}, {300, 200}).gameObject().AddComponent<engine::ui::Text>();
  label.resizeTextForBestFit = true;
  label.resizeTextMaxSize = 60;
  ASSERT_NE(counter.activeFont(), nullptr) << "DejaVu Sans must be installed (fonts-dejavu-core)";
  const char* values[] = {"Wood 1 250", "Wood 9 999", "Wood 1 2", "Wood 18 340"};
  engine::ui::DrawList frameList;
  auto frame = [&](int i) {
    counter.text = values[i % 4];
    label.text = i % 2 ? "<color=#FFD700FF>x2</color> reward" : "<color=red>x3</color> reward, wrapped";
    canvas->BuildDrawListInto(frameList);
    return frameList.batches.size();
  };
  for (int i = 0; i < 4; ++i) ASSERT_GT(frame(i), 0u);  // every glyph seen once, every buffer at size
  test::AllocationCount allocations;
  for (int i = 0; i < 20; ++i) frame(i);
  EXPECT_EQ(allocations.count(), 0);
  EXPECT_EQ(counter.layout().glyphs.size(), 9u);  // "Wood 18 340" without its spaces
  EXPECT_EQ(label.layout().glyphs.size(), 8u);    // "x2 reward" without the markup and the space
}

TEST_F(FrameAllocations, ALatinOrCyrillicCharacterShownForTheFirstTimeCostsNoAllocation) {
  auto& counter = Element("counter", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 80}).gameObject().AddComponent<engine::ui::Text>();
  counter.fontSize = 40;
  ASSERT_NE(counter.activeFont(), nullptr) << "DejaVu Sans must be installed (fonts-dejavu-core)";
  engine::ui::DrawList frameList;
  counter.text.reserve(64);  // the test's own strings stay out of the count
  counter.text = "Wood 12 2500";  // the draw list's buffers grow to this text's size
  canvas->BuildDrawListInto(frameList);
  test::AllocationCount allocations;
  for (const char* text : {"Лес 98 764", "Ёжик 3 Юля", "Qxzjvkwé ÿ"}) {  // no longer, all characters new
    counter.text = text;
    canvas->BuildDrawListInto(frameList);
  }
  EXPECT_EQ(allocations.count(), 0);
}

// Counts what reaches it, as a button and a joystick's area would.
class Counter : public engine::Component,
                public engine::ui::PointerDownHandler,
                public engine::ui::PointerUpHandler,
                public engine::ui::PointerClickHandler,
                public engine::ui::PointerEnterHandler,
                public engine::ui::PointerExitHandler,
                public engine::ui::DragHandler {
 public:
  void OnPointerDown(const engine::ui::PointerEventData&) override { ++events; }
  void OnPointerUp(const engine::ui::PointerEventData&) override { ++events; }
  void OnPointerClick(const engine::ui::PointerEventData&) override { ++events; }
  void OnPointerEnter(const engine::ui::PointerEventData&) override { ++events; }
  void OnPointerExit(const engine::ui::PointerEventData&) override { ++events; }
  void OnDrag(const engine::ui::PointerEventData&) override { ++events; }
  int events = 0;
};

TEST_F(FrameAllocations, TapsAndDragsOfTheMouseAndOfFingersAllocateNothingOnceWarm) {
  auto& events = engine.AddSystem<engine::ui::EventSystem>(engine);
  auto& area = ImageAt("area", {0, 0}, {600, 600});
  auto& knob = ImageAt("knob", {100, 100}, {100, 100}, &area.gameObject());
  auto& areaCounter = area.gameObject().AddComponent<Counter>();
  auto& knobCounter = knob.gameObject().AddComponent<Counter>();
  ImageAt("over", {800, 800}, {100, 100});  // a second canvas child, passed over
  auto gesture = [&](int pointer) {
    events.PointerDown({150, 150}, pointer);
    for (int i = 1; i <= 4; ++i) events.PointerMove({150.0f + 60.0f * i, 150.0f}, pointer);  // off the knob
    events.PointerUp({390, 150}, pointer);
    if (pointer == engine::ui::EventSystem::kMousePointerId) events.PointerMove({850, 850}, pointer);  // and on
  };
  gesture(engine::ui::EventSystem::kMousePointerId);
  gesture(0);
  const int before = areaCounter.events + knobCounter.events;
  test::AllocationCount allocations;
  gesture(engine::ui::EventSystem::kMousePointerId);
  for (int finger = 1; finger < 4; ++finger) gesture(finger);  // each a finger never seen
  EXPECT_EQ(allocations.count(), 0);
  EXPECT_GT(areaCounter.events + knobCounter.events - before, 4 * 8) << "the gestures reached their handlers";
}

// A control's actions run over a copy, so one may clear or add them (the game's buttons do); the
// copy of a few is kept on the stack, and more than a few still all run.
TEST_F(FrameAllocations, AnEventOfAFewActionsRunsThemWithoutAllocatingAndOneMayClearThem) {
  engine::ui::UiEvent<int> event;
  std::vector<int> heard;
  heard.reserve(64);
  event.AddListener([&heard](int v) { heard.push_back(v); });
  event.AddListener([&event, &heard](int) {
    event.RemoveAllListeners();
    event.AddListener([&heard](int v) { heard.push_back(100 + v); });
  });
  event.AddListener([&heard](int v) { heard.push_back(-v); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{1, -1, 102}));

  for (int i = 0; i < 3; ++i) event.AddListener([&heard, i](int) { heard.push_back(i); });
  heard.clear();
  const test::AllocationCount allocations;
  event.Invoke(3);
  EXPECT_EQ(allocations.count(), 0);
  event.AddListener([&heard](int) { heard.push_back(9); });
  event.Invoke(4);
  EXPECT_EQ(heard, (std::vector<int>{103, 0, 1, 2, 104, 0, 1, 2, 9}));
}

}  // namespace
}  // namespace uitest
