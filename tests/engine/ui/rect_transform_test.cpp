/*
 * Builds small hierarchies of rectangles and checks the geometry that comes out against numbers
 * worked out by hand. The RectTransform tests set anchors, pivot, position and size on a child,
 * then read back its rect in its own space, its pivot in the parent's space and its place on
 * screen. The CanvasScaler tests ask for scale factors directly, while the CanvasFit tests change
 * the screen and look at what that does to elements under a canvas. Expected values are mostly
 * written as sums, so that the parent's or screen's share stays visible.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "ui_fixture.h"

using engine::Engine;
using engine::ui::Axis;
using engine::ui::RectTransform;
using uitest::ExpectRect;

namespace {

// A 400 × 200 parent centred on the world origin: its rect runs from (-200, -100) to (200, 100).
struct ParentAtOrigin {
  Engine engine;
  RectTransform* parent;
  ParentAtOrigin() {
    parent = &engine::ui::RectOf(engine.CreateObject("parent"));
    parent->SetSizeDelta({400, 200});
  }
  RectTransform& Child() { return engine::ui::CreateUiObject(parent->gameObject(), "child"); }
};

}  // namespace

TEST(RectTransform, AnchorsPivotPositionAndSizeDeltaPlaceTheRect) {
  // One placement and everything that follows from it. Take the case hung from its top: the
  // anchors span 400 × 0, so the size is (400 - 40, 0 + 30) = (360, 30). The pivot (.5, 1) puts
  // the rect's own minimum at (-180, -30). The anchor point at the pivot's fraction is (0, 0) in
  // the parent, so the pivot lands at (0, -10).
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    engine::ui::Rect rect;  // own space
    glm::vec2 local;        // pivot in the parent's space
    // These measure from the anchors to the rect's corners: the minimum is anchoredPosition -
    // pivot × sizeDelta, the maximum anchoredPosition + (1 - pivot) × sizeDelta. In the case hung
    // from its top, x gives 0 - .5 × -40 = 20 and 0 + .5 × -40 = -20.
    glm::vec2 offsetMin, offsetMax;
  };
  const Case cases[] = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       {-50, -25, 100, 50},
       {0, 0},
       {-50, -25},
       {50, 25}},
      {"bottom-left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {0, 0, 100, 50},
       {-190, -80},
       {10, 20},
       {110, 70}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {60, 40},
       {-60, -40, 60, 40},
       {190, 80},
       {-70, -60},
       {-10, -20}},
      {"stretched both ways",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -40},
       {-190, -80, 380, 160},
       {0, 0},
       {10, 20},
       {-10, -20}},
      {"stretched across, hung from its top",
       {0, .5f},
       {1, .5f},
       {.5f, 1},
       {0, -10},
       {-40, 30},
       {-180, -30, 360, 30},
       {0, -10},
       {20, -40},
       {-20, -10}},
      {"middle half, pivot at its corner",
       {.25f, 0},
       {.75f, 1},
       {0, 0},
       {5, 5},
       {0, 0},
       {0, 0, 200, 200},
       {-95, -95},
       {5, 5},
       {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParentAtOrigin f;
    RectTransform& rt = f.Child();
    // A new child for each case, so values set by one row cannot leak into the next.
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt.rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    EXPECT_NEAR(rt.transform().localPosition().x, c.local.x, 1e-3f);
    EXPECT_NEAR(rt.transform().localPosition().y, c.local.y, 1e-3f);
    EXPECT_NEAR(rt.offsetMin().x, c.offsetMin.x, 1e-3f);
    EXPECT_NEAR(rt.offsetMin().y, c.offsetMin.y, 1e-3f);
    EXPECT_NEAR(rt.offsetMax().x, c.offsetMax.x, 1e-3f);
    EXPECT_NEAR(rt.offsetMax().y, c.offsetMax.y, 1e-3f);
    // The parent sits at the origin unscaled, so the screen rect is the rect moved to the pivot.
    ExpectRect(rt.screenRect(), c.local.x + c.rect.x, c.local.y + c.rect.y, c.rect.width, c.rect.height);
  }
}

TEST(RectTransform, OffsetsSetTheCornersAgainstTheAnchors) {
  ParentAtOrigin f;
  RectTransform& rt = f.Child();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  // Corners: parent min + (10, 20) = (-190, -80); parent max + (-30, -40) = (170, 60).
  ExpectRect(rt.screenRect(), -190, -80, 360, 140);
  // The size delta is the difference of the offsets: -30 - 10 = -40 and -40 - 20 = -60. Added to
  // the anchor span of 400 × 200 it gives the 360 × 140 above.
  EXPECT_NEAR(rt.sizeDelta().x, -40, 1e-4f);
  EXPECT_NEAR(rt.sizeDelta().y, -60, 1e-4f);
}

TEST(RectTransform, SetSizeWithCurrentAnchorsGivesThatSizeWhateverTheAnchors) {
  ParentAtOrigin f;
  RectTransform& fixed = f.Child();
  fixed.SetSizeWithCurrentAnchors(Axis::Horizontal, 250);
  EXPECT_FLOAT_EQ(fixed.rect().width, 250);
  // Only the named axis changes; the height is still the 100 the child was created with.
  EXPECT_FLOAT_EQ(fixed.rect().height, 100);

  RectTransform& stretched = f.Child();
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
  stretched.SetSizeWithCurrentAnchors(Axis::Vertical, 50);
  // The size delta holds only what the anchors do not supply. They already span the parent's 400 ×
  // 200, so a width of 100 needs -300 and a height of 50 needs -150.
  EXPECT_FLOAT_EQ(stretched.sizeDelta().x, 100 - 400);
  EXPECT_FLOAT_EQ(stretched.sizeDelta().y, 50 - 200);
  ExpectRect(stretched.rect(), -50, -25, 100, 50);
}

TEST(RectTransform, SettingAPivotOrAnchorKeepsTheAnchoredPositionAndMovesTheRect) {
  ParentAtOrigin f;
  RectTransform& rt = f.Child();
  rt.SetSizeDelta({100, 50});
  rt.SetAnchoredPosition({30, 0});
  // The pivot stays 30 to the right of the anchor, but is now the rect's lower-left corner instead
  // of its centre. The rect therefore starts at x = 30, where it started at 30 - 50 = -20 before.
  rt.SetPivot({0, 0});
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(30, 0));
  ExpectRect(rt.screenRect(), 30, 0, 100, 50);

  // The anchor point rises from y = 0 to y = 100, and the rect goes up with it because the offset
  // from the anchor is what is kept.
  rt.SetAnchors({0.5f, 1}, {0.5f, 1});  // the top centre of the parent
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(30, 0));
  ExpectRect(rt.screenRect(), 30, 100, 100, 50);
}

TEST(RectTransform, ResizingAParentRefitsStretchedAndCornerAnchoredChildren) {
  ParentAtOrigin f;
  RectTransform& panel = f.Child();  // 100 × 100, centred
  RectTransform& fill = engine::ui::CreateUiObject(panel.gameObject(), "fill");
  fill.SetAnchors({0, 0}, {1, 1});
  fill.SetSizeDelta({-10, -10});
  RectTransform& badge = engine::ui::CreateUiObject(panel.gameObject(), "badge");
  badge.SetAnchors({1, 1}, {1, 1});
  badge.SetPivot({1, 1});
  badge.SetSizeDelta({20, 20});
  badge.SetAnchoredPosition({0, 0});
  // Stretched inside a stretched element, so the new width has to pass through fill before it can
  // reach this one.
  RectTransform& inner = engine::ui::CreateUiObject(fill.gameObject(), "inner");
  inner.SetAnchors({0, 0}, {1, 1});
  inner.SetSizeDelta({0, 0});

  // The panel now runs from x = -150 to 150 with its top at y = 50. Fill becomes 300 - 10 = 290
  // wide, and the badge's lower-left corner is (150 - 20, 50 - 20) = (130, 30).
  panel.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);

  EXPECT_FLOAT_EQ(fill.rect().width, 290);
  EXPECT_FLOAT_EQ(inner.rect().width, 290);         // two levels down
  ExpectRect(badge.screenRect(), 130, 30, 20, 20);  // still in the panel's top-right corner
  EXPECT_EQ(badge.anchoredPosition(), glm::vec2(0, 0));
}

TEST(RectTransform, WorldCornersFollowTheParentsScaleAndPosition) {
  Engine e;
  RectTransform& root = engine::ui::RectOf(e.CreateObject("root"));
  root.SetSizeDelta({400, 200});
  root.transform().SetPosition({540, 960, 0});
  // The scale acts on offsets inside the root, not on its own position. The child's lower-left
  // corner (-190, -80) becomes (-95, -40) from the root, and its upper-right corner (-90, -30)
  // becomes (-45, -15).
  root.transform().SetLocalScale({0.5f, 0.5f, 1});
  RectTransform& rt = engine::ui::CreateUiObject(root.gameObject(), "child");
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({100, 50});
  rt.SetAnchoredPosition({10, 20});  // pivot at (-190, -80) in the root
  // Index 0 is the lower-left corner and index 2 the one diagonally opposite.
  const auto corners = rt.GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 540 - 95, 1e-3f);
  EXPECT_NEAR(corners[0].y, 960 - 40, 1e-3f);
  EXPECT_NEAR(corners[2].x, 540 - 45, 1e-3f);
  EXPECT_NEAR(corners[2].y, 960 - 15, 1e-3f);
  // The child covers x from 445 to 495 and y from 920 to 945, so the second point misses it by 5
  // pixels on the left.
  EXPECT_TRUE(rt.ContainsScreenPoint({450, 930}));
  EXPECT_FALSE(rt.ContainsScreenPoint({440, 930}));
}

TEST(RectTransform, ReparentingKeepsTheScreenPlaceOrTheAnchoredPosition) {
  ParentAtOrigin f;
  RectTransform& a = f.Child();
  a.SetAnchors({0, 0}, {0, 0});
  RectTransform& b = f.Child();
  b.SetAnchors({1, 1}, {1, 1});
  b.SetSizeDelta({200, 200});
  // Anchored to its parent's lower-left corner, which lies 50 units further out in b than in a.
  RectTransform& moved = engine::ui::CreateUiObject(a.gameObject(), "moved");
  moved.SetAnchors({0, 0}, {0, 0});
  moved.SetAnchoredPosition({5, 5});
  const engine::ui::Rect before = moved.screenRect();

  // With true the place on screen is kept, so the anchored position has to be worked out anew. The
  // pivot stands at (-245, -145) and b's lower-left corner at (100, 0), which makes it (-345,
  // -145).
  moved.SetParent(&b, true);
  ExpectRect(moved.screenRect(), before.x, before.y, before.width, before.height);

  const glm::vec2 underB = moved.anchoredPosition();
  // With false the anchored position is carried over as it is, so the element may jump on screen.
  moved.SetParent(&a, false);
  EXPECT_NEAR(moved.anchoredPosition().x, underB.x, 1e-4f);
  EXPECT_NEAR(moved.anchoredPosition().y, underB.y, 1e-4f);
}

TEST(RectTransform, AnimatedPropertiesReachTheRect) {
  ParentAtOrigin f;
  RectTransform& rt = f.Child();
  EXPECT_TRUE(rt.SetAnimatedValue("anchoredPosition.x", 12));
  EXPECT_TRUE(rt.SetAnimatedValue("sizeDelta.y", 40));
  // A path that names no animatable property is reported by the return value and leaves the rect
  // alone.
  EXPECT_FALSE(rt.SetAnimatedValue("anchoredPosition.z", 1));
  EXPECT_FALSE(rt.SetAnimatedValue("color.a", 1));
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(12, 0));
  EXPECT_EQ(rt.rect().height, 40);
}

// The scaler fits the 1080 × 1920 design to the screen.
TEST(CanvasScaler, ScaleFactorBlendsWidthAndHeightFits) {
  // The match value blends the two fits as powers, not as an average: width fit^(1 - match) ×
  // height fit^match. For 1080 × 2400 at .5 an average of 1 and 1.25 would give 1.125, not the
  // 1.118 expected here.
  struct Case {
    int w, h;
    float match, scale;
  };
  const Case cases[] = {
      {1080, 1920, 0, 1},     {540, 960, 0, 0.5f},          {1080, 2400, 0, 1}, {1440, 2560, 0, 1440.0f / 1080},
      {1080, 2400, 1, 1.25f}, {1080, 2400, .5f, 1.118034f},  // sqrt(1 × 1.25)
      {1920, 1080, .5f, 1},                                  // twice as wide and half as tall cancel out
  };
  Engine e;
  auto& scaler = e.CreateObject("c").AddComponent<engine::ui::CanvasScaler>();
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
  // In this mode the screen size plays no part and the fixed factor is returned.
  scaler.scaleMode = engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2;
  EXPECT_EQ(scaler.ScaleFor(100, 100), 2);
}

// Expand keeps the whole design on screen: the tighter of the two fits wins, within the safe area.
TEST(CanvasScaler, ExpandFitsTheWholeReferenceInsideTheSafeArea) {
  Engine e;
  auto& scaler = e.CreateObject("c").AddComponent<engine::ui::CanvasScaler>();
  scaler.screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
  scaler.matchWidthOrHeight = 1;  // ignored
  EXPECT_NEAR(scaler.ScaleFor(540, 960), 0.5f, 1e-5f);
  EXPECT_NEAR(scaler.ScaleFor(1080, 2400), 1.0f, 1e-5f);            // a tall phone keeps its width fit
  // The width fit would be 1536 / 1080 = 1.42, which would push the top and bottom of the design
  // off the screen.
  EXPECT_NEAR(scaler.ScaleFor(1536, 2048), 2048.0f / 1920, 1e-5f);  // a tablet fits the height
  engine::ScreenInfo screen;
  screen.SetSize(1080, 1920);
  screen.safeY = 120;  // a cut-out and a bar take 240 pixels of height
  screen.safeHeight = 1680;
  // The safe height gives 0.875, less than the width fit of 1, so it decides.
  EXPECT_NEAR(scaler.ScaleFor(screen), 1680.0f / 1920, 1e-5f);
}

class CanvasFit : public uitest::UiTest {};

TEST_F(CanvasFit, TopAnchoredElementStaysAtTheTopAsTheScreenChanges) {
  RectTransform& bar = Element("bar", nullptr, {0.5f, 1}, {0, -100}, {200, 100});
  bar.SetPivot({0.5f, 1});
  bar.SetAnchoredPosition({0, -100});
  // The pivot is the middle of the top edge, 100 below the top of the screen, and the bar hangs
  // another 100 below that. Horizontally it starts at 540 - 100 = 440.
  ExpectRect(bar.screenRect(), 440, 1920 - 200, 200, 100);

  // Half the reference: everything at half size.
  SetScreen(540, 960);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectRect(bar.screenRect(), 220, 960 - 100, 100, 50);

  // A taller phone keeps the width fit: the canvas grows to 1080 × 2400 units.
  SetScreen(1080, 2400);
  // The canvas rect is measured in design units from its centre, so it runs half its size to each
  // side.
  ExpectRect(engine::ui::RectOf(*canvasObject).rect(), -540, -1200, 1080, 2400);
  ExpectRect(bar.screenRect(), 440, 2400 - 200, 200, 100);
  EXPECT_EQ(bar.anchoredPosition(), glm::vec2(0, -100));
}

TEST_F(CanvasFit, SafeAreaAnchorsShrinkAFullScreenPanel) {
  SetScreen(1080, 2400);
  engine.screen.safeY = 80;
  engine.screen.safeHeight = 2250;
  RectTransform& panel = Element("panel");
  panel.SetSizeDelta({0, 0});
  const auto& s = engine.screen;
  // The safe area becomes fractions of the screen, here from 80 / 2400 to 2330 / 2400 in height.
  // With a zero size delta the panel fills exactly that span. The check allows a wider tolerance,
  // since rounding in the fractions is multiplied by the screen size.
  panel.SetAnchors({s.safeX / s.width, s.safeY / s.height},
                   {(s.safeX + s.safeWidth) / s.width, (s.safeY + s.safeHeight) / s.height});
  panel.SetAnchoredPosition({0, 0});
  ExpectRect(panel.screenRect(), 0, 80, 1080, 2250, 1e-2f);
}

namespace {
// Sits beside a RectTransform and counts the notices it receives about a changed size.
class CountsResizes : public engine::Component, public engine::ui::RectDimensionsListener {
 public:
  int calls = 0;
  void OnRectTransformDimensionsChange() override { ++calls; }
};
}  // namespace

TEST_F(CanvasFit, TurningTheScreenTellsStretchedPanelsButNotFixedOnes) {
  RectTransform& full = Element("full");
  full.SetAnchors({0, 0}, {1, 1});
  full.SetSizeDelta({0, 0});
  // Added after the panel has been sized, so the count holds only what the screen changes cause.
  auto& fullCount = full.gameObject().AddComponent<CountsResizes>();
  auto& fixedCount = Element("fixed").gameObject().AddComponent<CountsResizes>();
  SetScreen(1920, 1080);
  // Width and height both change, yet the listener hears of it once.
  EXPECT_EQ(fullCount.calls, 1);
  EXPECT_EQ(fixedCount.calls, 0);
  SetScreen(1920, 1080);  // no change, no call
  EXPECT_EQ(fullCount.calls, 1);
  EXPECT_GT(full.rect().width, full.rect().height);
}
