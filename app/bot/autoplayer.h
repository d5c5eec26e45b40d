#pragma once
#include <functional>
#include <string>

#include "app/bot/bot_hands.h"
#include "app/bot/track_reader.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}
class Level;
class GameUIManager;

namespace bot {

// One level attempt as it ended.
struct Attempt {
  int level = 0;
  std::string biome;
  std::string outcome;  // "won", "lost" or "stuck"
  std::string cause;    // what ended a lost or stuck attempt
  int wood = 0;         // carried at the finish line, or when the attempt ended before it
  int money = 0;        // after the attempt (and its reward)
  int damageLevel = 0, fireRateLevel = 0;
  int itemsUnlocked = 0, items = 0;  // of the biome's island, after the attempt
  double seconds = 0;                // game time from the scene's load to the end
};

// Plays the game through the screen: buys upgrades and presses play in the menu, steers the run with
// a held pointer, walks the island with the joystick onto the signs until the wood is spent, presses
// the next-level button and takes the plain reward; after a defeat it presses retry. Call Step once
// per frame, between frames.
class Autoplayer {
 public:
  static constexpr double ATTEMPT_LIMIT = 600.0;  // game seconds before an attempt counts as stuck

  explicit Autoplayer(engine::Engine& engine) : engine_(engine), hands_(engine) {}

  std::function<void(const Attempt&)> onAttempt;
  void Step();
  // Set once an attempt got stuck: the bot cannot go on.
  bool stuck() const { return stuck_; }
  BotHands& hands() { return hands_; }

 private:
  enum class Phase { Menu, Running, Island, Claiming, Retrying, Ended };

  void Begin(Level& level);
  bool DismissWindows(GameUIManager& ui);
  bool BuyUpgrade(GameUIManager& ui);
  void Steer();
  void Walk(GameUIManager& ui);
  void End(const std::string& outcome, const std::string& cause);
  bool Press(const engine::GameObject* button, const char* what);
  double Since(double t) const;

  engine::Engine& engine_;
  BotHands hands_;
  TrackReader reader_;
  engine::Ref<Level> level_;
  Phase phase_ = Phase::Ended;
  Attempt attempt_;
  double attemptStart_ = 0, phaseStart_ = 0, lastClick_ = 0;
  int buysThisVisit_ = 0;
  std::string lossCause_;
  glm::vec2 stickCentre_{0.0f};
  bool stuck_ = false;
};

}  // namespace bot
