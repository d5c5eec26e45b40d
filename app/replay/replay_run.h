#pragma once
#include <ostream>

#include "app/options.h"

namespace replay {

// Plays the tape `options.replay` headless from the start it recorded, in `options.dataDir` (a
// fresh folder when none is given), and compares the end state's hash with the recorded one.
// 0 when they match, 1 when they differ, 2 when the tape cannot be read.
int RunReplay(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace replay
