/*
 * Checks the triangles that images make and the order in which canvases hand them to the renderer.
 * The fill and aspect tests need no canvas: Filled holds one image, which is measured by its
 * bounds, area, triangle centres, texture coordinates or drawing rect. The CanvasDrawing tests
 * read the fixture canvas's draw list, where a plain image is six vertices and neighbours with one
 * texture share a batch. The CanvasRendering tests run whole frames and look at what reached the
 * null renderer, telling panels apart by texture id where order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::MeshBuilder;
using engine::ui::UiVertex;

namespace {

// Twice the signed area of the triangle on a and b: (100, 0) and (0, 100) give 10000.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Area covered by the triangles (none overlap in these meshes).
float Area(const std::vector<UiVertex>& v) {
  float area = 0;
  // Each three vertices are one triangle, with no index list. The absolute value makes the winding
  // irrelevant, so a 100 × 100 quad adds 5000 twice whichever way its triangles turn.
  for (std::size_t i = 0; i + 2 < v.size(); i += 3)
    area += std::abs(Cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position)) * 0.5f;
  return area;
}

struct Bounds {
  // Starts inside out, so the first vertex sets both corners; an empty mesh leaves it that way.
  glm::vec2 min{1e9f}, max{-1e9f};
};
Bounds BoundsOf(const std::vector<UiVertex>& v) {
  Bounds b;
  for (const auto& x : v) {
    b.min = glm::min(b.min, x.position);
    b.max = glm::max(b.max, x.position);
  }
  return b;
}

// A 100 × 100 image centred on the origin of a bare object (no canvas needed for its mesh).
struct Filled {
  // The engine owns the object that image points into, so the pointer is good only as long as this
  // struct lives.
  engine::Engine engine;
  Image* image;
  explicit Filled(glm::vec2 size = {100, 100}) {
    auto& rt = engine::ui::RectOf(engine.CreateObject("image"));
    rt.SetSizeDelta(size);
    image = &rt.gameObject().AddComponent<Image>();
    image->type = Image::Type::Filled;
  }
  std::vector<UiVertex> Mesh() {
    // A new builder for each call, so a second mesh after a changed setting holds nothing of the
    // first.
    MeshBuilder mb;
    image->PopulateMesh(mb, 1.0f);
    return mb.vertices();
  }
};

}  // namespace

TEST(ImageFill, LinearFillsCoverTheFractionFromTheirOrigin) {
  struct Case {
    const char* what;
    Image::FillMethod method;
    // 0 is the left or the bottom, 1 the right or the top, depending on the method.
    int origin;
    float amount;
    glm::vec2 min, max;
  };
  // The image is 200 × 100, from (-100, -50) to (100, 50).
  const Case cases[] = {
      {"a quarter from the left", Image::FillMethod::Horizontal, 0, 0.25f, {-100, -50}, {-50, 50}},
      {"a quarter from the right", Image::FillMethod::Horizontal, 1, 0.25f, {50, -50}, {100, 50}},
      {"half from the bottom", Image::FillMethod::Vertical, 0, 0.5f, {-100, -50}, {100, 0}},
      {"a tenth from the top", Image::FillMethod::Vertical, 1, 0.1f, {-100, 40}, {100, 50}},
      {"full", Image::FillMethod::Horizontal, 0, 1.0f, {-100, -50}, {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Filled f({200, 100});
    f.image->fillMethod = c.method;
    f.image->fillOrigin = c.origin;
    f.image->SetFillAmount(c.amount);
    const auto mesh = f.Mesh();
    const Bounds b = BoundsOf(mesh);
    EXPECT_NEAR(b.min.x, c.min.x, 1e-3f);
    EXPECT_NEAR(b.min.y, c.min.y, 1e-3f);
    EXPECT_NEAR(b.max.x, c.max.x, 1e-3f);
    EXPECT_NEAR(b.max.y, c.max.y, 1e-3f);
    // The bounds alone would miss a hole or a missing triangle. A quarter of the 200 × 100 image
    // is 50 × 100, so its triangles must add up to 5000.
    EXPECT_NEAR(Area(mesh), (c.max.x - c.min.x) * (c.max.y - c.min.y), 1e-2f);
  }
}

TEST(ImageFill, LinearFillCutsTheTextureWithTheRect) {
  Filled f;
  f.image->sprite = engine::ui::Sprite::Whole(7, 64, 64);
  f.image->fillMethod = Image::FillMethod::Horizontal;
  f.image->SetFillAmount(0.25f);
  float maxU = 0;
  // The whole texture spans u from 0 to 1, so a quarter fill must stop at 0.25. A maximum of 1
  // would mean the full picture was squeezed into the narrower rect.
  for (const auto& v : f.Mesh()) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.25f, 1e-5f);
}

TEST(ImageFill, Radial360SweepsFromItsOriginInTheChosenDirection) {
  struct Case {
    const char* what;
    int origin;
    bool clockwise;
    float amount;
    // The fraction of the sweep equals the fraction of the 10000 here because the amounts are
    // multiples of an eighth, which end on a corner or a side's middle. A sixteenth from the top
    // would cover about 518, not 625.
    float area;
    glm::vec2 excludedQuadrant;  // a quadrant centre no triangle may cover; (0, 0) for none
  };
  const Case cases[] = {
      {"an eighth from the top, clockwise", 2, true, 0.125f, 1250, {-25, 25}},  // triangle to the top-right corner
      {"a quarter from the top, clockwise", 2, true, 0.25f, 2500, {-25, 25}},
      {"a quarter from the top, anticlockwise", 2, false, 0.25f, 2500, {25, 25}},
      {"three quarters from the bottom, anticlockwise", 0, false, 0.75f, 7500, {-25, -25}},
      {"half from the left, clockwise", 3, true, 0.5f, 5000, {0, -25}},  // the upper half
      {"all", 1, true, 1.0f, 10000, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Filled f;
    f.image->fillMethod = Image::FillMethod::Radial360;
    f.image->fillOrigin = c.origin;
    f.image->fillClockwise = c.clockwise;
    f.image->SetFillAmount(c.amount);
    const auto mesh = f.Mesh();
    EXPECT_NEAR(Area(mesh), c.area, 0.5f);
    if (c.excludedQuadrant == glm::vec2(0, 0)) continue;
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
      // Area cannot tell the two directions apart, so the triangles' centres are tested against a
      // 50 × 50 box about the excluded point. A sweep from the top going clockwise by mistake has
      // a triangle (0, 0), (0, 50), (50, 50) with its centre near (16.7, 33.3), inside the box
      // about (25, 25).
      const glm::vec2 centroid = (mesh[i].position + mesh[i + 1].position + mesh[i + 2].position) / 3.0f;
      const glm::vec2 d = centroid - c.excludedQuadrant;
      EXPECT_FALSE(std::abs(d.x) < 25 && std::abs(d.y) < 25)
          << "triangle in the unfilled part at " << centroid.x << ", " << centroid.y;
    }
  }
}

TEST(ImageFill, NothingIsDrawnAtZeroAndAmountsStayWithinOne) {
  Filled f;
  f.image->SetFillAmount(0);
  // Zero must give no vertices at all, not triangles of no area.
  EXPECT_TRUE(f.Mesh().empty());
  f.image->SetFillAmount(1.7f);
  EXPECT_EQ(f.image->fillAmount(), 1.0f);
  EXPECT_TRUE(f.image->SetAnimatedValue("fillAmount", 0.4f));
  EXPECT_FLOAT_EQ(f.image->fillAmount(), 0.4f);
  f.image->SetFillAmount(-0.5f);
  EXPECT_EQ(f.image->fillAmount(), 0.0f);
}

TEST(ImagePreserveAspect, AWideSpriteInASquareKeepsItsShapeAboutThePivot) {
  Filled f;
  f.image->type = Image::Type::Simple;
  f.image->sprite = engine::ui::Sprite::Whole(3, 200, 100);
  f.image->preserveAspect = true;
  // The sprite is twice as wide as high, so the full width of 100 leaves a height of 50, centred
  // on the pivot from y = -25 to 25.
  uitest::ExpectRect(f.image->DrawingRect(), -50, -25, 100, 50);
  f.image->rectTransform().SetPivot({0, 0});
  // With the pivot in the lower-left corner all 50 spare units go above the picture; centring in
  // the rect would have started it at y = 25.
  uitest::ExpectRect(f.image->DrawingRect(), 0, 0, 100, 50);
  f.image->SetNativeSize();
  EXPECT_EQ(f.image->rectTransform().sizeDelta(), glm::vec2(200, 100));
}

class CanvasDrawing : public uitest::UiTest {};

TEST_F(CanvasDrawing, NestedGroupsMultiplyAlphaAndIgnoringParentsResets) {
  auto& outer = Element("outer");
  outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& inner = Element("inner", &outer.gameObject());
  inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.4f;
  Image& deep = ImageAt("deep", {0, 0}, {10, 10}, &inner.gameObject());
  deep.color = {1, 0, 0, 0.5f};
  auto& isolated = Element("isolated", &inner.gameObject());
  auto& own = isolated.gameObject().AddComponent<CanvasGroup>();
  own.alpha = 0.9f;
  own.ignoreParentGroups = true;
  ImageAt("free", {0, 0}, {10, 10}, &isolated.gameObject());

  const auto list = canvas->BuildDrawList();
  ASSERT_EQ(list.batches.size(), 1u);
  const auto& v = list.batches[0].vertices;
  ASSERT_EQ(v.size(), 12u);
  // Both images lack a sprite and share one batch in hierarchy order: vertices 0 to 5 are deep's,
  // 6 to 11 free's. deep gets 0.5 × 0.4 × 0.5 = 0.1, while free keeps 0.9 where multiplying
  // through its parents would give 0.18.
  EXPECT_NEAR(v[0].color.a, 0.5f * 0.4f * 0.5f, 1e-6f);
  EXPECT_EQ(v[0].color.r, 1.0f);
  EXPECT_NEAR(v[6].color.a, 0.9f, 1e-6f);

  // At alpha 0 an image leaves no vertices behind, so deep drops out of the count.
  EXPECT_TRUE(outer.gameObject().GetComponent<CanvasGroup>()->SetAnimatedValue("alpha", 0.0f));
  EXPECT_EQ(canvas->BuildDrawList().vertexCount(), 6u);  // only the one that ignores its parents is left
}

TEST_F(CanvasDrawing, DrawsInHierarchyOrderInScreenPixelsAndBatchesRunsOfOneTexture) {
  SetScreen(540, 960);  // scale 0.5
  Image& a = ImageAt("a", {0, 0}, {100, 100});
  a.sprite = engine::ui::Sprite::Whole(1, 8, 8);
  Image& child = ImageAt("child", {0, 0}, {50, 50}, &a.gameObject());
  child.sprite = a.sprite;
  Image& b = ImageAt("b", {200, 0}, {100, 100});
  b.sprite = engine::ui::Sprite::Whole(2, 8, 8);
  Image& c = ImageAt("c", {400, 0}, {100, 100});
  c.sprite = a.sprite;
  // An inactive object and a disabled component are separate ways to be left out, and the batch
  // count below covers both.
  auto& hidden = ImageAt("hidden", {0, 0}, {10, 10});
  hidden.gameObject().SetActive(false);
  auto& off = ImageAt("off", {0, 0}, {10, 10});
  off.SetEnabled(false);

  const auto list = canvas->BuildDrawList();
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].texture.id, 1u);
  EXPECT_EQ(list.batches[0].vertices.size(), 12u);  // a and its child
  EXPECT_EQ(list.batches[1].texture.id, 2u);
  EXPECT_EQ(list.batches[2].texture.id, 1u);  // c cannot join a's batch: b lies between
  // b spans 200..300 canvas units from the lower-left corner: 100..150 pixels at scale 0.5.
  const Bounds bb = [&] {
    Bounds r;
    for (const auto& v : list.batches[1].vertices) {
      r.min = glm::min(r.min, glm::vec2(v.position));
      r.max = glm::max(r.max, glm::vec2(v.position));
    }
    return r;
  }();
  EXPECT_NEAR(bb.min.x, 100, 1e-3f);
  EXPECT_NEAR(bb.max.x, 150, 1e-3f);
  EXPECT_NEAR(bb.min.y, 0, 1e-3f);
  EXPECT_NEAR(bb.max.y, 50, 1e-3f);
}

TEST(CanvasRendering, ScreenCanvasesReachTheRendererInSortOrderAndWorldCanvasesFirst) {
  engine::Engine e;
  e.screen.SetSize(540, 960);
  auto backend = std::make_unique<engine::render::NullRenderer>(glm::ivec2(540, 960));
  // Taken before the move, as the render system owns the backend from then on.
  auto* renderer = backend.get();
  e.AddSystem<engine::render::RenderSystem>(std::move(backend));

  auto makeCanvas = [&](const char* name, int order, engine::render::TextureId texture) {
    auto& object = e.CreateObject(name);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = order;
    auto& image = engine::ui::CreateUiObject(object, "image").gameObject().AddComponent<Image>();
    image.sprite = engine::ui::Sprite::Whole(texture, 4, 4);
    return &canvas;
  };
  makeCanvas("front", 5, 11);
  makeCanvas("back", -3, 12);
  // Made last and with the highest order, yet expected first: world space comes before any sorting
  // order. The two screen canvases were also made in the reverse of their expected order.
  auto* world = makeCanvas("world", 100, 13);
  world->renderMode = engine::ui::RenderMode::WorldSpace;

  engine::HeadlessRunner(e).RunFrames(1);
  std::vector<engine::render::TextureId> drawn;
  for (const auto& batch : renderer->lastFrame())
    if (batch.kind != engine::render::NullRenderer::Batch::Kind::Mesh)
      for (const auto& run : batch.runs) drawn.push_back(run.texture);
  EXPECT_EQ(drawn, (std::vector<engine::render::TextureId>{13, 12, 11}));
}

// See-through panels in the world overlap as they stand: a near label is never covered by a far one,
// whichever was made first, and the order follows the camera.
TEST(CanvasRendering, WorldCanvasesOfOneOrderDrawFarthestFirst) {
  engine::Engine e;
  e.screen.SetSize(540, 960);
  auto backend = std::make_unique<engine::render::NullRenderer>(glm::ivec2(540, 960));
  auto* renderer = backend.get();
  e.AddSystem<engine::render::RenderSystem>(std::move(backend));
  auto& eye = e.CreateObject("Main Camera");
  eye.SetTag(engine::render::Camera::kMainCameraTag);
  eye.AddComponent<engine::render::Camera>();
  // Made at depths 2, 6 and 4, so neither the order of making nor its reverse gives the expected
  // 22, 23, 21.
  for (auto [z, texture] : {std::pair{2.0f, 21u}, std::pair{6.0f, 22u}, std::pair{4.0f, 23u}}) {
    auto& object = e.CreateObject("panel");
    object.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
    object.transform().SetPosition({0, 0, z});
    auto& image = engine::ui::CreateUiObject(object, "image").gameObject().AddComponent<Image>();
    image.sprite = engine::ui::Sprite::Whole(texture, 4, 4);
  }
  const auto drawn = [&] {
    engine::HeadlessRunner(e).RunFrames(1);
    std::vector<engine::render::TextureId> out;
    for (const auto& batch : renderer->lastFrame())
      if (batch.kind != engine::render::NullRenderer::Batch::Kind::Mesh)
        for (const auto& run : batch.runs) out.push_back(run.texture);
    return out;
  };
  EXPECT_EQ(drawn(), (std::vector<engine::render::TextureId>{22, 23, 21}));
  // From z = 10 the distances are 8, 4 and 6, which turns the order round. The camera has moved
  // past the panels without turning, so this also pins sorting by distance: signed depth along its
  // view would have kept the first order.
  eye.transform().SetPosition({0, 0, 10});
  EXPECT_EQ(drawn(), (std::vector<engine::render::TextureId>{21, 23, 22}));
}

TEST(CanvasRendering, ACanvasMadeBeforeTheDrawingSystemStillGetsDrawn) {
  engine::Engine e;
  auto& object = e.CreateObject("early");
  object.AddComponent<engine::ui::Canvas>();
  engine::ui::CreateUiObject(object, "image").gameObject().AddComponent<Image>();
  auto backend = std::make_unique<engine::render::NullRenderer>(glm::ivec2(540, 960));
  auto* renderer = backend.get();
  e.AddSystem<engine::render::RenderSystem>(std::move(backend));
  // Only the last of the two frames is looked at, so the canvas need not appear in the first.
  engine::HeadlessRunner(e).RunFrames(2);
  ASSERT_EQ(renderer->lastFrame().size(), 1u);
  EXPECT_EQ(renderer->lastFrame()[0].triangles, 2);
}

TEST_F(CanvasDrawing, ANestedCanvasWithItsOwnSortOrderDrawsApart) {
  ImageAt("base", {0, 0}, {10, 10});
  auto& popup = Element("popup");
  auto& nested = popup.gameObject().AddComponent<engine::ui::Canvas>();
  ImageAt("inPopup", {0, 0}, {10, 10}, &popup.gameObject());
  EXPECT_EQ(canvas->BuildDrawList().vertexCount(), 12u);  // part of the main canvas
  // From here the popup's quad must leave the main list and appear in its own, 6 and 6 in place of
  // 12, so it is neither lost nor drawn twice. The scale still has to match the outer canvas.
  nested.overrideSorting = true;
  nested.sortingOrder = 4;
  EXPECT_EQ(canvas->BuildDrawList().vertexCount(), 6u);
  EXPECT_EQ(nested.BuildDrawList().vertexCount(), 6u);
  EXPECT_EQ(nested.overlayOrder(), 4);
  EXPECT_FLOAT_EQ(nested.scaleFactor(), canvas->scaleFactor());
}
