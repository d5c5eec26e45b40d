/*
 * Fills one row of a score table with a name and a score, and optionally a place; the overloads
 * taking a number turn it into text and pass it to the matching text overload.
 */
#include "game/run/score_box.h"

#include "engine/core/game_object.h"
#include "game/core/singleton.h"

void ScoreBox::SetScore(const std::string& pUsername, int pScore) { SetScore(pUsername, std::to_string(pScore)); }

void ScoreBox::SetScore(const std::string& pUsername, const std::string& pScore) {
  Require(nameText, "nameText", "ScoreBox.SetScore").text = pUsername;
  Require(scoreText, "scoreText", "ScoreBox.SetScore").text = pScore;
  gameObject().SetActive(true);
}

void ScoreBox::SetScore(int pPos, const std::string& pUsername, int pScore) {
  SetScore(pPos, pUsername, std::to_string(pScore));
}

// Leaves the object's active state alone, unlike the overload without a place, which switches it
// on.
void ScoreBox::SetScore(int pPos, const std::string& pUsername, const std::string& pScore) {
  Require(positionText, "positionText", "ScoreBox.SetScore").text = std::to_string(pPos);
  Require(nameText, "nameText", "ScoreBox.SetScore").text = pUsername;
  Require(scoreText, "scoreText", "ScoreBox.SetScore").text = pScore;
  // Places count from 1, so the first row sits at 0; with an offset of -80 the third sits at -160.
  Require(rectTransform, "rectTransform", "ScoreBox.SetScore")
      .SetAnchoredPosition({0.0f, static_cast<float>(pPos - 1) * offset});
}
