#pragma once
#include "tools/sound_gen/synth.h"

namespace soundgen {

Samples Click();
Samples Shot();
Samples Win();
Samples LevelUp();
Samples GreenGate();
Samples RedGate();
Samples Firework();
Samples MoneyPick();
Samples DropBaseBreak();
Samples Denied();

// The scene's music: one loop whose end runs straight into its start.
Samples BgMusic();
constexpr double kMusicBpm = 120.0;
constexpr int kMusicBars = 12;

}  // namespace soundgen
