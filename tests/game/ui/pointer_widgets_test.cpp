/*
 * Sends pointer events to one panel and checks which of its five widgets answer, and in what
 * order. Each widget adds its word to a shared journal that is not cleared during a test, so every
 * expected list repeats the whole gesture so far. The last test adds a listener that throws and
 * checks that later events still arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/core/singleton.h"
#include "game/ui/drag_actions.h"
#include "game/ui/pointer_exit_actions.h"
#include "game/ui/pointer_enter_actions.h"
#include "game/ui/pointer_down_actions.h"
#include "game/ui/pointer_up_actions.h"
#include "tests/game/ui/widget_scene.h"

namespace widgettest {
namespace {

using Journal = std::vector<std::string>;

// One panel at (100..300, 100..300) that carries all five widgets, each noting its event.
class PointerWidgetsTest : public WidgetScene {
 protected:
  PointerWidgetsTest() {
    panel = &Element("Panel", {100, 100}, {200, 200});
    // The returned listener keeps the pointer and not a copy of the word, so note needs strings
    // that outlive the panel, such as the literals below.
    auto note = [this](const char* what) { return [this, what] { journal.push_back(what); }; };
    panel->AddComponent<PointerDownActions>().onPressEvent.AddListener(note("press"));
    panel->AddComponent<PointerUpActions>().onReleaseEvent.AddListener(note("release"));
    panel->AddComponent<DragActions>().onDragEvent.AddListener(note("drag"));
    panel->AddComponent<PointerEnterActions>().onEnterEvent.AddListener(note("enter"));
    panel->AddComponent<PointerExitActions>().onExitEvent.AddListener(note("exit"));
  }
  engine::GameObject* panel = nullptr;
  Journal journal;
};

TEST_F(PointerWidgetsTest, EachWidgetForwardsItsOwnPointerEvent) {
  events.PointerMove({50, 50});  // outside
  EXPECT_TRUE(journal.empty());
  events.PointerMove({150, 150});
  EXPECT_EQ(journal, (Journal{"enter"}));
  events.PointerDown({150, 150});
  EXPECT_EQ(journal, (Journal{"enter", "press"}));
  events.PointerMove({152, 150});  // under the drag threshold: no drag yet
  // The moves to 170, 190 and 210 give one drag each. The first one past the threshold already
  // counts, and the small move to 152 adds nothing.
  events.PointerMove({170, 150});
  events.PointerMove({190, 150});
  events.PointerMove({210, 150});
  EXPECT_EQ(journal, (Journal{"enter", "press", "drag", "drag", "drag"}));
  events.PointerUp({210, 150});
  events.PointerMove({400, 400});
  EXPECT_EQ(journal, (Journal{"enter", "press", "drag", "drag", "drag", "release", "exit"}));
}

TEST_F(PointerWidgetsTest, AReleaseOutsideStillGoesToThePressedElement) {
  // No move comes before this press, so the "enter" in the journal is caused by the press itself.
  // In the same way the release outside brings the "exit" without a further move.
  events.PointerDown({150, 150});
  events.PointerUp({500, 500});
  EXPECT_EQ(journal, (Journal{"enter", "press", "release", "exit"}));
}

TEST_F(PointerWidgetsTest, AFailingActionIsLoggedAndTheNextEventsStillArrive) {
  engine::LogCapture log;
  // This listener is added after the one that notes "press", so the word is already in the journal
  // when the exception is thrown.
  panel->GetComponent<PointerDownActions>()->onPressEvent.AddListener(
      [] { throw MissingReference("Bridge.Pay: woodUI is missing"); });
  events.PointerDown({150, 150});
  events.PointerUp({150, 150});
  EXPECT_EQ(journal, (Journal{"enter", "press", "release"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "OrviPressButton.OnPointerDown of Panel"));
}

}  // namespace
}  // namespace widgettest
