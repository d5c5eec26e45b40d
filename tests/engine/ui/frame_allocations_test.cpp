// What a canvas allocates in a frame once its buffers are warm.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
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

}  // namespace
}  // namespace uitest
