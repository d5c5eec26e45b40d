/*
 * Filters SDL events down to one finger: a press claims the free slot, and that finger's lift or a
 * loss of window focus frees it.
 */
#include "app/primary_finger.h"

bool PrimaryFinger::Accepts(const SDL_Event& e) {
  if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) return true;
  const SDL_FingerID id = e.tfinger.fingerId;
  if (e.type == SDL_FINGERDOWN && !down_) {
    down_ = true;
    id_ = id;
    return true;
  }
  // Another finger's lift is dropped here, so it cannot free the slot.
  if (!down_ || id != id_) return false;
  if (e.type == SDL_FINGERUP) down_ = false;
  return true;
}

std::optional<SDL_FingerID> PrimaryFinger::ReleaseOnFocusLoss(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_FOCUS_LOST || !down_) return std::nullopt;
  down_ = false;
  return id_;
}
