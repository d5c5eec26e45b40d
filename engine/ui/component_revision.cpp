#include "engine/ui/component_revision.h"

namespace engine::ui {
namespace {
// The interface lives on the main thread; several engines in one process only cost extra collections.
std::uint32_t revision = 0;
}  // namespace

std::uint32_t ComponentRevision() { return revision; }
void NoteComponentMadeOrDestroyed() { ++revision; }

}  // namespace engine::ui
