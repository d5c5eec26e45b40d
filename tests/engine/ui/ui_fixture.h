/*
 * Builds a small UI scene for tests: an engine with its screen size set, a canvas object with its
 * scaler, and helpers that add elements and images below it. A test class derives from UiTest to
 * get a new scene for each case, places elements, changes the screen through SetScreen and
 * compares rectangles with ExpectRect.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

inline void ExpectRect(const engine::ui::Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
  EXPECT_NEAR(r.x, x, eps);
  EXPECT_NEAR(r.y, y, eps);
  EXPECT_NEAR(r.width, w, eps);
  EXPECT_NEAR(r.height, h, eps);
}

// A screen canvas on a 1080 × 1920 screen, fitted by a scaler with the 1080 × 1920 reference.
struct UiScene {
  UiScene() {
    engine.screen.SetSize(1080, 1920);
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::ui::Canvas>();
    scaler = &canvasObject->AddComponent<engine::ui::CanvasScaler>();
  }

  // Refreshes the canvas directly, so a test can resize the screen without running a frame.
  void SetScreen(int w, int h) {
    engine.screen.SetSize(w, h);
    canvas->Refresh();
  }

  // Both anchors get the same point, so the element does not stretch with its parent. A null
  // parent means the canvas.
  engine::ui::RectTransform& Element(const std::string& name, engine::GameObject* parent = nullptr,
                                     glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 position = {0, 0},
                                     glm::vec2 size = {100, 100}) {
    auto& rt = engine::ui::CreateUiObject(parent ? *parent : *canvasObject, name);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }

  engine::ui::Image& ImageAt(const std::string& name, glm::vec2 position, glm::vec2 size,
                             engine::GameObject* parent = nullptr) {
    auto& rt = Element(name, parent, {0, 0}, position, size);
    rt.SetPivot({0, 0});
    // Set again after the pivot change, so that the position holds for the new pivot.
    rt.SetAnchoredPosition(position);
    return rt.gameObject().AddComponent<engine::ui::Image>();
  }

  // Owns the objects the pointers below refer to.
  engine::Engine engine;
  engine::GameObject* canvasObject;
  engine::ui::Canvas* canvas;
  engine::ui::CanvasScaler* scaler;
};

class UiTest : public ::testing::Test, public UiScene {};

}  // namespace uitest
