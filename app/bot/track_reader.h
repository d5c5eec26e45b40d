#pragma once
#include <string>
#include <vector>

#include "app/bot/gate_value.h"
#include "app/bot/track_view.h"
#include "engine/core/object.h"

class Level;
class Player;
class Gun;
class Bullet;
class Obstacle;
class DropBase;
class Gate;
class MoneyItem;
class BridgeObstacle;

namespace bot {

// The bot's eyes on the run: finds the level's things once, then reads where they are and what
// they are worth each frame. It also clocks the gun's volleys, since the throws set the pace.
class TrackReader {
 public:
  void Attach(Level& level, Player& player);
  bool attached() const;
  TrackView Read(float now);
  RunState State() const;
  // Wood the track bridges ahead and the island bridge still want, less the wood carried.
  int WoodShort() const;
  // What the character is touching: "obstacle", "target", "bridge" or "" (for the loss report).
  std::string Touching() const;

 private:
  void ClockVolleys(float now);

  engine::Ref<Level> level_;
  engine::Ref<Player> player_;
  engine::Ref<Gun> gun_;
  std::vector<engine::Ref<Obstacle>> obstacles_;
  std::vector<engine::Ref<DropBase>> targets_;
  std::vector<engine::Ref<Gate>> gates_;
  std::vector<engine::Ref<MoneyItem>> money_;
  std::vector<engine::Ref<BridgeObstacle>> bridges_;
  std::vector<engine::Ref<Bullet>> bullets_;
  std::vector<bool> flying_;
  float lastVolley_ = -1.0f;
  float volleysPerFireRate_ = 1.0f;  // a careful guess until the first two volleys are clocked
  bool clocked_ = false;            // two volleys seen: the beat is known
};

}  // namespace bot
