/*
 * Gathers what the engine must know about the machine before it runs, and registers the services
 * that depend on it. FillAppInfo takes one snapshot of data folder, platform, language and
 * reachability into AppInfo. AddPlatformServices then builds file paths from engine.app.dataPath,
 * so the snapshot must be in the engine by that time. The remaining functions are the separate
 * steps of that snapshot, apart from KeepSessionBusFromLaunching, which changes the process
 * environment and has to run before SDL opens a window.
 */
#include "engine/platform/app_setup.h"

#include "engine/platform/browser_page.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/files.h"
#include "engine/platform/publisher_kit.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_requests.h"

namespace engine::platform {
namespace {

// A lone slash survives, so the root folder does not turn into an empty path: "/data//" becomes
// "/data" and "///" becomes "/".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string SdlUserFolder() {
  // No organisation level: the folder is named for the game alone.
  char* pref = SDL_GetPrefPath("", "Timber Dash");
  if (!pref) {
    Log::Error(std::string("Data folder: SDL found no per-user folder (") + SDL_GetError() +
               "); using ./timber-dash-data");
    return "./timber-dash-data";
  }
  // SDL allocated the string, so it is copied before being given back with SDL_free.
  std::string path = pref;
  SDL_free(pref);
  return path;
}

}  // namespace

// The first match wins. A final "--data-dir" with nothing after it and a bare "--data-dir=" both
// give an empty string, which ResolveDataPath treats like a missing option. The check for '='
// right after the flag keeps longer options such as "--data-dir-old=x" from matching.
std::string DataDirArgument(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--data-dir";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kFlag && i + 1 < argc) return argv[i + 1];
    if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size()) == kFlag && arg[kFlag.size()] == '=')
      return std::string(arg.substr(kFlag.size() + 1));
  }
  return {};
}

// An empty value at one level falls through to the next, so a variable set to nothing counts as
// unset. The path is returned even when the folder cannot be created, so a non-empty result does
// not prove that it exists.
std::string ResolveDataPath(const std::string& requested) {
  std::string path = requested;
  if (path.empty()) {
    const char* env = std::getenv("TIMBER_DATA_DIR");
    if (env && *env) path = env;
  }
  if (path.empty()) path = SdlUserFolder();
  path = WithoutTrailingSlash(path);
  if (!CreateDirectories(path)) Log::Error("Data folder: cannot create " + path + "; saving will fail");
  return path;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
  std::string code, region;
  std::size_t i = 0;
  // The casts matter because isalpha and its relatives are undefined for negative char values.
  // Parsing stops at the first non-letter, so "pt-BR.UTF-8" gives code "pt" and region "BR", and
  // the encoding is ignored.
  while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++]))));
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    ++i;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
      region.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++]))));
  }
  // The code is already lower case here, so "C.UTF-8" and "POSIX" both match.
  if (code == "c" || code == "posix") return SystemLanguage::English;  // the untranslated default
  struct Entry {
    const char* code;
    SystemLanguage language;
  };
  static constexpr Entry kCodes[] = {
      {"en", SystemLanguage::English},    {"ru", SystemLanguage::Russian},   {"de", SystemLanguage::German},
      {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},   {"it", SystemLanguage::Italian},
      {"pt", SystemLanguage::Portuguese}, {"tr", SystemLanguage::Turkish},   {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},     {"uk", SystemLanguage::Ukrainian}, {"be", SystemLanguage::Belarusian}};
  for (const Entry& e : kCodes)
    if (code == e.code) return e.language;
  // Chinese written in the traditional script has no value of its own.
  if (code == "zh")
    return region == "TW" || region == "HK" || region == "MO" ? SystemLanguage::Unknown
                                                              : SystemLanguage::ChineseSimplified;
  return SystemLanguage::Unknown;
}

SystemLanguage DetectSystemLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return SystemLanguage::English;
  SystemLanguage found = SystemLanguage::English;
  bool any = false;
  for (SDL_Locale* l = locales; l->language; ++l) {
    std::string name = l->language;
    if (l->country) name += std::string("_") + l->country;
    const SystemLanguage language = LanguageFromLocale(name);
    // The first locale's result is kept as the fallback, even if it is Unknown. A list of nl then
    // de gives German, while nl alone gives Unknown; English as a default applies only to a
    // missing or empty list.
    if (!any) found = language;
    any = true;
    if (language != SystemLanguage::Unknown) {
      found = language;
      break;
    }
  }
  // The list is a single SDL allocation, strings included, so one call frees it and no entry may
  // be used afterwards.
  SDL_free(locales);
  return found;
}

// Looks only at local interface state and contacts no host, so a positive answer means a link
// exists, not that a given server responds. A failure to list the interfaces counts as not
// reachable.
NetworkReachability DetectReachability() {
  const char* offline = std::getenv("TIMBER_OFFLINE");
  if (offline && std::strcmp(offline, "1") == 0) return NetworkReachability::NotReachable;
#ifdef __EMSCRIPTEN__
  return PageOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before the family is
    // read. Requiring RUNNING as well as UP leaves out an enabled adapter with no link.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
      continue;
    up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  ::freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// Chosen at compile time. The last branch takes every target not tested for above, so a new
// platform reports LinuxPlayer until it gets its own case.
PlatformKind CurrentPlatformKind() {
#if defined(__ANDROID__)
  return PlatformKind::Android;
#elif defined(__EMSCRIPTEN__)
  return PlatformKind::WebGLPlayer;
#elif defined(_WIN32)
  return PlatformKind::WindowsPlayer;
#elif defined(__APPLE__)
  return PlatformKind::OSXPlayer;
#else
  return PlatformKind::LinuxPlayer;
#endif
}

// Not a pure query: resolving the data path also creates the folder.
void FillAppInfo(AppInfo& app, int argc, const char* const* argv) {
  app.dataPath = ResolveDataPath(DataDirArgument(argc, argv));
  app.platform = CurrentPlatformKind();
  app.systemLanguage = DetectSystemLanguage();
  app.internetReachability = DetectReachability();
}

void AddPlatformServices(Engine& engine) {
  if (engine.app.dataPath.empty()) Log::Error("Platform services: no data folder set; settings stay in memory");
  const std::string folder = engine.app.dataPath;
  // JoinPath is kept away from an empty folder, so no file name is built without its directory.
  // Settings is then constructed without a path, and PublisherKit receives an empty one.
  if (folder.empty())
    engine.AddSystem<Settings>();
  else
    engine.AddSystem<Settings>(JoinPath(folder, kSettingsFileName));
  engine.AddSystem<WebRequests>();
  engine.AddSystem<PublisherKit>(folder.empty() ? "" : JoinPath(folder, PublisherKit::kFileName), &engine.clock);
}

void KeepSessionBusFromLaunching() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    struct stat st {};
    // Existence alone is tested; nothing connects to the bus. A bus found here leaves the
    // environment untouched.
    if (::stat((std::string(runtime) + "/bus").c_str(), &st) == 0) return;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/timber-dash-no-session-bus", 0);
#endif
}

}  // namespace engine::platform
