#include "game/scenes/hint_layout.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/input/free_player_movement.h"
#include "game/look/palette.h"
#include "game/look/sprite_content.h"
#include "game/run/player_movement.h"
#include "game/scenes/screen_layout.h"
#include "game/ui/first_run_hints.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/hint_hand.h"
#include "game/ui/spend_wood_guide.h"

namespace {

constexpr glm::vec4 kBacking{0.05f, 0.08f, 0.12f, 0.72f};
constexpr glm::vec2 kHandSize{160, 200};
constexpr float kPadHalf = 1.2f;  // half the side of a sign's pad, in metres

// A piece anchored to the bottom middle of the safe area, so it keeps its place over the track on
// short and tall screens alike.
engine::GameObject& Bottom(engine::GameObject& canvas, const char* name, float y) {
  auto& rt = engine::ui::CreateUiObject(canvas, name);
  rt.SetAnchors({0.5f, 0}, {0.5f, 0});
  rt.SetAnchoredPosition({0, y});
  return rt.gameObject();
}

// A translated line on a dark plate that keeps it readable over a busy scene.
void Line(TranslationManager& t, engine::GameObject& parent, TranslationKey key, int size, float y, glm::vec2 box) {
  auto& plate = engine::ui::CreateUiObject(parent, "Plate");
  plate.SetSizeDelta(box + glm::vec2(70, 20));
  plate.SetAnchoredPosition({0, y});
  auto& face = plate.gameObject().AddComponent<engine::ui::Image>();
  face.sprite = SpriteShelf::Of(parent.engine()).Get(sprite_content::PANEL);
  face.color = kBacking;
  face.raycastTarget = false;
  Translated(t, plate.gameObject(), "Text", key, size, {0, 0}, box);
}

HintHand& Hand(engine::GameObject& parent, glm::vec2 from, glm::vec2 to) {
  auto& rt = engine::ui::CreateUiObject(parent, "Hand");
  rt.SetSizeDelta(kHandSize);
  rt.SetAnchoredPosition(from);
  auto& image = rt.gameObject().AddComponent<engine::ui::Image>();
  image.sprite = SpriteShelf::Of(parent.engine()).Get(sprite_content::HAND);
  image.raycastTarget = false;
  auto& hand = rt.gameObject().AddComponent<HintHand>();
  hand.from = from;
  hand.to = to;
  return hand;
}

// A bright frame laid round a pad, a little larger than it, just over the ground.
engine::GameObject& SignMark(engine::Scene& scene) {
  auto& mark = scene.CreateObject("SignMark");
  const auto material = palette::Of("SignMark", {1.0f, 0.86f, 0.18f, 1});
  constexpr float kOut = kPadHalf + 0.25f, kBar = 0.22f;
  const struct {
    glm::vec3 at, size;
  } bars[] = {{{0, 0.1f, kOut}, {2 * kOut + kBar, 0.12f, kBar}},
              {{0, 0.1f, -kOut}, {2 * kOut + kBar, 0.12f, kBar}},
              {{kOut, 0.1f, 0}, {kBar, 0.12f, 2 * kOut - kBar}},
              {{-kOut, 0.1f, 0}, {kBar, 0.12f, 2 * kOut - kBar}}};
  for (const auto& b : bars) {
    auto& bar = mark.CreateChild("Bar");
    bar.transform().SetLocalPosition(b.at);
    bar.transform().SetLocalScale(b.size);
    auto& r = bar.AddComponent<engine::render::MeshRenderer>();
    r.SetMesh(engine::render::meshes::Cube());
    r.SetSharedMaterial(material);
  }
  mark.SetActive(false);
  return mark;
}

}  // namespace

void BuildHints(engine::Scene& scene, engine::GameObject& canvas, GameUIManager& ui, TranslationManager& t,
                FreePlayerMovement& walker) {
  auto& hints = engine::ui::CreateUiObject(canvas, "Hints");
  hints.SetAnchors({0, 0}, {1, 1});
  hints.SetSizeDelta({0, 0});

  // Over the track, clear of the counters above and the character's lane below.
  auto& steer = Bottom(hints.gameObject(), "SteerHint", 520);
  Hand(steer, {-260, 170}, {260, 170});
  Line(t, steer, TranslationKey::SteerHintKey, 64, -40, {900, 170});
  steer.SetActive(false);

  // Above the next-level button and its note; the hand leans toward the sign to walk to.
  auto& walk = Bottom(hints.gameObject(), "WalkHint", 560);
  auto& walkHand = Hand(walk, {0, 170}, {0, 170});
  Line(t, walk, TranslationKey::WalkHintKey, 64, -40, {900, 170});
  walk.SetActive(false);

  auto& note = Bottom(hints.gameObject(), "SpendWoodNote", 300);
  Line(t, note, TranslationKey::SpendWoodKey, 52, 0, {900, 140});
  note.SetActive(false);

  auto& first = hints.gameObject().AddComponent<FirstRunHints>();
  first.run = walker.GetComponent<PlayerMovement>();
  first.walk = &walker;
  first.steerHint = &steer;
  first.walkHint = &walk;
  first.walkHand = &walkHand;

  auto& guide = hints.gameObject().AddComponent<SpendWoodGuide>();
  guide.nextLevel = ui.nextLevelButton;
  guide.note = &note;
  guide.mark = &SignMark(scene);
  guide.character = &walker.gameObject();
}
