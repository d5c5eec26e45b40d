/*
 * Queues the engine's notices and shows them one at a time in a panel that Build creates once.
 * Update does all the work: it collects new notices, waits out the current one, then shows the
 * next or hides the panel.
 */
#include "game/ui/notice_line.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

NoticeLine& NoticeLine::Build(engine::Scene& scene) {
  // One for the whole run: a notice being shown, or waiting, outlives the scene that posted it.
  if (NoticeLine* existing = scene.engine().FindObjectOfType<NoticeLine>(true)) return *existing;
  auto& root = scene.CreateObject("Notices");
  scene.engine().DontDestroyOnLoad(root);
  root.AddComponent<engine::ui::RectTransform>();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = SORTING_ORDER;
  root.AddComponent<engine::ui::CanvasScaler>();
  auto& notices = root.AddComponent<NoticeLine>();

  // Below the counters at the top, across most of the width.
  auto& panel = engine::ui::CreateUiObject(root, "Panel");
  panel.SetAnchors({0.5f, 1}, {0.5f, 1});
  panel.SetPivot({0.5f, 1});
  panel.SetSizeDelta({1000, 120});
  panel.SetAnchoredPosition({0, -190});
  auto& back = panel.gameObject().AddComponent<engine::ui::Image>();
  back.color = {0, 0, 0, 0.7f};
  // Neither the panel nor its text takes pointer hits, so buttons beneath a notice can still be
  // pressed.
  back.raycastTarget = false;
  auto& text = engine::ui::CreateUiObject(panel.gameObject(), "Line");
  text.SetAnchors({0, 0}, {1, 1});
  // With stretched anchors the size is relative to the panel: 1000 - 40 = 960 wide and 120 - 10 =
  // 110 high.
  text.SetSizeDelta({-40, -10});
  auto& line = text.gameObject().AddComponent<engine::ui::Text>();
  line.fontSize = 40;
  line.resizeTextForBestFit = true;
  line.resizeTextMinSize = 24;
  line.resizeTextMaxSize = 40;
  line.alignment = engine::ui::TextAnchor::MiddleCenter;
  line.color = {1, 1, 1, 1};
  line.raycastTarget = false;
  notices.panel = &panel.gameObject();
  notices.line = &line;
  // Only the panel is switched off; the root holding this component stays active, so Update keeps
  // running.
  panel.gameObject().SetActive(false);
  return notices;
}

void NoticeLine::Update() {
  // Collected even while a notice is showing, so those that arrive meanwhile wait in order.
  for (auto& notice : engine().notices.TakePending()) waiting_.push_back(std::move(notice.text));
  const double now = engine().time.realtimeSinceStartup;
  if (shownUntil_ >= 0.0 && now < shownUntil_) return;
  shownUntil_ = -1.0;
  engine::GameObject* shown = panel.get();
  engine::ui::Text* text = line.get();
  // Without a panel or text the notices stay queued.
  if (!shown || !text) return;
  if (waiting_.empty()) {
    if (shown->activeSelf()) shown->SetActive(false);
    return;
  }
  text->text = std::move(waiting_.front());
  waiting_.pop_front();
  shown->SetActive(true);
  // A notice shown at 10.0 stands until 14.0; if another waits by then, it replaces the text
  // without the panel being hidden between them.
  shownUntil_ = now + NOTICE_SECONDS;
}
