/*
 * Draws small scenes in a real window and compares the pixels read back with colours worked out by
 * hand. The fixture puts a camera at z = -5 looking along +z over a blue ground, so blue means
 * that nothing was drawn there. Most tests add meshes or overlays, run a frame, read the screen
 * and look up a pixel, either a fixed one or one the camera projects from a world point. Others
 * drive the backend directly, to compare two ways of submitting the same pictures, or set its
 * counts beside those of the headless backend.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_atlas.h"
#include "render_fixture.h"
#include "window_fixture.h"

namespace {

using namespace engine::render;
using test::ColourNear;

// Channels run from 0 to 255, as in the pixels read back.
const glm::ivec3 kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

class GlScene : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A skip or a fatal failure in the base only leaves the base's own function, so it has to be
    // asked for here before the engine and the window are used.
    if (IsSkipped() || HasFatalFailure()) return;
    camera_ = &test::AddCamera(engine_, {0, 0, -5});
    camera_->backgroundColor = {0, 0, 1, 1};
  }
  // Cuts to whole pixels, so checks near an edge need a margin of a few pixels. The origin is the
  // bottom left, as AtScreen expects.
  glm::ivec2 ScreenOf(glm::vec3 world) const {
    const glm::vec3 s = camera_->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  const std::uint8_t* At(const Image& img, glm::ivec2 p) const { return img.AtScreen(p.x, p.y); }
  // Stays null when the set-up was skipped or failed; the test body does not run then.
  Camera* camera_ = nullptr;
};

// The known scene: a red cube ahead on blue, a green screen-space quad in the bottom-left
// corner, and a yellow cube to the right of the red one, which must land in the right half.
TEST_F(GlScene, RedCubeOnBlueWithGreenOverlayAndPlusXOnTheRight) {
  test::AddMesh(engine_, meshes::Cube(), test::Unlit({1, 0, 0, 1}), {0, 0, 0});
  // At half size this cube spans x from 1.25 to 1.75, clear of the red one, which ends at 0.5.
  test::AddMesh(engine_, meshes::Cube(), test::Unlit({1, 1, 0, 1}), {1.5f, 0, 0}, glm::vec3(0.5f));
  test::LambdaOverlay ui(0, [](Renderer& r) {
    r.DrawScreenTriangles(0, test::ScreenRect(10, 10, 60, 60, {0, 1, 0, 1}));
  });
  system_->AddOverlay(&ui);
  Frame();
  EXPECT_EQ(engine_.screen.width, 540);
  EXPECT_EQ(engine_.screen.height, 960);
  const Image img = system_->ReadScreen();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  EXPECT_TRUE(ColourNear(img.AtScreen(270, 480), kRed));
  EXPECT_TRUE(ColourNear(img.AtScreen(530, 950), kBlue));
  EXPECT_TRUE(ColourNear(img.AtScreen(5, 900), kBlue));
  EXPECT_TRUE(ColourNear(img.AtScreen(35, 35), kGreen)) << "overlay rectangle, origin bottom left";
  // Just outside the rectangle, which ends at 60, so an overlay drawn too large would show here.
  EXPECT_TRUE(ColourNear(img.AtScreen(70, 70), kBlue));
  // At depth 5 half the screen's height covers 5 · tan 30° ≈ 2.89 units, so a unit is about 166
  // pixels and x = 1.5 falls near 270 + 249 = 519, still inside the width of 540.
  const glm::ivec2 yellow = ScreenOf({1.5f, 0, 0});
  EXPECT_GT(yellow.x, 300);
  EXPECT_TRUE(ColourNear(At(img, yellow), kYellow));
  // The cube's edge at x = 0.5 on its near face (z = -0.5): inside just left of it, outside just right.
  const glm::ivec2 edge = ScreenOf({0.5f, 0, -0.5f});
  // The near face is at depth 4.5, where a unit is about 185 pixels, which puts the edge near x =
  // 362. Three pixels to either side leave room for rounding.
  EXPECT_TRUE(ColourNear(img.AtScreen(edge.x - 3, edge.y), kRed));
  EXPECT_TRUE(ColourNear(img.AtScreen(edge.x + 3, edge.y), kBlue));
}

TEST_F(GlScene, NullBackendCountsWhatTheWindowDraws) {
  auto wood = test::Unlit({1, 0, 0, 1});
  // One mesh with one material, so the six cubes go out as a single instanced call.
  for (int i = 0; i < 6; ++i) test::AddMesh(engine_, meshes::Cube(), wood, {i - 3.0f, 0, 4});
  test::AddMesh(engine_, meshes::Sphere(), wood, {0, 2, 4});
  test::LambdaOverlay ui(0, [](Renderer& r) {
    r.DrawWorldTriangles(0, test::ScreenRect(0, 0, 1, 1, {1, 1, 1, 1}), glm::mat4(1.0f));
    r.DrawScreenTriangles(0, test::ScreenRect(10, 10, 60, 60, {0, 1, 0, 1}));
  });
  system_->AddOverlay(&ui);
  Frame();
  NullRenderer null;
  // A second system over the same engine, not registered with it. Calling OnDraw directly draws
  // the scene as the window's frame left it, with no step of time in between.
  RenderSystem headless(std::make_unique<NullRenderer>());
  headless.AddOverlay(&ui);
  headless.OnDraw(engine_);
  // One call for the cubes, one for the sphere, one for the world triangles and one for the screen
  // triangles.
  EXPECT_EQ(system_->renderer().drawCalls(), 4);
  EXPECT_EQ(headless.renderer().drawCalls(), system_->renderer().drawCalls());
  EXPECT_EQ(headless.renderer().triangles(), system_->renderer().triangles());
}

// Pictures of several textures laid over each other in one call give exactly the pixels of one call
// each, in the world (depth-tested) and on the screen; beyond what a call binds a second call follows.
TEST_F(GlScene, TexturesSharingACallGiveThePixelsOfOneCallEach) {
  const auto offView = meshes::Cube();
  const auto material = test::Unlit({1, 1, 1, 1});
  const glm::mat4 beyondTheFarPlane = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
  struct Case {
    int textures;
    int mergedCalls;  // world and screen
    bool untextured;  // the first "texture" is none: plain white
  };
  // When the textures fit in one call, the world and the screen part take one each, so 2. With N =
  // kBatchTextures and N + 1 textures, each part submits 2N + 2 pictures in turn, which split into
  // calls of N, N and 2: three for each part, 6 in all.
  for (const Case c : {Case{2, 2, false}, Case{3, 2, false}, Case{static_cast<int>(kBatchTextures) + 1, 6, false},
                       Case{1, 2, true}, Case{2, 2, true}, Case{3, 2, true}, Case{5, 2, true}}) {
    std::vector<TextureId> ids;
    // Id 0 stands for no texture and counts as one of the case's textures, so the loop below makes
    // one fewer.
    if (c.untextured) ids.push_back(0);
    for (int t = static_cast<int>(ids.size()); t < c.textures; ++t) {
      // Four see-through texels of their own colours, so the sampled picture and the blend order both show.
      std::uint8_t px[16];
      // Every fourth byte is alpha: 150, 170, 190 and 210 for the four texels. The others are
      // spread by texture and position, for example 67, 108 and 149 for the first texel of texture
      // 1.
      for (int i = 0; i < 16; ++i) px[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 150 + 20 * (i / 4) : (t * 67 + i * 41) % 256);
      ids.push_back(gl_->CreateTexture(2, 2, px));
    }
    // A mesh outside the view between submissions ends each call without drawing anything.
    auto draw = [&](bool apart) {
      gl_->BeginFrame({});
      // Going round the textures twice puts each one above others drawn after its first use, so a
      // call that grouped pictures by texture would blend them in the wrong order.
      for (int i = 0; i < 2 * c.textures; ++i) {
        // Each picture is 1 unit wide and moves by 0.05, so neighbours overlap almost wholly. The
        // screen part does the same with 200 pixels and steps of 9.
        const float d = 0.05f * static_cast<float>(i);
        gl_->DrawWorldTriangles(ids[i % c.textures], test::ScreenRect(-0.9f + d, -0.9f, 0.1f + d, 0.0f, {1, 1, 1, 1}),
                                glm::mat4(1.0f));
        if (apart) gl_->DrawMesh(*offView, *material, beyondTheFarPlane);
      }
      for (int i = 0; i < 2 * c.textures; ++i) {
        const float d = 9.0f * static_cast<float>(i);
        gl_->DrawScreenTriangles(ids[i % c.textures], test::ScreenRect(20 + d, 500 + d, 220 + d, 700, {1, 1, 1, 0.9f}));
        if (apart) gl_->DrawMesh(*offView, *material, beyondTheFarPlane);
      }
      gl_->EndFrame();
      // Calls and pixels are taken together after EndFrame, before the other way of drawing
      // replaces them.
      return std::make_pair(gl_->drawCalls(), gl_->ReadPixels());
    };
    const auto merged = draw(false);
    const auto apart = draw(true);
    const std::string name = std::to_string(c.textures) + (c.untextured ? " textures, one none" : " textures");
    EXPECT_EQ(merged.first, c.mergedCalls) << name;
    // Each part submits 2 · textures pictures on their own, 4 · textures in all. It is a lower
    // bound because the meshes in between may be counted too.
    EXPECT_GE(apart.first, 4 * c.textures) << name;
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the bytes of both pictures on a
    // difference.
    EXPECT_TRUE(merged.second.rgba == apart.second.rgba) << name << ": the pictures differ";
    for (TextureId id : ids) gl_->DestroyTexture(id);
  }
}

// Magnified, a picture packed among others filters up to its edges exactly as a clamped texture of
// its own does: no neighbour and no empty page bleeds in.
TEST_F(GlScene, APackedPictureDrawsAsItsOwnClampedTexture) {
  const std::vector<glm::ivec2> sizes = {{4, 4}, {4, 4}, {3, 5}, {4, 4}};
  std::vector<std::vector<std::uint8_t>> pictures;
  for (std::size_t p = 0; p < sizes.size(); ++p) {
    std::vector<std::uint8_t> px;
    // Odd pictures are full in red and empty in blue, even ones the reverse, so a neighbour's
    // colour bleeding in changes both channels strongly. Green climbs by 13 a texel, up to 40 + 13
    // · 15 = 235, so a shift inside the picture shows too. One texel of the first picture is half
    // clear, to take blending into the comparison.
    for (int i = 0; i < sizes[p].x * sizes[p].y; ++i)
      px.insert(px.end(), {std::uint8_t(p % 2 ? 255 : 0), std::uint8_t(40 + 13 * i), std::uint8_t(p % 2 ? 0 : 255),
                           std::uint8_t(p == 0 && i == 5 ? 128 : 255)});
    pictures.push_back(px);
  }
  const AtlasLayout layout = PackAtlas(sizes, 64);
  // Must hold before the first page is read; the test draws from a single page.
  ASSERT_EQ(layout.pageSizes.size(), 1u);
  const glm::ivec2 pageSize = layout.pageSizes[0];
  // Starts as clear black. Filtering near a picture's edge also reads the texels just outside it,
  // so the pixels can match only if those repeat the edge instead of staying empty.
  std::vector<std::uint8_t> page(static_cast<std::size_t>(pageSize.x) * pageSize.y * 4, 0);
  for (std::size_t p = 0; p < sizes.size(); ++p)
    CopyIntoPage(page, pageSize, layout.places[p].topLeft, sizes[p], pictures[p].data());
  const TextureId atlas = gl_->CreateTexture(pageSize.x, pageSize.y, page.data());
  gl_->SetTextureRepeat(atlas, false);
  std::vector<TextureId> own;
  for (std::size_t p = 0; p < sizes.size(); ++p) {
    own.push_back(gl_->CreateTexture(sizes[p].x, sizes[p].y, pictures[p].data()));
    gl_->SetTextureRepeat(own.back(), false);
  }
  // Screen quads of 120 pixels, the packed picture left and its own texture right.
  auto quad = [](float x0, glm::vec2 uv0, glm::vec2 uv1) {
    const float y0 = 20, x1 = x0 + 120, y1 = y0 + 120;
    // The bottom corners take the larger v, because a picture's first row is its top while screen
    // y grows upward. The triangles a, b, d and a, d, f share the diagonal.
    const Vertex2D a{{x0, y0, 0}, {uv0.x, uv1.y}, glm::vec4(1)}, b{{x1, y0, 0}, uv1, glm::vec4(1)},
        d{{x1, y1, 0}, {uv1.x, uv0.y}, glm::vec4(1)}, f{{x0, y1, 0}, uv0, glm::vec4(1)};
    return std::vector<Vertex2D>{a, b, d, a, d, f};
  };
  for (std::size_t p = 0; p < sizes.size(); ++p) {
    // Texel positions divided by the page's size: a picture 4 texels wide covers 4 / width of the
    // page in u.
    const glm::vec2 uv0 = glm::vec2(layout.places[p].topLeft) / glm::vec2(pageSize);
    const glm::vec2 uv1 = glm::vec2(layout.places[p].topLeft + sizes[p]) / glm::vec2(pageSize);
    test::LambdaOverlay ui(0, [&](Renderer& r) {
      // Both copies are drawn in the same frame at the same height, so they differ only in the
      // texture they read.
      r.DrawScreenTriangles(atlas, quad(10, uv0, uv1));
      r.DrawScreenTriangles(own[p], quad(200, {0, 0}, {1, 1}));
    });
    system_->AddOverlay(&ui);
    Frame();
    const Image img = system_->ReadScreen();
    // The overlay lives for one pass of the loop and refers to that pass's values, so it has to
    // leave the system before the pass ends.
    system_->RemoveOverlay(&ui);
    int worst = 0;
    // Covers the whole quad, edges included, where bleeding would show: a 4-texel picture is
    // magnified to 30 pixels a texel.
    for (int y = 20; y < 140; ++y)
      for (int x = 0; x < 120; ++x)
        for (int ch = 0; ch < 3; ++ch)
          worst = std::max(worst, std::abs(img.AtScreen(10 + x, y)[ch] - img.AtScreen(200 + x, y)[ch]));
    // The two quads reach the same texels through different texture coordinates, so a rounding
    // step of 1 is allowed.
    EXPECT_LE(worst, 1) << "picture " << p;
  }
  gl_->DestroyTexture(atlas);
  for (TextureId id : own) gl_->DestroyTexture(id);
}

TEST_F(GlScene, QuadsAreSingleSidedAndPlanesFaceUp) {
  test::AddMesh(engine_, meshes::Quad(), test::Unlit({0, 1, 0, 1}), {-1, 0, 0});
  // Half a turn about y shows the camera its back, so the blue ground is what remains.
  test::AddMesh(engine_, meshes::Quad(), test::Unlit({1, 0, 0, 1}), {1, 0, 0}, glm::vec3(1), {0, 180, 0});
  Frame();
  const Image img = system_->ReadScreen();
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({-1, 0, 0})), kGreen)) << "a quad facing the camera is seen";
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({1, 0, 0})), kBlue)) << "a quad turned away is culled";

  // A plane below a camera looking down is seen from above.
  camera_->transform().SetPosition({0, 5, 0});
  // Pitched down by 90°. From above, the two quads stand edge-on at x = ±1, away from the centre
  // pixel read below.
  camera_->transform().SetEulerAngles({90, 0, 0});
  test::AddMesh(engine_, meshes::Plane(), test::Unlit({1, 1, 0, 1}), {0, 0, 0}, glm::vec3(2));
  Frame();
  EXPECT_TRUE(ColourNear(system_->ReadScreen().AtScreen(270, 480), kYellow));
}

TEST_F(GlScene, LightFacingTheFrontBrightensItAndLightFromBehindLeavesAmbient) {
  auto& sun = engine_.CreateObject("Sun").AddComponent<Light>();
  sun.color = glm::vec3(1.0f);
  // Ambient alone gives 0.2 · 255 = 51, the value left when the sun shines from behind.
  system_->settings().ambientLight = glm::vec3(0.2f);
  auto white = std::make_shared<Material>("Lit");
  test::AddMesh(engine_, meshes::Cube(), white, {0, 0, 0});
  sun.transform().SetEulerAngles({0, 0, 0});  // travelling along +z, onto the cube's front face
  Frame();
  // Ambient 0.2 and full sunlight 1.0 add up to more than one, which is cut off at 255.
  EXPECT_TRUE(ColourNear(system_->ReadScreen().AtScreen(270, 480), {255, 255, 255}));
  sun.transform().SetEulerAngles({0, 180, 0});  // from behind
  Frame();
  EXPECT_TRUE(ColourNear(system_->ReadScreen().AtScreen(270, 480), {51, 51, 51}, 3));
  sun.transform().SetEulerAngles({0, 60, 0});  // 60° off the face normal: cos 60 = 0.5
  Frame();
  // Ambient 0.2 and half the sunlight add up to 0.7, and 0.7 · 255 = 178.5.
  EXPECT_TRUE(ColourNear(system_->ReadScreen().AtScreen(270, 480), {179, 179, 179}, 3));
}

TEST_F(GlScene, TextureOffsetShiftsTheImageAcrossTheMesh) {
  const std::uint8_t px[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // left texel red, right texel green
  const TextureId tex = gl_->CreateTexture(2, 1, px);
  ASSERT_NE(tex, 0u);
  auto mat = test::Unlit({1, 1, 1, 1});
  mat->mainTexture = tex;
  test::AddMesh(engine_, meshes::Quad(), mat, {0, 0, 0}, glm::vec3(4));
  Frame();
  // u = 0.25 lies at x = -1 and u = 0.75 at x = +1 on a quad 4 wide.
  Image img = system_->ReadScreen();
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({-1, 0, 0})), kRed));
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({1, 0, 0})), kGreen));
  // Changed in place on the material the mesh already uses, so the next frame must read it afresh.
  // At x = -1, u becomes 0.25 + 0.5 = 0.75, green; at x = +1 it becomes 1.25, which wraps to 0.25,
  // red.
  mat->mainTextureOffset = {0.5f, 0};
  Frame();
  img = system_->ReadScreen();
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({-1, 0, 0})), kGreen)) << "the texture repeats as it scrolls";
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({1, 0, 0})), kRed));
  mat->mainTextureOffset = {0, 0};
  mat->mainTextureScale = {2, 1};  // u runs 0..2: two copies side by side
  Frame();
  img = system_->ReadScreen();
  // The points read are again texel centres, where filtering mixes nothing in: x = -1.5 has u =
  // 0.125 · 2 = 0.25, x = -0.5 has 0.75, and x = 0.5 has 1.25, which wraps to 0.25.
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({-1.5f, 0, 0})), kRed));
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({-0.5f, 0, 0})), kGreen));
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({0.5f, 0, 0})), kRed));
}

// Alpha8 holds coverage in one channel: drawn as white with that alpha, tinted by the vertices,
// whole or updated in part.
TEST_F(GlScene, AlphaTexturesDrawAsWhiteTimesTheirAlpha) {
  const std::uint8_t coverage[2] = {255, 0};
  const TextureId tex = gl_->CreateTexture(2, 1, coverage, TextureFormat::Alpha8);
  ASSERT_NE(tex, 0u);
  gl_->SetTextureRepeat(tex, false);
  // Captured by reference, so assigning it later recolours the same overlay in the next frame.
  glm::vec4 tint{1, 1, 1, 1};
  test::LambdaOverlay ui(0, [&](Renderer& r) { r.DrawScreenTriangles(tex, test::ScreenRect(0, 0, 200, 100, tint)); });
  system_->AddOverlay(&ui);
  Frame();
  Image img = system_->ReadScreen();
  // u = 0.25 and 0.75 are the texel centres: full coverage, none.
  EXPECT_TRUE(ColourNear(img.AtScreen(50, 50), {255, 255, 255}));
  EXPECT_TRUE(ColourNear(img.AtScreen(150, 50), kBlue));

  tint = {1, 0, 0, 1};
  const std::uint8_t half = 128;
  // Replaces only the right texel, at x = 1; the left one must keep its full coverage.
  gl_->UpdateTexture(tex, 1, 0, 1, 1, &half);
  Frame();
  img = system_->ReadScreen();
  EXPECT_TRUE(ColourNear(img.AtScreen(50, 50), kRed));
  // Coverage 128 / 255 ≈ 0.502 of red over blue leaves 255 · 0.502 = 128 red and 255 · 0.498 = 127
  // blue.
  EXPECT_TRUE(ColourNear(img.AtScreen(150, 50), {128, 0, 127}));
  system_->RemoveOverlay(&ui);
}

// A glyph page and a picture sharing one call each keep their own way of being read.
TEST_F(GlScene, OneChannelAndColourTexturesShareACall) {
  const std::uint8_t coverage = 128;
  const std::uint8_t green[4] = {0, 255, 0, 255};
  const TextureId page = gl_->CreateTexture(1, 1, &coverage, TextureFormat::Alpha8);
  const TextureId picture = gl_->CreateTexture(1, 1, green);
  // The picture comes back after the page, so the call has to use its first texture again and
  // switch the way of reading for each quad.
  test::LambdaOverlay ui(0, [&](Renderer& r) {
    r.DrawScreenTriangles(picture, test::ScreenRect(0, 0, 100, 100, {1, 1, 1, 1}));
    r.DrawScreenTriangles(page, test::ScreenRect(100, 0, 200, 100, {1, 0, 0, 1}));
    r.DrawScreenTriangles(picture, test::ScreenRect(200, 0, 300, 100, {1, 1, 1, 1}));
  });
  system_->AddOverlay(&ui);
  Frame();
  const Image img = system_->ReadScreen();
  // Without this the colours below could be right while each quad took a call of its own.
  EXPECT_EQ(gl_->drawCalls(), 1);
  EXPECT_TRUE(ColourNear(img.AtScreen(50, 50), kGreen));
  EXPECT_TRUE(ColourNear(img.AtScreen(150, 50), {128, 0, 127}));
  EXPECT_TRUE(ColourNear(img.AtScreen(250, 50), kGreen));
  system_->RemoveOverlay(&ui);
}

TEST_F(GlScene, WorldTrianglesAreHiddenBehindTheSceneAndSpritesBlend) {
  test::AddMesh(engine_, meshes::Cube(), test::Unlit({1, 0, 0, 1}), {0, 0, 0});
  // A green world-space quad 4 × 4 behind the cube, one in front on the left.
  test::LambdaOverlay labels(0, [](Renderer& r) {
    r.DrawWorldTriangles(0, test::ScreenRect(-2, -2, 2, 2, {0, 1, 0, 1}),
                         glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 2)));
  });
  system_->AddOverlay(&labels);
  auto& sprite = engine_.CreateObject("Sprite").AddComponent<SpriteRenderer>();
  sprite.sprite = Sprite();
  sprite.color = {1, 1, 1, 0.5f};
  // In front of the cube's near face at z = -0.5, so the sprite blends over red instead of being
  // hidden.
  sprite.transform().SetPosition({0.3f, 0.3f, -1});
  Frame();
  const Image img = system_->ReadScreen();
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({-0.3f, -0.3f, -0.5f})), kRed)) << "the cube hides the world quad behind it";
  // The quad reaches x = 2 and the cube only 0.5, so this point is past the cube's edge.
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({1.5f, 0, 2})), kGreen));
  // Half-transparent white over the red cube blends to (255, 128, 128).
  EXPECT_TRUE(ColourNear(At(img, ScreenOf({0.3f, 0.3f, -1})), {255, 128, 128}, 4));
}

TEST_F(GlScene, ParticlesShowWhereTheyBurst) {
  auto& ps = engine_.CreateObject("Hit").AddComponent<ParticleSystem>();
  ps.transform().SetPosition({0, 0, 0});
  // Without speed the single particle of the burst stays at the emitter, which projects to the
  // screen's centre.
  ps.startSpeed = 0.0f;
  ps.startSize = 1.0f;
  ps.startColor = {1, 1, 0, 1};
  ps.bursts = {{0.0f, 1}};
  ps.Play();
  Frame();
  const Image img = system_->ReadScreen();
  EXPECT_TRUE(ColourNear(img.AtScreen(270, 480), kYellow)) << "the dot is opaque at its centre";
  // A dot of size 1 at depth 5 reaches about 83 pixels from its centre; this point is 220 away.
  EXPECT_TRUE(ColourNear(img.AtScreen(270, 700), kBlue));
}

TEST_F(GlScene, ScreenshotIsAReadablePngOfTheLastFrame) {
  test::AddMesh(engine_, meshes::Cube(), test::Unlit({1, 0, 0, 1}), {0, 0, 0});
  Frame();
  // The process id keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("td_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Screenshot_1.png").string();
  ASSERT_TRUE(system_->SaveScreenshot(path));
  int w = 0, h = 0, n = 0;
  // Four channels are asked for whatever the file holds, so the offsets below count 4 bytes a
  // pixel; n only receives the file's own number.
  std::uint8_t* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  EXPECT_TRUE(ColourNear(px + (480 * w + 270) * 4, kRed));
  EXPECT_TRUE(ColourNear(px + (5 * w + 5) * 4, kBlue)) << "the first PNG row is the top of the screen";
  stbi_image_free(px);

  engine::LogCapture log;
  // The directory does not exist. Saving must return false, log the failure and leave no file
  // behind.
  EXPECT_FALSE(system_->SaveScreenshot((dir / "missing" / "x.png").string()));
  EXPECT_TRUE(log.Contains("could not write"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing" / "x.png"));
  std::filesystem::remove_all(dir);
}

TEST_F(GlScene, ResizingTheWindowResizesTheScreenAndTheFrame) {
  SDL_SetWindowSize(window_->sdlWindow(), 300, 400);
  // A window system may apply the new size later, so frames run until the screen reports it, for
  // at most 20 tries 10 ms apart. If it never comes, the size checks below fail instead of the
  // test hanging.
  for (int i = 0; i < 20 && engine_.screen.width != 300; ++i) {
    SDL_Delay(10);
    Frame();
  }
  // One more frame, so that the picture read back was drawn wholly at the new size.
  Frame();
  EXPECT_EQ(engine_.screen.width, 300);
  EXPECT_EQ(engine_.screen.height, 400);
  const Image img = system_->ReadScreen();
  EXPECT_EQ(img.width, 300);
  EXPECT_EQ(img.height, 400);
  EXPECT_TRUE(ColourNear(img.AtScreen(150, 200), kBlue));
}

}  // namespace
