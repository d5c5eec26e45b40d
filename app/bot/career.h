#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

class Runtime;

namespace bot {

struct CareerOptions {
  int levels = 10;               // levels to win
  int attemptsPerLevel = 10;     // a level lost this often ends the career
  std::uint64_t maxFrames = 0;   // 0: no limit
  std::string balanceCsv;        // where the balance table goes (and its chart, as .png beside it)
};

// Plays levels from the loaded save until `levels` are won, printing one line per attempt and a
// summary, through Runtime::RunThen. `finished` gets the exit status (in the browser, after this
// has returned): 0 when every level was won, 1 when the bot gave up or got stuck, 2 (playing
// nothing) on a sideways screen without a window.
void StartCareer(Runtime& runtime, const CareerOptions& options, std::ostream& out,
                 std::function<void(int)> finished);

}  // namespace bot
