/*
 * Delivers one pointer event to the input devices and the user interface, and puts it on the tape
 * when the engine has a recorder. Each receiver is looked up on every call and skipped if the
 * engine lacks it.
 */
#include "app/replay/pointer.h"

#include "app/replay/recorder.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"

namespace replay {

void SendPointer(engine::Engine& engine, PointerKind kind, glm::vec2 at, int id) {
  auto* input = engine.GetSystem<engine::input::InputSystem>();
  auto* ui = engine.GetSystem<engine::ui::EventSystem>();
  // Noted before delivery, so the tape has the event ahead of whatever its handlers do.
  NotePointer(engine, kind, at, id);
  switch (kind) {
    case PointerKind::Down:
      if (input) input->QueuePointerDown(at);
      if (ui) ui->PointerDown(at, id);
      break;
    case PointerKind::Move:
      if (input) input->QueueMousePosition(at);
      if (ui) ui->PointerMove(at, id);
      break;
    case PointerKind::Up:
      if (input) input->QueuePointerUp(at);
      if (ui) ui->PointerUp(at, id);
      break;
  }
}

void NotePointer(engine::Engine& engine, PointerKind kind, glm::vec2 at, int id) {
  if (auto* recorder = engine.GetSystem<TapeRecorder>()) recorder->Note(kind, at, id);
}

}  // namespace replay
