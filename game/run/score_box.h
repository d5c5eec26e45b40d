#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// One row of a leaderboard. The forms with a position place the row without showing it; the others
// show it where it stands.
class ScoreBox : public engine::Component {
 public:
  static constexpr float offset = -88.0f;  // from one row to the next, in interface units

  engine::Ref<engine::ui::RectTransform> rectTransform;
  engine::Ref<engine::ui::Text> positionText;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> scoreText;

  void SetScore(const std::string& pUsername, int pScore);
  void SetScore(const std::string& pUsername, const std::string& pScore);
  void SetScore(int pPos, const std::string& pUsername, int pScore);
  void SetScore(int pPos, const std::string& pUsername, const std::string& pScore);
};
