#include "app/bot/career.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/bot/autoplayer.h"
#include "app/bot/balance_report.h"
#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/str.h"
#include "engine/core/system.h"
#include "engine/platform/files.h"

namespace bot {
namespace {

std::string ChartPath(const std::string& csv) {
  const auto dot = csv.find_last_of('.');
  const auto slash = csv.find_last_of('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? csv.substr(0, dot) : csv) + ".png";
}

bool WriteBalance(const BalanceTable& table, const std::string& csv, std::ostream& out) {
  std::ofstream file(csv);
  WriteCsv(table, file);
  file.close();
  const auto png = engine::platform::EncodePng(DrawChart(table));
  const std::string chart = ChartPath(csv);
  const bool ok = file.good() && !png.empty() && engine::platform::WriteBytesAtomic(chart, png);
  if (ok)
    out << "balance table " << csv << ", chart " << chart << "\n";
  else
    engine::Log::Error("Could not write the balance table " + csv + " or its chart " + chart);
  return ok;
}

// Plays at the start of each frame, where the window hands over its events: what a press sets off
// (a scene load, say) then runs its course in the frame as it would for a real finger.
class AutoplaySystem : public engine::EngineSystem {
 public:
  explicit AutoplaySystem(engine::Engine& engine) : player(engine) {}
  void OnInput(engine::Engine&) override { player.Step(); }
  Autoplayer player;
};

}  // namespace

namespace {

// What a career keeps between its frames.
struct CareerState {
  CareerOptions options;
  std::ostream* out = nullptr;
  BalanceTable table;
  int won = 0, attempts = 0;
  bool gaveUp = false;
  // A career asked for no level at all is never complete: "complete" means the levels were won.
  bool complete() const { return options.levels >= 1 && won >= options.levels; }
};

int EndCareer(Runtime& runtime, Autoplayer& player, CareerState& c) {
  std::ostream& out = *c.out;
  player.onAttempt = nullptr;
  const auto& rows = c.table.rows();
  char summary[256];
  std::snprintf(summary, sizeof summary,
                "career result=%s levels_won=%d attempts=%d money=%d damage=%d fire_rate=%d game_seconds=%.0f",
                c.complete() ? "complete" : player.stuck() ? "stuck" : c.gaveUp ? "gave_up" : "unfinished",
                c.won, c.attempts, rows.empty() ? 0 : rows.back().money, rows.empty() ? 0 : rows.back().damageLevel,
                rows.empty() ? 0 : rows.back().fireRateLevel, runtime.engine().time.time);
  out << summary << std::endl;
  bool written = true;
  if (!c.options.balanceCsv.empty()) written = WriteBalance(c.table, c.options.balanceCsv, out);
  return c.complete() && written ? 0 : 1;
}

}  // namespace

void StartCareer(Runtime& runtime, const CareerOptions& options, std::ostream& out,
                 std::function<void(int)> finished) {
  const engine::ScreenInfo& screen = runtime.engine().screen;
  if (!runtime.windowed() && screen.width > screen.height) {
    // The game covers a sideways screen with its turn-the-device notice, and without a window
    // nobody can turn it: nothing there to play.
    engine::Log::Error(engine::Str("Autoplay: the bot plays upright screens only (width at most height), not ",
                                   screen.width, "x", screen.height));
    if (finished) finished(2);
    return;
  }
  Autoplayer& player = runtime.engine().AddSystem<AutoplaySystem>(runtime.engine()).player;
  auto c = std::make_shared<CareerState>();
  c->options = options;
  c->out = &out;
  player.onAttempt = [c, &out](const Attempt& a) {
    c->table.Add(a);
    ++c->attempts;
    const LevelRow& row = c->table.rows().back();
    out << AttemptLine(a, row.attempts) << std::endl;
    if (a.outcome == "won") ++c->won;
    c->gaveUp = c->gaveUp || (!row.won && row.attempts >= c->options.attemptsPerLevel);
  };
  Autoplayer* p = &player;
  runtime.RunThen(
      options.maxFrames, [c, p] { return c->complete() || c->gaveUp || p->stuck(); },
      [c, p, &runtime, finished = std::move(finished)](std::uint64_t) {
        const int result = EndCareer(runtime, *p, *c);
        if (finished) finished(result);
      });
}

}  // namespace bot
