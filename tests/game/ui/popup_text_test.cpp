/*
 * Checks two pools of short-lived texts, one on the screen and one in the world. Each pool keeps
 * its free texts in a static queue: a request takes the front one, fills it in and shows it, and
 * the event at the end of its animation puts it back at the rear. A request that finds the queue
 * empty is dropped. Screen texts stay active while they wait and rest in their Hidden state,
 * whereas world texts are switched off.
 */
#include "game/ui/popup_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/singleton.h"
#include "game/ui/popup_text_spawner.h"
#include "game/ui/world_popup_text.h"
#include "game/ui/world_popup_text_manager.h"
#include "tests/game/ui/widget_scene.h"

namespace widgettest {
namespace {

// The screen pop-up: waits hidden, plays half a second on "Spawn", calls back at its end.
constexpr const char* kScreenPopUp = R"({
  "parameters": [{"name": "Spawn", "type": "trigger"}],
  "states": [
    {"name": "Hidden", "length": 1, "loop": true, "transitions": [{"to": "Pop", "conditions": [{"parameter": "Spawn"}]}]},
    {"name": "Pop", "length": 0.5, "events": [{"function": "AnimationEnd", "normalizedTime": 1}],
     "transitions": [{"to": "Hidden", "exitTime": 1}]}
  ]
})";
// The world pop-up plays from its start whenever it is shown.
constexpr const char* kWorldPopUp = R"({
  "states": [{"name": "Rise", "length": 0.5, "events": [{"function": "ResetMeEvent", "normalizedTime": 1}]}]
})";
// Half a second of frames at 60 fps, and a frame to spare.
constexpr int kAnimationFrames = 31;
// The colour a text is expected to get when the request names none.
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};

class ScreenPopUpTest : public WidgetScene {
 protected:
  // The queue is static and could still hold texts of an earlier test, so it is reset before
  // anything is built. The three items and the spawner's parent have to be in place before the
  // step, because that is when the pool is filled.
  ScreenPopUpTest() {
    PopupTextSpawner::ResetForTests();
    auto& holder = Element("PopUps", {0, 0}, {1080, 1920});
    for (const char* name : {"A", "B", "C"}) {
      auto& object = Element(name, {0, 0}, {200, 60}, &holder);
      auto& item = object.AddComponent<PopUpText>();
      item.text = &object.AddComponent<engine::ui::Text>();
      item.animator = &object.AddComponent<engine::anim::Animator>(Controller(kScreenPopUp));
      items.push_back(&item);
    }
    auto& spawner = engine.CreateObject("Spawner").AddComponent<PopupTextSpawner>();
    spawner.parent = &holder;
    runner.Step();  // its start fills the pool
  }
  // Which items show `text`, by name.
  std::string Showing(const std::string& text) const {
    // Goes through the items in creation order and not in queue order. One match gives a single
    // letter and no match gives an empty string.
    std::string out;
    for (PopUpText* item : items)
      if (item->text->text == text) out += item->gameObject().name();
    return out;
  }
  std::vector<PopUpText*> items;
};

TEST_F(ScreenPopUpTest, ARequestPlacesFillsColoursAndStartsTheOldestFreeText) {
  ASSERT_EQ(PopupTextSpawner::texts.size(), 3u);
  PopupTextSpawner::SpawnText("-25", {300, 700}, kRed);
  PopUpText& a = *items[0];
  EXPECT_EQ(a.transform().position(), glm::vec3(300, 700, 0));
  EXPECT_EQ(a.text->text, "-25");
  EXPECT_EQ(a.text->color, kRed);
  EXPECT_TRUE(a.animator->IsTriggerSet("Spawn"));
  runner.Step();
  EXPECT_EQ(a.animator->currentStateName(), "Pop");

  PopupTextSpawner::SpawnText("+3", {10, 20});
  EXPECT_EQ(items[1]->text->text, "+3");
  EXPECT_EQ(items[1]->text->color, kWhite);
  // C has not been requested yet and is active all the same, since a waiting screen text is hidden
  // by its animation state.
  for (PopUpText* item : items) EXPECT_TRUE(item->gameObject().activeSelf());
}

TEST_F(ScreenPopUpTest, AFourthRequestWithThreeShowingIsDroppedAndAReturnedTextIsReused) {
  PopupTextSpawner::SpawnText("1", {0, 0});
  PopupTextSpawner::SpawnText("2", {0, 0});
  PopupTextSpawner::SpawnText("3", {0, 0});
  PopupTextSpawner::SpawnText("4", {0, 0});
  // Each search yields one letter, so "ABC" means that request 1 went to A, 2 to B and 3 to C.
  EXPECT_EQ(Showing("1") + Showing("2") + Showing("3"), "ABC");
  EXPECT_EQ(Showing("4"), "");
  EXPECT_TRUE(PopupTextSpawner::texts.empty());

  runner.RunFrames(kAnimationFrames);  // all three end and come back
  EXPECT_EQ(PopupTextSpawner::texts.size(), 3u);
  PopupTextSpawner::SpawnText("5", {0, 0});
  EXPECT_EQ(Showing("5"), "A");
  EXPECT_EQ(Showing("4"), "");  // nothing was kept for later
}

TEST_F(ScreenPopUpTest, TheTextFreeLongestGoesFirst) {
  PopupTextSpawner::SpawnText("x", {0, 0});  // A
  runner.RunFrames(10);
  PopupTextSpawner::SpawnText("y", {0, 0});  // B
  // A has now run for 41 frames and B for 31, both beyond the 30 frames of the animation. A ended
  // ten frames earlier, so the queue reads C, A, B.
  runner.RunFrames(kAnimationFrames);        // A, then B, come back behind C
  PopupTextSpawner::SpawnText("first", {0, 0});
  PopupTextSpawner::SpawnText("second", {0, 0});
  PopupTextSpawner::SpawnText("third", {0, 0});
  EXPECT_EQ(Showing("first") + Showing("second") + Showing("third"), "CAB");
}

class WorldPopUpTest : public WidgetScene {
 protected:
  // The tests expect a full pool as soon as this constructor ends, with no frame run. The whole
  // tree, including the switching off of "Stored", is therefore built inside the one Instantiate
  // call. A and B sit a level deeper than C, so the pool has to look below the direct children of
  // the root.
  WorldPopUpTest() {
    WorldPopUpTextManager::ResetForTests();
    engine.Instantiate([&] {
      auto& root = engine.CreateObject("WorldPopUps");
      manager = &root.AddComponent<WorldPopUpTextManager>();
      auto& group = root.CreateChild("Group");
      Item(group, "A");
      Item(group, "B");
      Item(root, "Stored").SetActive(false);  // switched off in the scene: never pooled
      Item(root, "C");
      return 0;
    });
  }
  // Every item is recorded, also the one that is never pooled, so that Named can find it. The
  // object is returned to let the caller switch it off.
  engine::GameObject& Item(engine::GameObject& parent, const char* name) {
    auto& object = parent.CreateChild(name);
    auto& item = object.AddComponent<WorldPopUpText>();
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.renderMode = engine::ui::RenderMode::WorldSpace;
    item.txt = &object.AddComponent<engine::ui::Text>();
    object.AddComponent<engine::anim::Animator>(Controller(kWorldPopUp));
    items.push_back(&item);
    return object;
  }
  // An unknown name throws, so a misspelt one fails the test at once.
  WorldPopUpText& Named(const std::string& name) const {
    for (WorldPopUpText* item : items)
      if (item->gameObject().name() == name) return *item;
    throw std::out_of_range(name);
  }
  // Lists the queue from front to back: "CAB" means that C is handed out next. A reference whose
  // object is gone shows as "?".
  std::string Pooled() const {
    std::string out;
    for (const auto& ref : WorldPopUpTextManager::texts) out += ref ? ref->gameObject().name() : "?";
    return out;
  }
  engine::Transform& At(glm::vec3 p) {
    auto& anchor = engine.CreateObject("Anchor");
    anchor.transform().SetPosition(p);
    return anchor.transform();
  }

  WorldPopUpTextManager* manager = nullptr;
  std::vector<WorldPopUpText*> items;
};

TEST_F(WorldPopUpTest, TheActiveTextsArePooledHiddenInHierarchyOrder) {
  EXPECT_EQ(Pooled(), "ABC");
  for (const char* name : {"A", "B", "C", "Stored"}) EXPECT_FALSE(Named(name).gameObject().activeSelf()) << name;
}

TEST_F(WorldPopUpTest, ARequestShowsTheOldestFreeTextAtTheObjectsWorldPosition) {
  auto& parent = At({1, 2, 3});
  auto& anchor = At({0, 0, 0});
  anchor.SetParent(&parent);
  // Set after the parent, so it counts from there: (1, 2, 3) plus (0, 1, 0) gives the expected (1,
  // 3, 3). Using the local position by mistake would place the text at (0, 1, 0).
  anchor.SetLocalPosition({0, 1, 0});
  WorldPopUpTextManager::SpawnPopUp(&anchor, "+10", kRed);
  WorldPopUpText& a = Named("A");
  EXPECT_TRUE(a.gameObject().activeSelf());
  EXPECT_EQ(a.transform().position(), glm::vec3(1, 3, 3));
  EXPECT_EQ(a.txt->text, "+10");
  EXPECT_EQ(a.txt->color, kRed);
  WorldPopUpTextManager::SpawnPopUp(&anchor, "+1");
  EXPECT_EQ(Named("B").txt->color, kWhite);
  EXPECT_EQ(Pooled(), "C");
}

TEST_F(WorldPopUpTest, AFourthRequestIsDroppedAndEachTextComesBackAtItsAnimationsEnd) {
  auto& at = At({0, 0, 0});
  for (const char* t : {"1", "2", "3", "4"}) WorldPopUpTextManager::SpawnPopUp(&at, t);
  // Had the fourth request taken a text that was still showing, "4" would have replaced one of
  // these three.
  EXPECT_EQ(Named("A").txt->text + Named("B").txt->text + Named("C").txt->text, "123");
  EXPECT_EQ(Pooled(), "");

  runner.RunFrames(kAnimationFrames);
  EXPECT_EQ(Pooled(), "ABC");
  for (const char* name : {"A", "B", "C"}) EXPECT_FALSE(Named(name).gameObject().activeSelf()) << name;

  // A reused text plays again from its start, so it comes back again.
  WorldPopUpTextManager::SpawnPopUp(&at, "again");
  EXPECT_EQ(Named("A").txt->text, "again");
  // Integer division gives 15 frames, half of the animation, so the text must still be showing.
  // The 31 frames that follow take it past the end, and A returns behind B and C.
  runner.RunFrames(kAnimationFrames / 2);
  EXPECT_TRUE(Named("A").gameObject().activeSelf());
  runner.RunFrames(kAnimationFrames);
  EXPECT_EQ(Pooled(), "BCA");
}

TEST_F(WorldPopUpTest, TheTextFreeLongestGoesFirst) {
  auto& at = At({0, 0, 0});
  WorldPopUpTextManager::SpawnPopUp(&at, "x");  // A
  runner.RunFrames(10);
  WorldPopUpTextManager::SpawnPopUp(&at, "y");  // B
  runner.RunFrames(kAnimationFrames);
  EXPECT_EQ(Pooled(), "CAB");
}

TEST_F(WorldPopUpTest, ARequestWithoutAnObjectLosesNoText) {
  // The check has to come before a text leaves the queue. If A were taken first, it would never be
  // shown, no animation would bring it back, and the pool would read "BC".
  EXPECT_THROW(WorldPopUpTextManager::SpawnPopUp(nullptr, "lost?"), MissingReference);
  EXPECT_EQ(Pooled(), "ABC");
}

TEST_F(WorldPopUpTest, TheQueueIsEmptiedWhenTheManagerGoes) {
  engine::Destroy(&manager->gameObject());
  runner.Step();
  // References to the destroyed texts must not stay in the static queue, where a later request
  // would pick them up. With the queue empty, a request is dropped just as when all texts are
  // showing.
  EXPECT_TRUE(WorldPopUpTextManager::texts.empty());
  WorldPopUpTextManager::SpawnPopUp(&At({0, 0, 0}), "ignored");  // dropped, not a crash
}

}  // namespace
}  // namespace widgettest
