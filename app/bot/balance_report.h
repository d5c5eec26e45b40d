#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/bot/autoplayer.h"
#include "engine/platform/image_codec.h"

namespace bot {

// Where the career stood when a level was won (or given up on).
struct LevelRow {
  int level = 0;
  std::string biome;
  int attempts = 0;
  bool won = false;
  int money = 0;
  int damageLevel = 0, fireRateLevel = 0;
  int itemsUnlocked = 0, items = 0;
  int upgradePrice = 0;  // the cheaper of the two shops' next upgrade, after the level
  std::string losses;    // the cause of each lost attempt, in order, ';' between them
};

// Folds attempts into one row per level, in the order the levels were played.
class BalanceTable {
 public:
  void Add(const Attempt& a);
  const std::vector<LevelRow>& rows() const { return rows_; }
  int AttemptsOf(int level) const;

 private:
  std::vector<LevelRow> rows_;
};

// One line per attempt, "key=value" pairs, as the career prints them.
std::string AttemptLine(const Attempt& a, int attemptOfLevel);
void WriteCsv(const BalanceTable& table, std::ostream& out);
// Money, upgrade levels and attempts per level as lines, each scaled to its own top (named in the key);
// money and the next upgrade's price share theirs, so that the chart shows whether one keeps pace.
engine::platform::Picture DrawChart(const BalanceTable& table, int width = 960, int height = 540);

}  // namespace bot
