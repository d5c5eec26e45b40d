#pragma once

namespace engine {
class Engine;
}

// The short buzzes that go with a broken target, a gate and a lost run, and the player's choice
// of them, stored under "Vibration" (1 on, 0 off; on when absent).
namespace vibration {

inline constexpr const char* SETTING = "Vibration";

enum class Cue { TargetBreak, Gate, Loss };

bool IsOn(const engine::Engine& engine);
// Stores the choice and writes the settings file at once, as the sound choices are.
void SetOn(engine::Engine& engine, bool on);
// Nothing while the player has it off or the engine has no haptics.
void Buzz(const engine::Engine& engine, Cue cue);

}  // namespace vibration
