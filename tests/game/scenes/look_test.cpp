// The screen's pictures come from the content folder and every model of a scene stands the right
// way out; the thrown axe leaves the hand when the controller fires the shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_widgets.h"
#include "game/look/model_file.h"
#include "game/look/sprite_content.h"
#include "game/run/gate.h"
#include "game/run/gate_recipe.h"
#include "game/scenes/model_backdrop.h"
#include "game/scenes/model_character.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

using scenetest::GameSceneTest;

namespace {

// Faults of a drawn mesh's faces: normals not of unit length, triangles without area, and, for a
// closed model, faces turned inward: those make the enclosed volume (by the divergence theorem,
// the sum over faces of centroid · normal × area / 3) come out below its true value, or negative.
struct FaceCheck {
  // Both counters count triangles, not vertices; volume is a signed sum over the whole mesh.
  int badNormals = 0, flat = 0;
  float volume = 0.0f;
};
// Walks the indices in threes and takes the normal of a triangle's first corner for the whole
// face. For a unit cube around the origin each of the 12 triangles has area 0.5 and centroid ·
// normal 0.5, which adds 0.5 × 0.5 / 3 = 1/12, so the sum is 1; with all normals turned inward it
// is -1.
FaceCheck CheckFaces(const engine::render::Mesh& mesh) {
  FaceCheck out;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    const glm::vec3 n = v[idx[t]].normal;
    const float area = 0.5f * glm::length(glm::cross(b - a, c - a));
    // The squared length is compared, which saves the root: 1.001 squared length is a length of
    // about 1.0005.
    if (std::abs(glm::dot(n, n) - 1.0f) > 1e-3f) ++out.badNormals;
    if (area < 1e-7f) ++out.flat;
    out.volume += glm::dot((a + b + c) / 3.0f, n) * area / 3.0f;
  }
  return out;
}

}  // namespace

TEST_F(GameSceneTest, EveryPictureTheScreenNamesIsInTheContentFolderAndIsUsed) {
  engine::LogCapture log;
  e.LoadScene(GAME_SCENE);
  ASSERT_TRUE(GameUIManager::Instance);
  auto& shelf = SpriteShelf::Of(e);
  std::set<engine::render::TextureId> textures;
  std::vector<engine::ui::Rect> rects;
  for (const char* path : sprite_content::ALL) {
    const auto sprite = shelf.Get(path);
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_GT(sprite->size().x, 0) << path;
    EXPECT_NE(sprite->texture, 0u) << path;
    textures.insert(sprite->texture);
    // Each picture is compared with those before it, so every pair is tested once. The comparisons
    // are strict: pictures at 0..64 and 64..128 may share the edge. Rectangles can only be
    // compared like this within one texture, which the check after the loop confirms.
    for (const engine::ui::Rect& other : rects)
      EXPECT_FALSE(sprite->rect.xMax() > other.x && other.xMax() > sprite->rect.x && sprite->rect.yMax() > other.y &&
                   other.yMax() > sprite->rect.y)
          << path << " shares its pixels with another picture";
    rects.push_back(sprite->rect);
  }
  EXPECT_EQ(textures.size(), 1u) << "the pictures share one atlas";
  EXPECT_FALSE(log.Contains("Sprite \"")) << "no picture was missing or damaged";

  const GameUIManager& ui = *GameUIManager::Instance;
  for (const auto& sprite :
       {ui.moneySprite, ui.woodSprite, ui.adSprite, ui.desertSprite, ui.snowSprite, ui.forestSprite})
    EXPECT_NE(sprite, nullptr);
  // The sound button shows its pictures, not a plain square.
  SFXUI* sound = AudioManager::Instance->SFXUI.get();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->onSprite, nullptr);
  ASSERT_NE(sound->offSprite, nullptr);
  EXPECT_NE(sound->onSprite, sound->offSprite);
  EXPECT_EQ(sound->GetComponent<engine::ui::Image>()->sprite, sound->onSprite) << "first launch: sound on";
}

TEST_F(GameSceneTest, EveryMeshOfTheBuiltSceneHasSoundFaces) {
  e.LoadScene(GAME_SCENE);
  // A scene builds only its biome's backdrop; the other biomes' are checked beside it.
  for (BiomeType biome : {BiomeType::Hills, BiomeType::Desert, BiomeType::Snow, BiomeType::Forest})
    BuildBackdrop(e.activeScene(), biome);
  // Renderers may share a mesh; the set lets each one be checked, and reported, once.
  std::set<const engine::render::Mesh*> seen;
  e.ForEachObjectOfType<engine::render::MeshRenderer>(
      [&](engine::render::MeshRenderer* r) {
        const auto& mesh = r->mesh();
        // Returning true goes on to the next renderer, so a missing or already checked mesh does
        // not end the walk.
        if (!mesh || !seen.insert(mesh.get()).second) return true;
        EXPECT_GT(mesh->triangleCount(), 0) << mesh->name();
        const FaceCheck check = CheckFaces(*mesh);
        EXPECT_EQ(check.badNormals, 0) << mesh->name();
        EXPECT_EQ(check.flat, 0) << mesh->name();
        EXPECT_GT(check.volume, 0.0f) << mesh->name() << " on " << r->gameObject().name() << " is inside out";
        return true;
      },
      true);
  // Without this count a scene with no meshes at all would pass, as the checks above run per mesh.
  EXPECT_GT(seen.size(), 20u) << "the scene is made of its models, not of a few stand-ins";
}

TEST_F(GameSceneTest, AGateThatHelpsIsGreenAndOneThatHarmsIsRed) {
  e.LoadScene(GAME_SCENE);
  // The colour follows the effect and not the operation alone: Subtract is red for FireRate, yet
  // green for TripleShot.
  struct Case {
    GateType type;
    OperationType operation;
    bool green;
  } cases[] = {{GateType::Wood, OperationType::Add, true},
               {GateType::Damage, OperationType::Divide, false},
               {GateType::FireRate, OperationType::Subtract, false},
               {GateType::TripleShot, OperationType::Subtract, true}};
  // Kept in the order of cases, since the loop below pairs the two by index.
  std::vector<engine::GameObject*> gates;
  for (const Case& c : cases) {
    auto& object = e.CreateObject("Gate");
    BuildGate(object, c.type, c.operation, 5);
    gates.push_back(&object);
  }
  runner.RunFrames(1);
  for (std::size_t i = 0; i < gates.size(); ++i) {
    const glm::vec4 plate = gates[i]->FindChild("Canvas/Plate")->GetComponent<engine::ui::Image>()->color;
    const glm::vec4 sheet =
        gates[i]->FindChild("Frame/Sheet")->GetComponent<engine::render::MeshRenderer>()->sharedMaterial()->color;
    // Only the balance of green and red is compared, so the shades can change freely, but the
    // plate and the sheet must agree.
    for (const glm::vec4& c : {plate, sheet}) EXPECT_EQ(c.g > c.r, cases[i].green) << "gate " << i;
  }
}

// A gate's plate, its icon and its number draw in one call that binds only the sprites' atlas and
// the glyph page.
TEST_F(GameSceneTest, AGatesPlateIconAndNumberDrawInOneCallOfTwoTextures) {
  e.LoadScene(GAME_SCENE);
  auto& object = e.CreateObject("Gate");
  Gate& gate = BuildGate(object, GateType::Wood, OperationType::Add, 5);
  runner.RunFrames(2);
  // The cast is to a reference, so another renderer would throw here instead of giving null.
  auto& renderer = dynamic_cast<engine::render::NullRenderer&>(e.GetSystem<engine::render::RenderSystem>()->renderer());
  const auto plate = object.FindChild("Canvas/Plate")->GetComponent<engine::ui::Image>()->sprite;
  ASSERT_TRUE(plate && gate.iconSpr->sprite && gate.iconSpr->gameObject().activeInHierarchy());
  // A gate without a number or a visible icon would make the count of draw calls meaningless, so
  // both are required first.
  ASSERT_FALSE(gate.GateAmountText->text.empty());
  const engine::render::TextureId page = gate.GateAmountText->mainTexture().atlas->TextureFor(renderer);
  // Three entries but two different ids when the plate and the icon come from the same atlas, as
  // the set merges them.
  const std::set<engine::render::TextureId> wanted = {plate->texture, gate.iconSpr->sprite->texture, page};
  int calls = 0;
  for (const auto& batch : renderer.lastFrame()) {
    std::set<engine::render::TextureId> bound;
    for (const auto& run : batch.runs) bound.insert(run.texture);
    // The gate's call is recognised by the atlas it binds. Screen pictures use that atlas too, so
    // calls that do not draw in the world are left out.
    if (!bound.count(plate->texture) || batch.kind != engine::render::NullRenderer::Batch::Kind::World) continue;
    ++calls;
    EXPECT_TRUE(std::includes(bound.begin(), bound.end(), wanted.begin(), wanted.end()));
    // Id 0 is not counted as a texture; the pictures' own ids are never 0, which the first test of
    // the scene checks.
    bound.erase(0);
    EXPECT_EQ(bound.size(), 2u) << "more than the atlas and the glyph page";
  }
  // Were the number drawn apart from the plate, its call would fail the check above or the plate's
  // call would lack the glyph page.
  EXPECT_EQ(calls, 1);
}

TEST(CharacterThrow, TheArmIsSwingingForwardThroughTheFrontWhenTheControllerFiresTheShot) {
  const auto controller = engine::anim::AnimatorController::Load(engine::Resources(), "Animations/Player");
  ASSERT_NE(controller, nullptr);
  // Stays -1 when there is no Throw state or no Shoot event, and the comparison with RELEASE then
  // fails.
  float shoot = -1.0f;
  for (const auto& state : controller->states())
    if (state.name == "Throw")
      for (const auto& event : state.events)
        if (event.function == "Shoot") shoot = event.seconds / state.length;
  // Both sides are fractions of the throw: an event at 0.3 s in a state of 0.6 s would give 0.5.
  // Moving the event or changing the state's length therefore means changing RELEASE as well.
  EXPECT_FLOAT_EQ(shoot, CharacterPose::RELEASE) << "the axe would fly from a hand that is elsewhere";

  const float atRelease = CharacterPose::ThrowSwing(CharacterPose::RELEASE);
  EXPECT_LT(atRelease, -70.0f) << "raised in front";
  EXPECT_GT(atRelease, -160.0f) << "past the top of the swing";
  // The angle grows as the arm comes down, so slightly later in the cycle it must be greater than
  // at the release.
  EXPECT_GT(CharacterPose::ThrowSwing(CharacterPose::RELEASE + 0.02f), atRelease) << "still coming down";
  // The cycle loops without a jump.
  EXPECT_NEAR(CharacterPose::ThrowSwing(0.0f), CharacterPose::ThrowSwing(0.9999f), 0.5f);
}

TEST_F(GameSceneTest, TheCharacterIsPosedThroughTheModelFilesJointsAndARetryReadsNoModelFileAgain) {
  e.LoadScene(GAME_SCENE);
  CharacterPose* pose = nullptr;
  // The callback returns false once it has a pose, which ends the search at the first one found.
  e.ForEachObjectOfType<CharacterPose>([&](CharacterPose* p) { return !(pose = p); }, true);
  ASSERT_NE(pose, nullptr);
  for (const auto& [joint, name] : {std::pair{pose->armL, "ArmL"},
                                    {pose->armR, "ArmR"},
                                    {pose->legL, "LegL"},
                                    {pose->legR, "LegR"},
                                    {pose->head, "Head"}}) {
    ASSERT_TRUE(joint) << name;
    EXPECT_EQ(joint->name(), name);
  }
  EXPECT_TRUE(pose->armR->FindChild("Hand")->FindChild("Axe")) << "the axe hangs in the right hand";
  // A copy, not a reference, so it still holds the old rotation after the frames have run.
  const glm::quat before = pose->armL->transform().localRotation();
  runner.RunFrames(40);
  EXPECT_NE(pose->armL->transform().localRotation(), before) << "the arm the file placed is the one that moves";

  // The counter is read after the first load and only the difference matters, so files read by
  // earlier tests in the same process do no harm.
  const int read = look::ModelFilesRead();
  e.LoadScene(GAME_SCENE);
  runner.RunFrames(2);
  EXPECT_EQ(look::ModelFilesRead(), read);
}
