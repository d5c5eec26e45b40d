#include "engine/platform/haptics.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::platform {

#ifdef __EMSCRIPTEN__
// Phones' browsers vibrate; the others have no navigator.vibrate and stay still.
// No comparison operators in the body: the formatter splits them and the page's script then fails to parse.
// clang-format off
EM_JS(int, td_vibrate, (int milliseconds), {
  // Before the first tap the browser refuses and complains on the console: do not ask.
  var activation = navigator.userActivation;
  if (activation && !activation.hasBeenActive) return 0;
  try { return navigator.vibrate(milliseconds) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on
#endif

Haptics::~Haptics() {
#ifndef __EMSCRIPTEN__
  if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
  if (tried_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
#endif
}

Haptics* Haptics::Of(const Engine& engine) { return engine.GetSystem<Haptics>(); }

bool Haptics::OpenDevice() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  if (tried_) return device_ != nullptr;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info(std::string("Haptics: none on this system (") + SDL_GetError() + ")");
    return false;
  }
  if (SDL_NumHaptics() < 1) return false;
  SDL_Haptic* haptic = SDL_HapticOpen(0);
  if (!haptic) return false;
  if (SDL_HapticRumbleSupported(haptic) != SDL_TRUE || SDL_HapticRumbleInit(haptic) != 0) {
    SDL_HapticClose(haptic);
    return false;
  }
  device_ = haptic;
  return true;
#endif
}

bool Haptics::Buzz(float strength, int milliseconds) {
  ++requests_;
  if (!useDevice_ || milliseconds <= 0 || !OpenDevice()) return false;
#ifdef __EMSCRIPTEN__
  (void)strength;  // the page's vibration has one strength
  return td_vibrate(milliseconds) != 0;
#else
  const float s = std::clamp(strength, 0.0f, 1.0f);
  return SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), s, static_cast<Uint32>(milliseconds)) == 0;
#endif
}

}  // namespace engine::platform
