#pragma once
#include <cstdint>

namespace engine::ui {

// Grows whenever an interface component (graphic, rectangle, group, canvas, scaler) is made or
// destroyed anywhere. What a canvas collected holds plain pointers to such components: they stay
// valid, and the collection complete, for as long as this number stays the same.
std::uint32_t ComponentRevision();
void NoteComponentMadeOrDestroyed();

}  // namespace engine::ui
