// A canvas makes again only the triangles of graphics that changed, and what it keeps draws the same
// as a canvas made again from nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::ui::DrawList;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::Text;

// Compares batch by batch, in order. The ASSERT checks on the counts come before the indexing that
// relies on them, and a failed one leaves only this helper, not the test that called it. Positions
// and colours may differ by rounding; texture coordinates must be equal.
void ExpectSameTriangles(const DrawList& got, const DrawList& want, const std::string& what) {
  ASSERT_EQ(got.batches.size(), want.batches.size()) << what;
  for (std::size_t b = 0; b < got.batches.size(); ++b) {
    EXPECT_EQ(got.batches[b].texture, want.batches[b].texture) << what << ", batch " << b;
    const auto& g = got.batches[b].vertices;
    const auto& w = want.batches[b].vertices;
    ASSERT_EQ(g.size(), w.size()) << what << ", batch " << b;
    for (std::size_t i = 0; i < g.size(); ++i) {
      EXPECT_NEAR(glm::distance(g[i].position, w[i].position), 0.0f, 1e-3f) << what << ", vertex " << i;
      EXPECT_EQ(g[i].uv, w[i].uv) << what << ", vertex " << i;
      EXPECT_NEAR(glm::distance(g[i].color, w[i].color), 0.0f, 1e-6f) << what << ", vertex " << i;
    }
  }
}

// A panel with a group holding a stretched title and a centred icon; a counter and a badge beside it.
struct Panel : UiScene {
  Panel() {
    panel = &Element("panel", nullptr, {0.5f, 0.5f}, {0, 300}, {600, 400});
    // The group reaches the title and the icon, which are children of the panel. The counter and
    // the badge lie outside it, so a change of its alpha must leave them alone.
    group = &panel->gameObject().AddComponent<engine::ui::CanvasGroup>();
    auto& titleRect = Element("title", &panel->gameObject());
    titleRect.SetAnchors({0, 0}, {1, 1});
    titleRect.SetSizeDelta({0, 0});
    title = &titleRect.gameObject().AddComponent<Text>();
    title->text = "Level seven";
    title->fontSize = 40;
    icon = &Element("icon", &panel->gameObject(), {0.5f, 0.5f}, {200, 0}).gameObject().AddComponent<Image>();
    icon->sprite = engine::ui::Sprite::Whole(1, 8, 8);
    counter = &Element("counter", nullptr, {0.5f, 0.5f}, {0, -200}, {400, 80}).gameObject().AddComponent<Text>();
    counter->text = "1 250";
    // The same size as the title, so that both texts draw from one atlas; the atlas test below
    // depends on this.
    counter->fontSize = 40;
    badge = &ImageAt("badge", {10, 10}, {64, 64});
    badge->sprite = engine::ui::Sprite::Whole(2, 8, 8);
    named = {{"title", title}, {"icon", icon}, {"counter", counter}, {"badge", badge}};
  }

  // Names of the graphics made again since the last call.
  std::set<std::string> Rebuilt() {
    // Compares each graphic's build count with the one noted at the last call. A name not met
    // before starts at 0, so the first call after a build reports every graphic built so far. Call
    // it once and drop the result to set a starting point.
    std::set<std::string> out;
    for (auto& [name, g] : named) {
      if (g->meshBuildCount() != seen[name]) out.insert(name);
      seen[name] = g->meshBuildCount();
    }
    return out;
  }

  // Every graphic made again: a screen of another size and back again.
  DrawList FullyRebuilt() {
    SetScreen(540, 960);
    // The build in between makes the half-size geometry take effect. Without it the screen would
    // be back at its old size before the canvas had drawn anything at the other one.
    canvas->BuildDrawList();
    SetScreen(1080, 1920);
    return canvas->BuildDrawList();
  }

  engine::ui::RectTransform* panel;
  engine::ui::CanvasGroup* group;
  Text* title;
  Image* icon;
  Text* counter;
  Image* badge;
  // Graphics missing from this list, such as those a test adds later, are not reported by
  // Rebuilt().
  std::vector<std::pair<std::string, Graphic*>> named;
  std::map<std::string, std::uint32_t> seen;
};

class RetainedGeometry : public ::testing::Test, public Panel {};

// One edit to a new panel and the work it may cause. Both flags default to false, so a row that
// leaves them out demands that the canvas neither walks its hierarchy nor joins its batches again.
struct Change {
  const char* name;
  std::function<void(Panel&)> apply;
  // Exactly these graphics, no more and no fewer. Something merely hidden or disabled is not made
  // again and so is not listed.
  std::set<std::string> rebuilt;
  bool collects = false;    // the canvas walks its hierarchy anew
  bool assembles = false;   // the batches are put together again
};

TEST_F(RetainedGeometry, OnlyWhatChangedIsMadeAgainAndTheResultMatchesAFullRebuild) {
  ASSERT_NE(title->activeFont(), nullptr) << "DejaVu Sans must be installed (fonts-dejavu-core)";
  const std::vector<Change> changes = {
      {"nothing", [](Panel&) {}, {}},
      {"a text, same length", [](Panel& t) { t.counter->text = "9 876"; }, {"counter"}},
      {"a text, longer", [](Panel& t) { t.counter->text = "12 345 678"; }, {"counter"}, false, true},
      {"an earlier text shorter, a later one longer",
       [](Panel& t) {
         // The title drops from 10 visible glyphs to 3 and the counter grows from 4 to 8. At 6
         // vertices a glyph, that is 42 fewer and 24 more, so the vertices of both change in
         // number within the same build.
         t.title->text = "Lv 7";
         t.counter->text = "12 345 678";
       },
       {"title", "counter"}, false, true},
      {"a colour", [](Panel& t) { t.badge->color = {1, 0, 0, 1}; }, {"badge"}},
      {"a group's alpha", [](Panel& t) { t.group->alpha = 0.5f; }, {"title", "icon"}},
      {"a group faded out", [](Panel& t) { t.group->alpha = 0.0f; }, {}, false, true},
      {"a sprite", [](Panel& t) { t.icon->sprite = engine::ui::Sprite::Whole(2, 8, 8); }, {"icon"}, false,
       true},
      {"a parent resized: the stretched child follows, the centred one stays",
       [](Panel& t) { t.panel->SetSizeDelta({700, 300}); }, {"title"}},
      {"a parent moved", [](Panel& t) { t.panel->SetAnchoredPosition({40, 300}); }, {"title", "icon"}},
      {"an element scaled", [](Panel& t) { t.icon->transform().SetLocalScale({1.2f, 1.2f, 1}); },
       {"icon"}},
      {"a graphic disabled", [](Panel& t) { t.counter->SetEnabled(false); }, {}, false, true},
      {"an object hidden", [](Panel& t) { t.badge->gameObject().SetActive(false); }, {}, true, true},
      {"a stretched element moved under a wider parent in the same place",
       [](Panel& t) {
         // Only the width differs from the panel: 900 instead of 600. The stretched title must be
         // made again for it even though its own anchors and size delta are unchanged.
         auto& wide = t.Element("wide", nullptr, {0.5f, 0.5f}, {0, 300}, {900, 400});
         wide.transform().SetAsFirstSibling();  // the title keeps its place in the drawing order
         t.title->transform().SetParent(&wide.transform(), false);
       },
       {"title"}, true, true},
      {"a graphic added", [](Panel& t) { t.ImageAt("new", {0, 0}, {10, 10}); }, {}, true, true},
      // Texts are rastered at the new scale, from another atlas.
      {"a screen resized", [](Panel& t) { t.SetScreen(540, 960); }, {"title", "icon", "counter", "badge"}, false,
       true},
  };
  for (const Change& c : changes) {
    // A new panel for each row, so the changes do not build on one another.
    Panel t;
    t.canvas->BuildDrawList();
    // Drops the counts of the first build, so that the next call reports only what the change
    // caused.
    t.Rebuilt();
    const engine::ui::GeometryCounts before = t.canvas->geometryCounts();
    c.apply(t);
    // A copy, since FullyRebuilt() builds the same canvas again before the two are compared.
    const DrawList kept = t.canvas->BuildDrawList();
    EXPECT_EQ(t.Rebuilt(), c.rebuilt) << c.name;
    EXPECT_EQ(t.canvas->geometryCounts().collections - before.collections, c.collects ? 1u : 0u) << c.name;
    EXPECT_EQ(t.canvas->geometryCounts().assemblies - before.assemblies, c.assembles ? 1u : 0u) << c.name;
    // The resized row is left out because FullyRebuilt() ends at 1080 × 1920, while its kept list
    // was built for 540 × 960. The row is found by its name, so renaming it means changing this
    // line too.
    if (std::string(c.name) != "a screen resized") ExpectSameTriangles(kept, t.FullyRebuilt(), c.name);
  }
}

TEST_F(RetainedGeometry, HiddenPartsComeBackMadeOnlyThemselvesAndAStillFrameAfterwardsMakesNothing) {
  canvas->BuildDrawList();
  const std::size_t all = canvas->BuildDrawList().vertexCount();
  Rebuilt();
  badge->gameObject().SetActive(false);
  counter->SetEnabled(false);
  // The badge is one quad of 6 vertices and the counter has 6 for each glyph. With "1 250" showing
  // 4 glyphs, 30 vertices go.
  EXPECT_EQ(canvas->BuildDrawList().vertexCount(), all - 6 - counter->layout().glyphs.size() * 6);
  badge->gameObject().SetActive(true);
  counter->SetEnabled(true);
  EXPECT_EQ(canvas->BuildDrawList().vertexCount(), all);
  EXPECT_EQ(Rebuilt(), (std::set<std::string>{"badge", "counter"}));
  // Taken after the parts are back, so the next build is measured as a frame in which nothing
  // changed.
  const engine::ui::GeometryCounts before = canvas->geometryCounts();
  canvas->BuildDrawList();
  EXPECT_EQ(Rebuilt(), std::set<std::string>{});
  EXPECT_EQ(canvas->geometryCounts().collections, before.collections);
  EXPECT_EQ(canvas->geometryCounts().assemblies, before.assemblies);
}

// Texture coordinates are fractions of the atlas size, so when the atlas grows, texts laid out
// earlier point at the wrong places until they are made again.
TEST_F(RetainedGeometry, ANewGlyphAtlasSizeRemakesTheTextsDrawnFromIt) {
  canvas->BuildDrawList();
  Rebuilt();
  const int sizeBefore = counter->layout().atlas->sizeRevision();
  // Symbols not made with the atlas, at the size of both texts, until the atlas has to grow.
  auto& big = Element("big", nullptr, {0.5f, 0.5f}, {0, 0}, {1000, 1000}).gameObject().AddComponent<Text>();
  big.fontSize = counter->fontSize;
  for (char32_t c = 0x2190; c < 0x2800 && counter->layout().atlas->sizeRevision() == sizeBefore; ++c) {
    engine::ui::AppendUtf8(big.text, c);
    // Building only at multiples of 64 avoids laying out the growing text for every symbol. The
    // first build comes at 0x21C0, with 49 symbols added.
    if (c % 64 == 0) canvas->BuildDrawList();
  }
  // Without growth the check below would prove nothing, so the test stops here.
  ASSERT_NE(counter->layout().atlas->sizeRevision(), sizeBefore) << "the atlas never grew";
  // Forgets the builds made while the atlas was filling; the next build must then remake both
  // older texts, although neither was edited.
  Rebuilt();
  canvas->BuildDrawList();
  EXPECT_EQ(Rebuilt(), (std::set<std::string>{"title", "counter"})) << "texture coordinates of the old size kept";
}

TEST(RetainedWorldCanvas, MovingTheCanvasMovesItsModelAndKeepsItsTriangles) {
  engine::Engine e;
  auto& object = e.CreateObject("sign");
  auto& canvas = object.AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::RenderMode::WorldSpace;
  auto& image = engine::ui::CreateUiObject(object, "picture").gameObject().AddComponent<Image>();
  image.transform().SetLocalPosition({3, 1, 0});
  const DrawList first = canvas.BuildDrawList();
  const std::uint32_t builds = image.meshBuildCount();
  // The triangles are kept in the canvas's own space and the model matrix carries them into the
  // world. Moving or turning the object may therefore change only the matrix.
  object.transform().SetPosition({10, 0, 5});
  object.transform().SetEulerAngles({0, 90, 0});
  const DrawList moved = canvas.BuildDrawList();
  EXPECT_EQ(image.meshBuildCount(), builds);
  ExpectSameTriangles(moved, first, "moved sign");
  // The picture's centre, taken through the draw list's matrix, must land where the object's own
  // transform puts it.
  EXPECT_NEAR(glm::distance(glm::vec3(moved.model * glm::vec4(3, 1, 0, 1)),
                            object.transform().TransformPoint({3, 1, 0})),
              0.0f, 1e-4f);
}

}  // namespace
}  // namespace uitest
