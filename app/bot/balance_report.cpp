/*
 * Gathers finished attempts into rows and writes them as text. Add either extends the last row or
 * opens a new one, and AttemptsOf looks at that same row. Only the last row can still grow, so
 * attempts must come in the order they were played.
 */
#include "app/bot/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/economy/damage_shop.h"
#include "game/economy/fire_rate_shop.h"

namespace bot {

void BalanceTable::Add(const Attempt& a) {
  // A win closes the row, so the same level number played again gets a new one: lost, won, won at
  // level 45 gives rows of 2 and 1 attempts.
  if (rows_.empty() || rows_.back().level != a.level || rows_.back().won) {
    rows_.emplace_back();
    rows_.back().level = a.level;
    rows_.back().biome = a.biome;
  }
  LevelRow& r = rows_.back();
  r.attempts += 1;
  r.won = a.outcome == "won";
  // From here the latest attempt overwrites the row; only attempts and losses build up.
  r.money = a.money;
  r.damageLevel = a.damageLevel;
  r.fireRateLevel = a.fireRateLevel;
  r.itemsUnlocked = a.itemsUnlocked;
  r.items = a.items;
  r.upgradePrice = std::min(DamageShop::PriceFor(a.damageLevel), FireRateShop::PriceFor(a.fireRateLevel));
  if (!r.won) r.losses += (r.losses.empty() ? "" : ";") + (a.cause.empty() ? a.outcome : a.cause);
}

int BalanceTable::AttemptsOf(int level) const {
  return !rows_.empty() && rows_.back().level == level && !rows_.back().won ? rows_.back().attempts : 0;
}

std::string AttemptLine(const Attempt& a, int attemptOfLevel) {
  char buffer[320];
  std::snprintf(buffer, sizeof buffer,
                "level=%d biome=%s outcome=%s attempt=%d wood=%d money=%d damage=%d fire_rate=%d seconds=%.1f",
                a.level, a.biome.c_str(), a.outcome.c_str(), attemptOfLevel, a.wood, a.money, a.damageLevel,
                a.fireRateLevel, a.seconds);
  std::string line = buffer;
  if (!a.cause.empty()) {
    std::string cause = a.cause;
    // A space separates the pairs, so "time limit" is written as time_limit.
    std::replace(cause.begin(), cause.end(), ' ', '_');
    line += " cause=" + cause;
  }
  return line;
}

void WriteCsv(const BalanceTable& table, std::ostream& out) {
  out << "level,biome,attempts,won,money,damage_level,fire_rate_level,items_unlocked,items,upgrade_price,losses\n";
  for (const LevelRow& r : table.rows())
    out << r.level << ',' << r.biome << ',' << r.attempts << ',' << (r.won ? 1 : 0) << ',' << r.money << ','
        << r.damageLevel << ',' << r.fireRateLevel << ',' << r.itemsUnlocked << ',' << r.items << ','
        << r.upgradePrice << ',' << r.losses << '\n';
}

}  // namespace bot
