/*
 * Gives platforms and languages fixed names, and finds a language again from its name.
 */
#include "engine/core/app_info.h"

namespace engine {

const char* PlatformName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Android: return "Android";
    case PlatformKind::IPhonePlayer: return "IPhonePlayer";
    case PlatformKind::WebGLPlayer: return "WebGLPlayer";
    case PlatformKind::LinuxPlayer: return "LinuxPlayer";
    case PlatformKind::WindowsPlayer: return "WindowsPlayer";
    case PlatformKind::OSXPlayer: return "OSXPlayer";
    case PlatformKind::Editor: return "Editor";
  }
  // Reached only by a value outside the enum.
  return "LinuxPlayer";
}

namespace {
// Indexed by the enum's value, so the order must match SystemLanguage, with Unknown last.
constexpr const char* kLanguageNames[] = {"English",           "Russian",    "German",     "French",   "Spanish",
                                          "Italian",           "Portuguese", "Turkish",    "Japanese", "Korean",
                                          "ChineseSimplified", "Ukrainian",  "Belarusian", "Unknown"};
}

const char* SystemLanguageName(SystemLanguage language) { return kLanguageNames[static_cast<int>(language)]; }

SystemLanguage SystemLanguageFromName(const std::string& name) {
  // The match is exact, case included. The loop stops before Unknown, which is the answer for any
  // name not found.
  for (int i = 0; i < static_cast<int>(SystemLanguage::Unknown); ++i)
    if (name == kLanguageNames[i]) return static_cast<SystemLanguage>(i);
  return SystemLanguage::Unknown;
}

}  // namespace engine
