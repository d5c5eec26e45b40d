#pragma once
#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace replay {

enum class PointerKind { Down = 0, Move = 1, Up = 2 };
inline constexpr int kMouse = -1;  // the user interface's id of the mouse pointer; fingers count from 0

// A player's pointer event, sent where the window sends its own: the input devices and the user
// interface. Screen pixels, origin at the bottom left. A recording engine notes it too.
void SendPointer(engine::Engine& engine, PointerKind kind, glm::vec2 at, int id = kMouse);

// Notes an event already delivered (by the window) on the engine's tape recorder, if it has one.
void NotePointer(engine::Engine& engine, PointerKind kind, glm::vec2 at, int id = kMouse);

}  // namespace replay
