/*
 * Checks how scenes, overlays, sprites and raw triangle submissions are grouped into draw calls,
 * using a renderer that records batches and needs no graphics device. In the scene tests a stepped
 * engine drives the render system, which submits to the renderer, and the test then reads
 * `lastFrame()`, `drawCalls()` and `triangles()`. Other tests call the renderer directly between
 * `BeginFrame` and `EndFrame`. The recorded results change only when a frame ends, so a frame has
 * to finish before they are read. The remaining tests cover texture bookkeeping and the light
 * handed to the renderer.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/render/light.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using namespace engine::render;
using Kind = NullRenderer::Batch::Kind;

// Scene with a recording renderer. The engine owns the render system, which owns the renderer;
// `null_` and `system_` are plain pointers into them and are valid only as long as `engine_`
// lives.
class NullScene : public ::testing::Test {
 protected:
  NullScene() {
    auto backend = std::make_unique<NullRenderer>();
    // Taken before the move below, which leaves `backend` empty.
    null_ = backend.get();
    system_ = &engine_.AddSystem<RenderSystem>(std::move(backend));
  }
  void Frame() { engine_.Step(1.0f / 60.0f); }
  engine::Engine engine_;
  NullRenderer* null_;
  RenderSystem* system_;
};

TEST_F(NullScene, MeshesSharingMaterialAndMeshAreOneDrawCall) {
  test::AddCamera(engine_, {0, 0, -10});
  auto wood = test::Unlit({0.5f, 0.3f, 0.1f, 1});
  auto leaf = std::make_shared<Material>("Leaf");
  for (int i = 0; i < 10; ++i) test::AddMesh(engine_, meshes::Cube(), wood, {float(i), 0, 0});
  for (int i = 0; i < 5; ++i) test::AddMesh(engine_, meshes::Sphere(), leaf, {float(i), 2, 0});
  test::AddMesh(engine_, meshes::Sphere(), wood, {0, 4, 0});
  Frame();
  // The three batches are ten wood cubes, five leaf spheres and one wood sphere. Sharing only the
  // mesh or only the material is not enough to merge.
  EXPECT_EQ(null_->drawCalls(), 3);
  EXPECT_EQ(null_->triangles(), 10 * 12 + 6 * meshes::Sphere()->triangleCount());
  int cubes = 0;
  // Adds up instances, not batches, because one batch stands for many objects.
  for (const auto& b : null_->lastFrame())
    if (b.kind == Kind::Mesh && b.meshName == "Cube") cubes += b.instances;
  EXPECT_EQ(cubes, 10);
}

TEST_F(NullScene, HiddenRenderersAreNotDrawnAndOnlyALookBeyondColourSplitsBatches) {
  test::AddCamera(engine_, {0, 0, -10});
  auto shared = test::Unlit({1, 1, 1, 1});
  MeshRenderer& a = test::AddMesh(engine_, meshes::Cube(), shared, {0, 0, 0});
  MeshRenderer& b = test::AddMesh(engine_, meshes::Cube(), shared, {1, 0, 0});
  MeshRenderer& c = test::AddMesh(engine_, meshes::Cube(), shared, {2, 0, 0});
  Frame();
  EXPECT_EQ(null_->drawCalls(), 1);
  a.material()->color = {1, 0, 0, 1};  // the colour travels with each instance
  Frame();
  EXPECT_EQ(null_->drawCalls(), 1);
  EXPECT_EQ(null_->lastFrame()[0].instances, 3);
  // Turning on `lit` makes b look different by more than colour, so b gets its own call while a
  // and c still share one.
  b.material()->lit = true;
  Frame();
  EXPECT_EQ(null_->drawCalls(), 2);
  // The two ways of hiding are tried together: b through its component, c through its whole
  // object. Only a's 12 triangles are left.
  b.SetEnabled(false);
  c.gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(null_->drawCalls(), 1);
  EXPECT_EQ(null_->triangles(), 12);
  ASSERT_EQ(null_->lastFrame().size(), 1u);
  // Red belongs to a alone, which proves the surviving instance is the right one.
  EXPECT_EQ(null_->lastFrame()[0].color, glm::vec4(1, 0, 0, 1));
}

TEST_F(NullScene, OwnMaterialCopiesThatLookAlikeShareABatch) {
  test::AddCamera(engine_, {0, 0, -10});
  auto shared = test::Unlit({1, 1, 1, 1});
  std::vector<MeshRenderer*> crates;
  for (int i = 0; i < 4; ++i) crates.push_back(&test::AddMesh(engine_, meshes::Cube(), shared, {float(i), 0, 0}));
  // Each renderer now has a separate material object with equal values, so a single call is
  // possible only if batches compare values and not pointers.
  for (MeshRenderer* r : crates) r->material()->color = {0.2f, 0.4f, 0.6f, 1};
  Frame();
  EXPECT_EQ(null_->drawCalls(), 1);
  crates[0]->material()->lit = true;
  crates[1]->material()->mainTextureOffset = {0.5f, 0};
  Frame();
  // Crate 0 differs by `lit`, crate 1 by texture offset, and crates 2 and 3 still match: three
  // calls. The triangle total stays at 48 because splitting changes the grouping, not what is
  // drawn.
  EXPECT_EQ(null_->drawCalls(), 3) << "a difference in any drawn value splits the batch";
  EXPECT_EQ(null_->triangles(), 4 * 12);
}

TEST_F(NullScene, ARendererWithoutMaterialIsSkippedAndReportedOnce) {
  test::AddCamera(engine_, {0, 0, -10});
  engine::LogCapture log;
  MeshRenderer& r = test::AddMesh(engine_, meshes::Cube(), nullptr, {0, 0, 0});
  // The name has to be set before drawing, because the error message quotes it.
  r.gameObject().SetName("Floor");
  Frame();
  // The second frame meets the same missing material again; the error count of one below shows
  // that it is not reported per frame.
  Frame();
  EXPECT_EQ(null_->drawCalls(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains("MeshRenderer on 'Floor' has no material"));
}

TEST_F(NullScene, WithoutACameraOnlyOverlaysAreDrawnOnTheFallbackColour) {
  test::AddMesh(engine_, meshes::Cube(), test::Unlit({1, 0, 0, 1}), {0, 0, 0});
  // The overlay is registered by address, so it has to stay alive while `Frame()` runs.
  test::LambdaOverlay ui(0, [](Renderer& r) {
    r.DrawScreenTriangles(0, test::ScreenRect(0, 0, 10, 10, {1, 1, 1, 1}));
  });
  system_->AddOverlay(&ui);
  system_->settings().fallbackClearColor = {0, 0, 0, 1};
  Frame();
  EXPECT_EQ(null_->drawCalls(), 1);
  EXPECT_EQ(null_->lastFrame()[0].kind, Kind::Screen);
  const Image shot = system_->ReadScreen();
  EXPECT_EQ(shot.width, 540);
  // The white overlay covers this pixel, yet it reads opaque black. The null renderer records
  // draws without rasterising them, so the image shows just the clear colour.
  EXPECT_EQ(shot.AtScreen(5, 5)[3], 255);
  EXPECT_EQ(shot.AtScreen(5, 5)[0], 0);
}

// Lists the texture of each run in drawing order. A texture that comes back later in the batch
// appears again, so the result shows order as well as membership.
std::vector<TextureId> RunTextures(const NullRenderer::Batch& b) {
  std::vector<TextureId> out;
  for (const auto& run : b.runs) out.push_back(run.texture);
  return out;
}

TEST_F(NullScene, OverlaysDrawInOrderAndTheirTexturesShareACall) {
  const TextureId atlas = null_->CreateTexture(4, 4, nullptr);
  const TextureId icon = null_->CreateTexture(2, 2, nullptr);
  test::LambdaOverlay top(10, [&](Renderer& r) {
    r.DrawScreenTriangles(icon, test::ScreenRect(0, 0, 5, 5, {1, 1, 1, 1}));
  });
  test::LambdaOverlay base(-1, [&](Renderer& r) {
    r.DrawScreenTriangles(atlas, test::ScreenRect(0, 0, 5, 5, {1, 1, 1, 1}));
    r.DrawScreenTriangles(atlas, test::ScreenRect(5, 5, 9, 9, {1, 1, 1, 1}));
  });
  // Added in the opposite of drawing order on purpose: the order values 10 and -1 have to decide,
  // not the order of registration.
  system_->AddOverlay(&top);
  system_->AddOverlay(&base);
  system_->AddOverlay(&base);  // twice is once
  Frame();
  ASSERT_EQ(null_->lastFrame().size(), 1u);
  const auto& b = null_->lastFrame()[0];
  EXPECT_EQ(RunTextures(b), (std::vector<TextureId>{atlas, icon}));
  // The two atlas rectangles follow each other and join into one run of 2 × 6 vertices, so the
  // icon's run starts at vertex 12.
  EXPECT_EQ(b.runs[1].firstVertex, 12u);
  // Three rectangles make six triangles. Had the second `AddOverlay(&base)` counted, there would
  // be five rectangles and ten triangles.
  EXPECT_EQ(b.triangles, 6);
}

// A quad in screen pixels, from its lower-left corner, with the id of its submission in its colour.
std::vector<Vertex2D> Quad(glm::vec2 at, float size, float id) {
  const glm::vec4 c(id, 0, 0, 1);
  const Vertex2D a{{at.x, at.y, 0}, {0, 0}, c}, b{{at.x + size, at.y, 0}, {1, 0}, c},
      d{{at.x + size, at.y + size, 0}, {1, 1}, c}, e{{at.x, at.y + size, 0}, {0, 1}, c};
  // Two triangles over the diagonal a to d, with nothing shared, so each quad takes exactly six
  // vertices. The batching test steps through the vertices by six and depends on this.
  return {a, b, d, a, d, e};
}

// Submissions keep their order whichever call takes them: a call binds up to kBatchTextures textures,
// and one that is full lets a later picture join an earlier call only where nothing between covers it.
TEST(TriangleBatches, TexturesShareACallUntilItIsFullAndOrderIsKept) {
  // Cases are built from the limit itself, so they keep testing the boundary if `kBatchTextures`
  // changes.
  constexpr int kFull = static_cast<int>(kBatchTextures);
  struct Case {
    const char* name;
    std::vector<int> textures;       // of each submission
    std::vector<glm::vec2> corners;  // of each submission's quad; empty: all on one spot
    std::vector<std::vector<int>> batches;  // submissions by draw call, in drawing order
  };
  // Two full calls, the first's pictures at the origin and the second's apart, then texture 1 at `last`.
  std::vector<int> twoFull;
  std::vector<glm::vec2> twoFullAt;
  std::vector<int> firstCall, secondCall;
  for (int i = 0; i < 2 * kFull; ++i) {
    twoFull.push_back(i + 1);
    // The quads are 50 pixels high, so the first group lies at y 0 to 50 and the second from y 300
    // up: they never touch. Texture ids run from 1 without repeats, so each group fills one call
    // exactly.
    twoFullAt.push_back(i < kFull ? glm::vec2(i * 2.0f, 0) : glm::vec2(300 + i * 2.0f, 300));
    (i < kFull ? firstCall : secondCall).push_back(i);
  }
  // The last submission, number 2 * kFull, reuses texture 1, which the first call already binds.
  // Whether it may join that call depends only on its position.
  twoFull.push_back(1);
  // Takes the list by value, so `firstCall` itself stays unchanged for the cases that use it
  // without the extra entry.
  auto withLast = [](std::vector<int> calls, int last) {
    calls.push_back(last);
    return calls;
  };
  auto at = [&](glm::vec2 last) {
    auto corners = twoFullAt;
    corners.push_back(last);
    return corners;
  };
  // Ids 1 to kFull + 1, all on one spot. The last one overlaps everything before it and finds no
  // free slot, so submission kFull has to open a second call.
  std::vector<int> oneMore(kFull + 1);
  for (int i = 0; i <= kFull; ++i) oneMore[i] = i + 1;
  const Case cases[] = {
      {"alternating textures on one spot: one call", {1, 2, 1, 2}, {}, {{0, 1, 2, 3}}},
      {"one texture more than a call binds: a second call", oneMore, {}, {firstCall, {kFull}}},
      {"both calls full: texture 1 where only the first lies joins it", twoFull, at({0, 0}),
       {withLast(firstCall, 2 * kFull), secondCall}},
      {"both calls full: texture 1 on the second's pictures draws after them", twoFull, at({310, 300}),
       {firstCall, secondCall, {2 * kFull}}},
  };
  for (const Case& c : cases) {
    // A new renderer per case keeps the batches of one case out of the next.
    NullRenderer r;
    r.BeginFrame({});
    for (std::size_t i = 0; i < c.textures.size(); ++i) {
      const glm::vec2 at = c.corners.empty() ? glm::vec2(0.0f) : c.corners[i];
      // The submission number goes into the red channel, which lets the recorded vertices be
      // traced back to the call that made them.
      r.DrawScreenTriangles(static_cast<TextureId>(c.textures[i]), Quad(at, 50, static_cast<float>(i)));
    }
    r.EndFrame();
    std::vector<std::vector<int>> got;
    for (const auto& b : r.lastFrame()) {
      got.emplace_back();
      // Reads the red value of the first vertex of each quad, which turns a batch back into its
      // list of submission numbers.
      for (std::size_t v = 0; v < b.vertices.size(); v += 6) got.back().push_back(static_cast<int>(b.vertices[v].color.r));
      // Each submission's vertices sample its own texture.
      for (const auto& run : b.runs)
        EXPECT_EQ(run.texture, static_cast<TextureId>(c.textures[static_cast<int>(b.vertices[run.firstVertex].color.r)]))
            << c.name;
    }
    EXPECT_EQ(got, c.batches) << c.name;
  }
}

// Plates standing one behind another down the track, each a panel, an icon and a number, overlap on
// the screen; however many there are they draw in one call.
TEST(TriangleBatches, OverlappingPlatesOfThreeTexturesAreOneCallHoweverMany) {
  const TextureId panel = 1, icon = 2, glyphs = 3;
  FrameSetup setup;
  setup.view = glm::lookAt(glm::vec3(0, 2, -6), glm::vec3(0, 0, 20), glm::vec3(0, 1, 0));
  setup.projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 500.0f);
  // Up to 240 submissions in one frame. Only three different textures occur, so the number of
  // plates never uses up the call's texture slots.
  for (int plates : {1, 12, 80}) {
    NullRenderer r;
    r.BeginFrame(setup);
    for (int i = 0; i < plates; ++i) {
      // x cycles through -0.5, 0 and 0.5 while z grows by 2 per plate; plate 4, for example,
      // stands at (0, 0, 8). Nearer plates therefore overlap farther ones on screen.
      const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3((i % 3 - 1) * 0.5f, 0, i * 2.0f));
      r.DrawWorldTriangles(panel, test::ScreenRect(-1, -1, 1, 1, {1, 1, 1, 1}), model);
      r.DrawWorldTriangles(icon, test::ScreenRect(-0.8f, -0.5f, 0, 0.5f, {1, 1, 1, 1}), model);
      r.DrawWorldTriangles(glyphs, test::ScreenRect(0, -0.5f, 0.8f, 0.5f, {1, 1, 1, 1}), model);
    }
    r.EndFrame();
    EXPECT_EQ(r.drawCalls(), 1) << plates << " plates";
    ASSERT_EQ(r.lastFrame().size(), 1u);
    // Each plate keeps its own three runs. Gathering all panels into one run would save runs but
    // would change what covers what.
    EXPECT_EQ(r.lastFrame()[0].runs.size(), static_cast<std::size_t>(3 * plates)) << "painter's order kept";
  }
}

TEST_F(NullScene, WorldTrianglesOfSeparateCanvasesMergeInWorldSpace) {
  test::AddCamera(engine_, {0, 0, -10});
  const TextureId font = null_->CreateTexture(8, 8, nullptr);
  test::LambdaOverlay labels(0, [&](Renderer& r) {
    for (int i = 0; i < 3; ++i) {
      // Each canvas has its own matrix. They can share a call only because positions are
      // transformed to world space before they are stored.
      const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(i * 10.0f, 5, 0));
      r.DrawWorldTriangles(font, test::ScreenRect(0, 0, 1, 1, {1, 1, 1, 1}), model);
    }
  });
  system_->AddOverlay(&labels);
  Frame();
  ASSERT_EQ(null_->lastFrame().size(), 1u);
  const auto& b = null_->lastFrame()[0];
  EXPECT_EQ(b.kind, Kind::World);
  EXPECT_EQ(b.triangles, 6);
  // Vertex 12 is the first of the third quad: corner (0, 0) moved by (2 * 10, 5, 0).
  EXPECT_EQ(b.vertices[12].position, glm::vec3(20, 5, 0));
}

TEST_F(NullScene, SpritesAreTintedQuadsAndInvisibleOnesAreSkipped) {
  test::AddCamera(engine_, {0, 0, -10});
  const TextureId tex = null_->CreateTexture(200, 100, nullptr);
  // Created before the far sprite, so that creation order would give the wrong blending order and
  // only sorting by distance can pass.
  auto& near = engine_.CreateObject("Near").AddComponent<SpriteRenderer>();
  near.sprite = Sprite::FromTexture(tex, {200, 100});
  near.color = {1, 1, 1, 0.5f};
  auto& far = engine_.CreateObject("Far").AddComponent<SpriteRenderer>();
  far.transform().SetPosition({0, 0, 20});
  far.sprite = Sprite::FromTexture(tex, {200, 100});
  far.color = {1, 0, 0, 1};
  auto& gone = engine_.CreateObject("Faded").AddComponent<SpriteRenderer>();
  gone.sprite = Sprite::FromTexture(tex, {200, 100});
  // Fully transparent, so it adds no triangles; the "Empty" object below is skipped as well, as it
  // has no sprite assigned.
  gone.color.a = 0;
  engine_.CreateObject("Empty").AddComponent<SpriteRenderer>();
  Frame();
  // Same texture, so one call; the far sprite first so the near one blends over it.
  ASSERT_EQ(null_->lastFrame().size(), 1u);
  const auto& b = null_->lastFrame()[0];
  EXPECT_EQ(b.triangles, 4);
  // Vertex 0 starts the first quad drawn and vertex 6 the second, so the two colours tell which
  // sprite came first.
  EXPECT_EQ(b.vertices[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(b.vertices[6].color, glm::vec4(1, 1, 1, 0.5f));
  // 200 × 100 pixels at 100 per unit, centred on the pivot.
  EXPECT_EQ(b.vertices[6].position, glm::vec3(-1, -0.5f, 0));
  EXPECT_EQ(b.vertices[8].position, glm::vec3(1, 0.5f, 0));
}

TEST(NullRendererTextures, AreTrackedAndBadSizesRefused) {
  NullRenderer r;
  r.KeepPixels(true);
  engine::LogCapture log;
  const std::uint8_t px[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  const TextureId id = r.CreateTexture(2, 1, px);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(r.TextureSize(id), glm::ivec2(2, 1));
  // Byte 4 is the red channel of the second pixel, which is green, so it is 0.
  EXPECT_EQ(r.TexturePixels(id)[4], 0);
  // An empty size and an oversized one both yield id 0, and each logs one error, which gives the
  // count of two below.
  EXPECT_EQ(r.CreateTexture(0, 5, nullptr), 0u);
  EXPECT_EQ(r.CreateTexture(100000, 5, nullptr), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);
  // Updating the whole texture with other dimensions resizes it under the same id.
  r.UpdateTexture(id, 1, 1, px);
  EXPECT_EQ(r.TextureSize(id), glm::ivec2(1, 1));
  r.SetTextureRepeat(id, false);
  EXPECT_FALSE(r.TextureRepeats(id));
  r.DestroyTexture(id);
  EXPECT_FALSE(r.HasTexture(id));
  // A destroyed id can still be queried and gives size zero; updating it, as below, logs a
  // message.
  EXPECT_EQ(r.TextureSize(id), glm::ivec2(0));
  r.UpdateTexture(id, 1, 1, px);
  EXPECT_TRUE(log.Contains("unknown texture"));
}

TEST(NullRendererTextures, KeepNoPixelsUnlessAsked) {
  NullRenderer r;
  const std::vector<std::uint8_t> rgba(64 * 32 * 4, 200), alpha(128 * 128, 90);
  const TextureId picture = r.CreateTexture(64, 32, rgba.data());
  const TextureId glyphs = r.CreateTexture(128, 128, alpha.data(), TextureFormat::Alpha8);
  // A region update adds only its own strip to the upload count: 128 × 4 pixels at one byte each,
  // 512 bytes.
  r.UpdateTexture(glyphs, 0, 10, 128, 4, alpha.data());
  r.UpdateTexture(picture, 64, 64, rgba.data());
  EXPECT_EQ(r.textureCount(), 2);
  EXPECT_EQ(r.TextureSize(picture), glm::ivec2(64, 64));
  EXPECT_EQ(r.TextureFormatOf(glyphs), TextureFormat::Alpha8);
  EXPECT_EQ(r.pixelBytesHeld(), 0u);
  EXPECT_TRUE(r.TexturePixels(picture).empty());
  EXPECT_EQ(r.pixelBytesUploaded(), rgba.size() + alpha.size() + 128 * 4 + 64 * 64 * 4);

  // Applies to textures created from here on. The earlier ones gain no pixels, so the bytes held
  // are those of `kept` alone, 64 × 32 × 4 = 8192.
  r.KeepPixels(true);
  const TextureId kept = r.CreateTexture(64, 32, rgba.data());
  EXPECT_EQ(r.TexturePixels(kept), rgba);
  EXPECT_EQ(r.pixelBytesHeld(), rgba.size());
}

TEST(NullRendererTextures, ARegionUpdateWritesItsRowsInPlaceInEitherFormat) {
  struct Case {
    TextureFormat format;
    int bpp;
  };
  for (const Case c : {Case{TextureFormat::Rgba8, 4}, Case{TextureFormat::Alpha8, 1}}) {
    NullRenderer r;
    r.KeepPixels(true);
    // Without source data the texture starts with all bytes at 255, which makes untouched pixels
    // easy to tell from the region's small numbers.
    const TextureId id = r.CreateTexture(4, 3, nullptr, c.format);  // white
    std::vector<std::uint8_t> region(2 * 2 * c.bpp);
    // Numbering the bytes from 1 gives each position its own value, so a wrong row stride or pixel
    // size shows up as a wrong number.
    for (std::size_t i = 0; i < region.size(); ++i) region[i] = static_cast<std::uint8_t>(i + 1);
    r.UpdateTexture(id, 1, 1, 2, 2, region.data());
    const auto& px = r.TexturePixels(id);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(4 * 3 * c.bpp));
    auto at = [&](int x, int y) { return px[(y * 4 + x) * c.bpp]; };
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(1, 1), 1);
    EXPECT_EQ(at(2, 1), 1 + c.bpp);
    // The region's second row starts after two pixels of source data: byte value 9 for four bytes
    // per pixel, 3 for one.
    EXPECT_EQ(at(1, 2), 1 + 2 * c.bpp);
    EXPECT_EQ(at(3, 2), 255);
  }
}

TEST(NullRendererTextures, RegionsOutsideTheTextureAreRefused) {
  NullRenderer r;
  r.KeepPixels(true);
  // The source buffer is large enough for the biggest region tried, 5 × 5 in RGBA.
  const std::vector<std::uint8_t> before(4 * 4 * 4, 7), px(5 * 5 * 4, 1);
  const TextureId id = r.CreateTexture(4, 4, before.data());
  // Negative x, negative y, past the right edge (3 + 2 > 4), past the bottom row count (3 + 2 >
  // 4), zero width, and larger than the texture.
  const int bad[][4] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {3, 0, 2, 1}, {0, 3, 1, 2}, {0, 0, 0, 1}, {0, 0, 5, 5}};
  for (const auto& b : bad) {
    // A separate capture per region, so a message from an earlier one cannot satisfy the check.
    engine::LogCapture log;
    r.UpdateTexture(id, b[0], b[1], b[2], b[3], px.data());
    EXPECT_TRUE(log.Contains("refused an update")) << b[0] << "," << b[1] << " " << b[2] << "x" << b[3];
  }
  // Refusal is complete: a region lying partly inside the texture writes none of its pixels.
  EXPECT_EQ(r.TexturePixels(id), before);
}

TEST(NullRendererFrames, DrawingOutsideAFrameCountsAtItsEnd) {
  NullRenderer r;
  r.DrawScreenTriangles(0, test::ScreenRect(0, 0, 1, 1, {1, 1, 1, 1}));
  EXPECT_EQ(r.drawCalls(), 0) << "counts are those of the last finished frame";
  // Submissions made without `BeginFrame` are kept and counted once the frame is closed.
  r.EndFrame();
  EXPECT_EQ(r.drawCalls(), 1);
  EXPECT_EQ(r.triangles(), 2);
  // A stray vertex that makes no whole triangle is not drawn.
  r.BeginFrame({});
  std::vector<Vertex2D> four = test::ScreenRect(0, 0, 1, 1, {1, 1, 1, 1});
  // Cuts the six vertices of a rectangle to four: one whole triangle and one vertex left over.
  four.resize(4);
  r.DrawScreenTriangles(0, four);
  r.EndFrame();
  EXPECT_EQ(r.triangles(), 1);
}

TEST(RenderSystemLight, TheFirstEnabledLightSetsTheFrameLight) {
  // Minimal renderer that keeps the frame setup it is given and answers everything else with empty
  // values, so the light can be read without drawing.
  struct Spy : BatchingRenderer {
    FrameSetup seen;
    TextureId CreateTexture(int, int, const std::uint8_t*, TextureFormat) override { return 0; }
    void UpdateTexture(TextureId, int, int, const std::uint8_t*) override {}
    void UpdateTexture(TextureId, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(TextureId) override {}
    glm::ivec2 TextureSize(TextureId) const override { return {}; }
    void SetTextureRepeat(TextureId, bool) override {}
    Image ReadPixels() override { return {}; }
    glm::ivec2 FramebufferSize() const override { return {540, 960}; }
    const char* name() const override { return "spy"; }
    void OnBeginFrame(const FrameSetup& f) override { seen = f; }
    void OnEndFrame() override {}
    void DrawMeshBatch(const Mesh&, const Material&, std::span<const MeshInstance>) override {}
    void DrawTriangleBatch(const TriangleBatchView&) override {}
  };
  engine::Engine e;
  auto spy = std::make_unique<Spy>();
  Spy* s = spy.get();
  // Not added to the engine, so frames happen only where the test calls `OnDraw`.
  RenderSystem rs(std::move(spy));
  test::AddCamera(e, {0, 0, -10});
  auto& light = e.CreateObject("Sun").AddComponent<Light>();
  // Forward is +z without rotation; a 90 degree pitch turns it to -y, the direction expected
  // below.
  light.transform().SetEulerAngles({90, 0, 0});
  light.intensity = 2.0f;
  rs.OnDraw(e);
  EXPECT_NEAR(glm::length(s->seen.lightDirection - glm::vec3(0, -1, 0)), 0.0f, 1e-5f) << "pointing down";
  EXPECT_NEAR(s->seen.lightColor.r, light.color.r * 2.0f, 1e-5f);
  light.SetEnabled(false);
  rs.OnDraw(e);
  // With its only light disabled, the scene falls back to the default direction from the settings,
  // normalised before it reaches the renderer.
  EXPECT_NEAR(glm::length(s->seen.lightDirection - glm::normalize(rs.settings().defaultLightDirection)), 0.0f, 1e-5f);
}

}  // namespace
