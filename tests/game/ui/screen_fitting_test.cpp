/*
 * Checks how panels are anchored to the safe rectangle of the screen and how a window asking the
 * player to turn the device appears and disappears. Tests write a size and a safe rectangle into
 * engine.screen and then compare anchors, which are the rectangle's edges divided by the screen's
 * width and height. The fitter is called directly where no setter exists; otherwise the setter
 * calls it, at its creation or when a frame brings a new screen size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/ui/orientation_setter.h"
#include "game/ui/safe_area_fitter.h"
#include "tests/game/ui/widget_scene.h"

namespace widgettest {
namespace {

using Orientation = OrientationSetter::GameOrientationType;

class ScreenFitting : public WidgetScene {
 protected:
  // A full-screen panel: zero offsets from anchors at the canvas corners.
  SafeAreaFitter& SafePanel(const std::string& name) {
    auto& rt = engine::ui::CreateUiObject(*canvasObject, name);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    auto& area = rt.gameObject().AddComponent<SafeAreaFitter>();
    // CheckArea works through this reference and logs an error when it is null, as the last test
    // relies on.
    area.rt = &rt;
    return area;
  }
  // Only writes the values; the canvas keeps its old size until the runner steps, which Turn does
  // as well.
  void SetScreen(int w, int h, engine::ui::Rect safe) {
    engine.screen.SetSize(w, h);
    engine.screen.safeX = safe.x;
    engine.screen.safeY = safe.y;
    engine.screen.safeWidth = safe.width;
    engine.screen.safeHeight = safe.height;
  }
  // Turns the screen the way the window does: the canvas follows at the next frame.
  void Turn(int w, int h, engine::ui::Rect safe) {
    SetScreen(w, h, safe);
    runner.Step();
  }
  // EXPECT_FLOAT_EQ allows a few units in the last place, so a quotient such as 80 / 2400 need not
  // match the fitter's own arithmetic bit for bit.
  static void ExpectAnchors(const engine::ui::RectTransform& rt, glm::vec2 min, glm::vec2 max) {
    EXPECT_FLOAT_EQ(rt.anchorMin().x, min.x);
    EXPECT_FLOAT_EQ(rt.anchorMin().y, min.y);
    EXPECT_FLOAT_EQ(rt.anchorMax().x, max.x);
    EXPECT_FLOAT_EQ(rt.anchorMax().y, max.y);
  }

  // The setter sits on the canvas, whose rectangle follows the screen; the window starts shown.
  // Built as a scene builds it: its creation step sees the designer's values.
  OrientationSetter& Setter(Orientation preferred, SafeAreaFitter& area) {
    return engine.Instantiate([&]() -> OrientationSetter& {
      auto& window = Element("TurnDevice", {0, 0}, {1080, 1920});
      auto& text = Element("Message", {0, 0}, {900, 200}, &window).AddComponent<engine::ui::Text>();
      text.text = "as the scene has it";
      auto& setter = canvasObject->AddComponent<OrientationSetter>();
      setter.preferredGameOrientation = preferred;
      setter.turnDeviceWindow = &window;
      setter.turnYourDeviceText = &text;
      setter.safeAres = {&area};
      return setter;
    });
  }
  bool WindowShown(const OrientationSetter& setter) const { return setter.turnDeviceWindow->activeSelf(); }
};

TEST_F(ScreenFitting, SafeAreaBecomesThePanelsAnchorsAndItsRectangle) {
  struct Case {
    int w, h;
    engine::ui::Rect safe;
    glm::vec2 min, max;
  };
  // The upper anchor comes from position plus extent. In the second case the top is 80 + 2250 =
  // 2330 of 2400, about 0.971; in the third the right edge is 120 + 2160 = 2280 of 2400, or 0.95,
  // and the top is 40 + 1040 = 1080, the full height.
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {1080, 2400, {0, 80, 1080, 2250}, {0, 80.0f / 2400}, {1, 2330.0f / 2400}},
      {2400, 1080, {120, 40, 2160, 1040}, {120.0f / 2400, 40.0f / 1080}, {2280.0f / 2400, 1}},
  };
  auto& area = SafePanel("Safe");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetScreen(c.w, c.h, c.safe);
    runner.Step();  // the canvas takes the new screen size
    area.CheckArea();
    ExpectAnchors(*area.rt, c.min, c.max);
    // Another frame before reading pixels back. The rectangle has been through fractions of the
    // canvas by then, hence the tolerance of 0.05 pixel.
    runner.Step();
    const engine::ui::Rect r = area.rt->screenRect();
    EXPECT_NEAR(r.x, c.safe.x, 0.05f);
    EXPECT_NEAR(r.y, c.safe.y, 0.05f);
    EXPECT_NEAR(r.width, c.safe.width, 0.05f);
    EXPECT_NEAR(r.height, c.safe.height, 0.05f);
  }
}

TEST_F(ScreenFitting, AScreenWithoutSizeLeavesThePanelAsItWas) {
  auto& area = SafePanel("Safe");
  SetScreen(1080, 2400, {0, 80, 1080, 2250});
  // No step follows SetScreen here, so the fitter has to take the size from the screen itself and
  // not from the canvas.
  area.CheckArea();
  // A width and height of zero would make the anchor quotients undefined; the anchors of the
  // previous fit have to stay.
  SetScreen(0, 0, {0, 0, 0, 0});
  area.CheckArea();
  ExpectAnchors(*area.rt, {0, 80.0f / 2400}, {1, 2330.0f / 2400});
}

TEST_F(ScreenFitting, CreationSetsTheMessageAndFitsThePanelsButLeavesTheWindow) {
  struct Case {
    Orientation preferred;
    const char* message;
  };
  for (const Case& c : {Case{Orientation::Portrait, "PLEASE TURN YOUR DEVICE TO PORTRAIT MODE!"},
                        Case{Orientation::Landscape, "PLEASE TURN YOUR DEVICE TO LANDSCAPE MODE!"},
                        Case{Orientation::Both, "as the scene has it"}}) {
    SCOPED_TRACE(c.message);
    SetScreen(1080, 1920, {0, 100, 1080, 1700});
    // Lets the canvas take the size before the setter exists, so that the step after its creation
    // tests creation alone and not a reported change of size.
    runner.Step();
    auto& area = SafePanel("Safe");
    auto& setter = Setter(c.preferred, area);  // portrait screen, so Landscape would show the window
    // Puts the window in the state opposite to the one a turn to this portrait screen would give:
    // hidden for Landscape, shown for Portrait and Both. If creation touched the window, the
    // comparison below would see it flip.
    setter.turnDeviceWindow->SetActive(c.preferred != Orientation::Landscape);
    const bool shownBefore = WindowShown(setter);
    runner.Step();
    EXPECT_EQ(setter.turnYourDeviceText->text, c.message);
    // The safe rectangle starts at 100 and is 1700 high, so its top is at 1800 of 1920.
    ExpectAnchors(*area.rt, {0, 100.0f / 1920}, {1, 1800.0f / 1920});
    EXPECT_EQ(WindowShown(setter), shownBefore);
    engine::Destroy(setter.turnDeviceWindow.get());
    // The setter lives on the canvas that all cases share, so it has to go before the next case
    // adds its own; the step lets the three destructions take effect.
    engine::Destroy(&setter);
    engine::Destroy(&area.gameObject());
    runner.Step();
  }
}

TEST_F(ScreenFitting, TurningShowsTheWindowOnlyInTheUnwantedOrientationAndRefitsThePanels) {
  struct Case {
    Orientation preferred;
    int w, h;
    bool shown;
  };
  const Case cases[] = {
      {Orientation::Portrait, 1920, 1080, true},   {Orientation::Portrait, 1080, 1920, false},
      {Orientation::Landscape, 1920, 1080, false}, {Orientation::Landscape, 1080, 1920, true},
      {Orientation::Landscape, 1500, 1500, true},  // a square screen counts as portrait
  };
  auto& area = SafePanel("Safe");
  auto& setter = Setter(Orientation::Portrait, area);
  runner.Step();
  // Each case changes the screen's size: only a change is reported.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.preferred)) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    // Changed on the living setter, without creating it again, so the turn that follows has to
    // read the current value.
    setter.preferredGameOrientation = c.preferred;
    // The notch is cut from the bottom only. At a height of 1080 it is 54 and the safe height
    // 1026, so the anchors run from 54 / 1080 = 0.05 up to 1.
    const float notch = static_cast<float>(c.h) / 20;
    Turn(c.w, c.h, {0, notch, static_cast<float>(c.w), c.h - notch});
    EXPECT_EQ(WindowShown(setter), c.shown);
    ExpectAnchors(*area.rt, {0, notch / c.h}, {1, 1});
  }
}

TEST_F(ScreenFitting, WithBothOrientationsTheWindowHidesAtEveryTurnAndPanelsFitOnlyAtCreation) {
  auto& area = SafePanel("Safe");
  SetScreen(1080, 1920, {0, 96, 1080, 1824});
  auto& setter = Setter(Orientation::Both, area);
  runner.Step();
  // 96 / 1920 = 0.05, and 96 + 1824 reaches the full height.
  ExpectAnchors(*area.rt, {0, 0.05f}, {1, 1});
  for (int turn = 0; turn < 2; ++turn) {
    // Shown again before each turn; otherwise the second pass could not tell hiding the window
    // from leaving it alone.
    setter.turnDeviceWindow->SetActive(true);
    // This safe rectangle starts at x = 200, so a refit would move the lower x anchor off 0. The
    // unchanged anchors below therefore prove that the turn fitted nothing.
    Turn(turn == 0 ? 1920 : 1080, turn == 0 ? 1080 : 1920, {200, 0, 1500, 1080});
    EXPECT_FALSE(WindowShown(setter));
    ExpectAnchors(*area.rt, {0, 0.05f}, {1, 1});
  }
}

TEST_F(ScreenFitting, MissingReferencesAreLoggedAndTheOtherPanelsStillFit) {
  // Opened before anything is built, so it catches errors logged at creation as well as those from
  // the turn.
  engine::LogCapture log;
  auto& broken = SafePanel("Broken");
  broken.rt = nullptr;
  auto& good = SafePanel("Good");
  auto& setter = Setter(Orientation::Portrait, good);
  // Both bad entries stand ahead of the good one: it is fitted only if the loop carries on after a
  // panel without its rt and after a null entry.
  setter.safeAres = {&broken, nullptr, &good};
  runner.Step();
  // Taken away only after the creation step, so it is the turn that meets the missing window, and
  // it must still go on to the panels.
  setter.turnDeviceWindow = nullptr;
  Turn(1080, 2400, {0, 80, 1080, 2250});
  ExpectAnchors(*good.rt, {0, 80.0f / 2400}, {1, 2330.0f / 2400});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "turnDeviceWindow is missing"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "an entry of safeAres is missing"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "OrviSafeArea.CheckArea: rt is missing"));
}

}  // namespace
}  // namespace widgettest
