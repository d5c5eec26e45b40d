// Every screen of the game at a phone's, a tall phone's (also one with a notch) and a tablet's size,
// in both languages: no two pieces on screen overlap unless one holds the other, nothing leaves the
// safe area, no text spills out of its box, and on the menu nothing covers the character. Another
// screen is one more row of kScreens.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/settings.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/offline_earnings_window.h"
#include "game/flow/game_manager.h"
#include "game/remote/feedback_sender.h"
#include "game/run/gate.h"
#include "game/run/hittable_base.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "game/ui/orientation_setter.h"
#include "game/ui/pause_menu.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

using engine::ui::Rect;

struct ScreenSize {
  const char* name;
  int width, height;
  int cutOut = 0, bar = 0;  // pixels of the top and the bottom outside the safe area
};
const ScreenSize kSizes[] = {{"phone", 540, 960},
                             {"tall_phone", 1080, 2400},
                             {"tablet", 1536, 2048},
                             {"tall_phone_with_a_notch", 1080, 2400, 130, 70}};

// Pieces that are drawn as one picture: their own parts lie over each other on purpose (a gauge
// with its needle, a counter whose icon pops as the number changes).
const char* const kDrawnAsOne[] = {"RewardBar", "WoodBox", "MoneyBox"};

struct Piece {
  engine::GameObject* object;
  Rect rect;
  std::string path;
  int layer;  // a window dims what lies under it: pieces of different layers never meet
};

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMax() <= outer.yMax() + slack;
}

float Overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

// Overlapping by more than a pixel each way: touching edges do not count.
bool Meet(const Rect& a, const Rect& b) {
  return Overlap(a.x, a.xMax(), b.x, b.xMax()) > 1.0f && Overlap(a.y, a.yMax(), b.y, b.yMax()) > 1.0f;
}

bool IsAncestor(const engine::GameObject& maybe, const engine::GameObject& of) {
  for (const engine::Transform* t = of.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &maybe) return true;
  return false;
}

const engine::GameObject* DrawnAsOne(const engine::GameObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent())
    for (const char* name : kDrawnAsOne)
      if (t->gameObject().name() == name) return &t->gameObject();
  return nullptr;
}

std::string PathOf(const engine::GameObject& o) {
  std::string path = o.name();
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << " .. " << r.xMax() << ", " << r.yMax() << "]";
  return s.str();
}

class ScreenLayout;
struct ScreenCase {
  const char* name;
  // Brings the screen up from the freshly loaded menu; false when it could not get there.
  std::function<bool(ScreenLayout&)> show;
  bool landscape = false;  // the device is held sideways
  // The scene is the picture: nothing covers the character, the title no gate or target.
  bool showsTheTrack = false;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.name; }

class ScreenLayout : public scenetest::GameSceneTest,
                     public testing::WithParamInterface<std::tuple<ScreenCase, ScreenSize, const char*>> {
 public:
  GameUIManager& ui() { return *GameUIManager::Instance; }
  bool Until(const std::function<bool()>& done, int frames) { return runner.RunUntil(done, frames); }

  bool ToRun() {
    GameManager::Instance->PlayButton();
    runner.RunSeconds(2.0);
    return true;
  }
  bool ToIsland() {
    ToRun();
    InventoryManager::Instance->AddWood(10000);  // enough for any island bridge
    const glm::vec3 finish = Level::Instance->GetFinishTransform()->transform().position();
    const glm::vec3 at = Player::Self->transform().position();
    Player::Self->transform().SetPosition({at.x, at.y, finish.z - 1.0f});
    if (!Until([&] { return ui().nextLevelButton && ui().nextLevelButton->gameObject().activeInHierarchy(); }, 3000))
      return false;
    runner.RunSeconds(1.0);
    return true;
  }
  bool ToWin() {
    if (!ToIsland()) return false;
    ui().nextLevelButton->ClickButton();
    if (!Until([&] { return Shown(ui().gameWinWindow); }, 1200)) return false;
    runner.RunSeconds(5.0);  // the title, the biome picture and the reward bar have come in
    return true;
  }
  bool ToGameOver() {
    ToRun();
    Player::Self->movement->StopAndDefeat();
    GameManager::Instance->GameOver(0.25f);
    runner.RunSeconds(2.0);
    return Shown(ui().gameOverWindow);
  }

 protected:
  // Where an object stands on the screen: the bounds of its meshes as the camera shows them.
  Rect OnScreen(const engine::GameObject& object) {
    const engine::render::Camera* camera = engine::render::Camera::main(e);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto* renderer : object.GetComponentsInChildren<engine::render::MeshRenderer>()) {
      if (!renderer->mesh()) continue;
      const glm::mat4 toWorld = renderer->transform().localToWorldMatrix();
      for (const auto& v : renderer->mesh()->vertices()) {
        const glm::vec3 p = camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(v.position, 1)));
        if (p.z <= 0) continue;  // behind the camera
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
      }
    }
    return Rect::MinMax(lo, hi);
  }

  void SetScreen(const ScreenSize& size, bool sideways) {
    e.screen.SetSize(sideways ? size.height : size.width, sideways ? size.width : size.height);
    // Held sideways, the cut-out and the bar are at the left and the right.
    float& start = sideways ? e.screen.safeX : e.screen.safeY;
    float& length = sideways ? e.screen.safeWidth : e.screen.safeHeight;
    start = static_cast<float>(size.bar);
    length -= static_cast<float>(size.cutOut + size.bar);
  }

  void SetUp() override {
    const auto& [screen, size, language] = GetParam();
    SetScreen(size, false);
    if (std::string(language) == "Russian") e.app.systemLanguage = engine::SystemLanguage::Russian;
    // With an endpoint the settings hold the feedback button and its form.
    e.GetSystem<engine::platform::Settings>()->SetString(FeedbackSender::FORM_LINK_SETTING, "http://127.0.0.1:1/f");
    e.LoadScene(GAME_SCENE);
    runner.RunSeconds(0.5);
    ASSERT_TRUE(GameUIManager::Instance);
  }

  Rect Safe() const { return engine::ui::SafeArea(e.screen); }
  // A full-screen panel is the ground the others stand on; its colour may run to the screen's edges.
  bool Ground(const Piece& p) const { return Inside(Safe(), p.rect, 1.0f); }

  // The scene is the picture: no piece covers the character, the title no gate or target.
  void ExpectTheTrackShows(const std::vector<Piece>& pieces) {
    ASSERT_TRUE(Player::Self && engine::render::Camera::main(e));
    const Rect character = OnScreen(Player::Self->gameObject());
    ASSERT_GT(character.width, 0);
    std::vector<Rect> track;
    for (Gate* gate : e.FindObjectsOfType<Gate>()) track.push_back(OnScreen(gate->gameObject()));
    for (HittableBase* target : e.FindObjectsOfType<HittableBase>()) track.push_back(OnScreen(target->gameObject()));
    ASSERT_FALSE(track.empty());
    for (const Piece& p : pieces) {
      if (Ground(p)) continue;
      EXPECT_FALSE(Meet(p.rect, character))
          << p.path << " " << Describe(p.rect) << " covers the character " << Describe(character);
      if (p.path.find("/TitleShadow") == std::string::npos) continue;
      for (const Rect& thing : track)
        EXPECT_FALSE(thing.width > 0 && Meet(p.rect, thing))
            << p.path << " " << Describe(p.rect) << " covers a gate or target at " << Describe(thing);
    }
  }

  // Inside its box, and a long word keeps a margin from the edges of the panel or button under it.
  static void ExpectFits(const Piece& p, engine::ui::Text& text) {
    const Rect box = engine::ui::RectOf(*p.object).rect();
    const auto& laid = text.layout();
    EXPECT_LE(laid.width, box.width + 1.0f) << p.path << " \"" << text.text << "\" spills sideways";
    EXPECT_LE(laid.height, box.height + 1.0f) << p.path << " \"" << text.text << "\" spills out of its box";
    engine::GameObject* holder = p.object->parent();
    if (holder && holder->GetComponent<engine::ui::Image>()) {
      EXPECT_LE(laid.width, 0.9f * engine::ui::RectOf(*holder).rect().width)
          << p.path << " \"" << text.text << "\" leaves no margin in " << holder->name();
    }
  }

  // What the player sees of the screen canvas, in draw order: a graphic that shows (not clear,
  // not faded out, a text with something to say, on the screen), and nothing an opaque
  // full-screen panel covers. A full-screen panel that dims starts a layer.
  std::vector<Piece> VisiblePieces() {
    std::vector<Piece> pieces;
    int layer = 0;
    const Rect whole{0, 0, float(e.screen.width), float(e.screen.height)};
    for (engine::ui::Canvas* canvas : e.FindObjectsOfType<engine::ui::Canvas>()) {
      if (!canvas->isRootCanvas() || canvas->effectiveRenderMode() != engine::ui::RenderMode::ScreenSpaceOverlay)
        continue;
      canvas->Refresh();
      for (const engine::ui::CanvasEntry& entry : canvas->CollectGraphics()) {
        engine::ui::Graphic& g = *entry.graphic;
        const float alpha = entry.groups.alpha * g.color.a;
        auto* text = dynamic_cast<engine::ui::Text*>(&g);
        if (alpha < 0.02f || (text && text->text.empty())) continue;
        const Rect r = engine::ui::RectOf(g.gameObject()).screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        if (Overlap(r.x, r.xMax(), whole.x, whole.xMax()) <= 0 || Overlap(r.y, r.yMax(), whole.y, whole.yMax()) <= 0)
          continue;  // slid off the screen
        const bool fullScreen = Inside(Safe(), r, 1.0f);
        if (alpha > 0.99f && fullScreen) pieces.clear();  // covers everything before it
        if (alpha > 0.5f && fullScreen) ++layer;
        pieces.push_back({&g.gameObject(), r, PathOf(g.gameObject()), layer});
      }
    }
    return pieces;
  }
};

TEST_P(ScreenLayout, PiecesNeitherOverlapNorLeaveTheSafeArea) {
  const auto& [screen, size, language] = GetParam();
  if (screen.landscape) SetScreen(size, true);
  ASSERT_TRUE(screen.show(*this)) << screen.name << " did not come up";
  runner.RunFrames(2);
  const std::vector<Piece> pieces = VisiblePieces();
  ASSERT_FALSE(pieces.empty());
  if (screen.showsTheTrack) ExpectTheTrackShows(pieces);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& a = pieces[i];
    if (auto* text = dynamic_cast<engine::ui::Text*>(a.object->GetComponent<engine::ui::Graphic>()))
      ExpectFits(a, *text);
    if (Ground(a)) continue;
    EXPECT_TRUE(Inside(a.rect, Safe(), 1.0f))
        << a.path << " " << Describe(a.rect) << " leaves the safe area " << Describe(Safe());
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const Piece& b = pieces[j];
      if (Ground(b) || a.layer != b.layer || IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object))
        continue;
      if (DrawnAsOne(*a.object) && DrawnAsOne(*a.object) == DrawnAsOne(*b.object)) continue;
      EXPECT_FALSE(Meet(a.rect, b.rect)) << a.path << " " << Describe(a.rect) << " overlaps " << b.path << " "
                                         << Describe(b.rect);
    }
  }
}

const ScreenCase kScreens[] = {
    {"loading",
     [](ScreenLayout& s) {
       s.ui().StartLoading();
       return true;
     }},
    {"main_menu", [](ScreenLayout& s) { return Shown(s.ui().mainMenuWindow); }, false, true},
    {"run", [](ScreenLayout& s) { return s.ToRun(); }},
    {"game_over", [](ScreenLayout& s) { return s.ToGameOver(); }},
    {"island", [](ScreenLayout& s) { return s.ToIsland(); }},
    {"win", [](ScreenLayout& s) { return s.ToWin(); }},
    {"offline",
     [](ScreenLayout& s) {
       s.ui().ShowOfflineMessage();
       return true;
     }},
    {"offline_earnings",
     [](ScreenLayout& s) {
       s.ui().ShowOfflineEarnings(1234567);  // a long amount
       return Shown(engine::Ref<engine::GameObject>(&s.ui().offlineEarningsWindow->gameObject()));
     }},
    {"turn_device",
     [](ScreenLayout& s) {
       s.runner.RunFrames(1);
       for (OrientationSetter* setter : s.e.FindObjectsOfType<OrientationSetter>())
         if (Shown(setter->turnDeviceWindow)) return true;
       return false;
     },
     true},
    {"pause",
     [](ScreenLayout& s) {
       s.ToRun();
       PauseMenu::Instance->PauseButton();
       return PauseMenu::Holds();
     }},
    {"restart_question",
     [](ScreenLayout& s) {
       s.ToRun();
       PauseMenu::Instance->PauseButton();
       PauseMenu::Instance->AskRestart();
       return PauseMenu::Holds();
     }},
    {"settings",
     [](ScreenLayout&) {
       PauseMenu::Instance->OpenSettings();
       return true;
     }},
    {"feedback",
     [](ScreenLayout& s) {
       PauseMenu::Instance->OpenSettings();
       PauseMenu::Instance->OpenFeedback();
       s.runner.RunSeconds(0.5);
       return true;
     }},
    {"stand_in_break",
     [](ScreenLayout& s) {
       AdsManager::Instance->ShowRewardedAd([] {});
       s.runner.RunSeconds(1.0);
       return AdsManager::IsShowingAd;
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLayout,
                         testing::Combine(testing::ValuesIn(kScreens), testing::ValuesIn(kSizes),
                                          testing::Values("English", "Russian")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
                                  std::get<2>(info.param);
                         });

}  // namespace
