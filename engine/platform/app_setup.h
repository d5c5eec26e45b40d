#pragma once
#include <string>
#include <string_view>

#include "engine/core/app_info.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// The value of "--data-dir PATH" or "--data-dir=PATH"; empty when absent.
std::string DataDirArgument(int argc, const char* const* argv);

// The private data folder, created if missing, without a trailing slash: `requested` when given,
// else TIMBER_DATA_DIR, else SDL's per-user folder for the game.
std::string ResolveDataPath(const std::string& requested);

// The language of a locale name such as "ru_RU.UTF-8", "ru-RU" or "en"; Unknown when unmapped.
SystemLanguage LanguageFromLocale(std::string_view locale);
// The user's first preferred language that maps to one we know (SDL's locale list, which reads
// the environment on desktops); English when none is set.
SystemLanguage DetectSystemLanguage();
// Whether any network other than loopback is up. TIMBER_OFFLINE=1 forces "not reachable" for
// reproducible runs.
NetworkReachability DetectReachability();
PlatformKind CurrentPlatformKind();

// Fills the device facts of a real run from the command line, the environment and SDL.
void FillAppInfo(AppInfo& app, int argc, const char* const* argv);

// Adds the stored settings (settings file in app.dataPath), the web-request service and the
// publisher's kit to `engine`, whose app.dataPath must be set.
void AddPlatformServices(Engine& engine);

// Where no session bus runs (no DBUS_SESSION_BUS_ADDRESS, no $XDG_RUNTIME_DIR/bus), SDL's D-Bus
// client forks a helper to launch a bus for this process alone when the window opens: 20-30 ms of
// start-up, for a bus with nothing on it. This gives it an address that refuses at once instead.
// Call it first in main, before any thread reads the environment.
void KeepSessionBusFromLaunching();

inline constexpr const char* kSettingsFileName = "settings.json";

}  // namespace engine::platform
