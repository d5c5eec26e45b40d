#pragma once
#include <string>

namespace engine {

enum class PlatformKind { Android, IPhonePlayer, WebGLPlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, Editor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class SystemLanguage {
  English,
  Russian,
  German,
  French,
  Spanish,
  Italian,
  Portuguese,
  Turkish,
  Japanese,
  Korean,
  ChineseSimplified,
  Ukrainian,
  Belarusian,
  Unknown
};

const char* PlatformName(PlatformKind kind);
const char* SystemLanguageName(SystemLanguage language);
SystemLanguage SystemLanguageFromName(const std::string& name);

// Facts about the running application. The platform layer fills them from the device;
// tests set them directly.
struct AppInfo {
  std::string dataPath;  // the private data folder, without a trailing slash
  PlatformKind platform = PlatformKind::LinuxPlayer;
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::string version = "0.1.0";
  std::string productName = "Timber Dash";
  bool isMobilePlatform() const { return platform == PlatformKind::Android || platform == PlatformKind::IPhonePlayer; }
};

// The drawable screen in pixels, origin at the bottom left. The window keeps it current;
// headless runs and tests set it.
struct ScreenInfo {
  int width = 540;
  int height = 960;
  float dpi = 160.0f;
  // The part of the screen free of notches and rounded corners.
  float safeX = 0, safeY = 0, safeWidth = 540, safeHeight = 960;
  void SetSize(int w, int h) {
    width = w;
    height = h;
    safeX = safeY = 0;
    safeWidth = static_cast<float>(w);
    safeHeight = static_cast<float>(h);
  }
};

}  // namespace engine
