#pragma once
#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

// Shows the engine's notices for the player (a save not written, a level that could not be
// built) as one short line near the top of the screen, one after another, each for
// NOTICE_SECONDS of real time: it runs on the engine's own update, so a paused game still shows them.
class NoticeLine : public engine::Component {
 public:
  static constexpr double NOTICE_SECONDS = 4.0;
  static constexpr int SORTING_ORDER = 1000;  // over every window of the game

  engine::Ref<engine::GameObject> panel;  // shown while a notice is
  engine::Ref<engine::ui::Text> line;

  // A screen canvas of its own, over the others, with the panel and its line; kept across scene
  // loads, so a later scene gets the one already there.
  static NoticeLine& Build(engine::Scene& scene);

 protected:
  void Update() override;

 private:
  std::deque<std::string> waiting_;
  double shownUntil_ = -1.0;  // real time the shown notice ends; negative while none is
};
