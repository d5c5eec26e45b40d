/*
 * Checks how a game start gathers its surroundings: the data folder, the session bus address, the
 * language and the platform services. The inputs are mostly process-wide environment variables,
 * which tests set through Env before calling the function under test, while TempDir supplies the
 * folders. The last test runs the pieces in their real order: FillAppInfo stores the data path in
 * the engine, then AddPlatformServices builds services whose files lie under that path.
 */
#include "engine/platform/app_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/platform/publisher_kit.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_requests.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using namespace engine::platform;
using engine::SystemLanguage;

// Sets environment variables for one test and puts the old values back.
class Env {
 public:
  ~Env() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before the variable changes, because setenv may invalidate the
    // pointer that getenv returned. An empty optional records that the variable was not set, which
    // differs from being set to nothing.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(AppSetup, DataDirArgumentInBothForms) {
  const char* spaced[] = {"game", "--headless", "--data-dir", "/tmp/x y", "--frames", "5"};
  const char* joined[] = {"game", "--data-dir=/srv/td"};
  // The option is the last argument, so there is no value to take and reading on would pass the
  // end of the array.
  const char* dangling[] = {"game", "--data-dir"};
  // Shares its beginning with the real option; matching a bare prefix would wrongly accept it.
  const char* none[] = {"game", "--data-directory=/nope"};
  EXPECT_EQ(DataDirArgument(6, spaced), "/tmp/x y");
  EXPECT_EQ(DataDirArgument(2, joined), "/srv/td");
  EXPECT_EQ(DataDirArgument(2, dangling), "");
  EXPECT_EQ(DataDirArgument(2, none), "");
}

// The argument beats the environment, which beats SDL's per-user folder; each is created.
TEST(AppSetup, DataFolderPrecedence) {
  test::TempDir dir;
  Env env;
  // The trailing slash is deliberate: the resolved path below must come back without it.
  env.Set("TIMBER_DATA_DIR", (dir.path() + "/from-env/").c_str());
  // SDL derives its per-user folder from this variable on Linux, so the last case stays inside the
  // temporary folder.
  env.Set("XDG_DATA_HOME", (dir.path() + "/xdg").c_str());
  EXPECT_EQ(ResolveDataPath(dir.path() + "/from-arg"), dir.path() + "/from-arg");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/from-arg"));
  EXPECT_EQ(ResolveDataPath(""), dir.path() + "/from-env");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/from-env"));
  env.Set("TIMBER_DATA_DIR", nullptr);
  const std::string sdl = ResolveDataPath("");
  // rfind with position 0 matches only at the very start, so this is a prefix test.
  EXPECT_EQ(sdl.rfind(dir.path() + "/xdg/", 0), 0u) << sdl;
  EXPECT_NE(sdl.find("Timber Dash"), std::string::npos) << sdl;
  EXPECT_NE(sdl.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(sdl));
}

// A bus that runs is left alone, named or at its usual place; only where there is none does the
// game say so, and SDL then neither forks nor waits.
TEST(AppSetup, TheSessionBusAddressIsSetOnlyWhereNoBusRuns) {
  test::TempDir dir;
  Env env;
  const auto addressAfter = [&](const char* address, bool busAtRuntimeDir) -> std::string {
    env.Set("DBUS_SESSION_BUS_ADDRESS", address);
    env.Set("XDG_RUNTIME_DIR", dir.path().c_str());
    // Clears what an earlier call left behind, so each case depends only on its own two arguments.
    std::filesystem::remove(dir.File("bus"));
    // A plain empty file is enough here: the presence of the name counts as a bus, and nothing
    // connects to it.
    if (busAtRuntimeDir) std::ofstream(dir.File("bus")) << "";
    KeepSessionBusFromLaunching();
    const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return now ? now : "(unset)";
  };
  // An address that is already set is kept even though the runtime folder holds no bus.
  EXPECT_EQ(addressAfter("unix:path=/run/user/7/bus", false), "unix:path=/run/user/7/bus");
  EXPECT_EQ(addressAfter(nullptr, true), "(unset)");
  const std::string none = addressAfter(nullptr, false);
  EXPECT_EQ(none.rfind("unix:path=/nonexistent/", 0), 0u) << none;
}

TEST(AppSetup, LocaleNamesMapToLanguages) {
  // The cases pin down the parsing: letter case does not matter, either "_" or "-" ends the
  // language code, and encoding or "@" suffixes are ignored. Chinese depends on the region, and
  // "rus" shows that a longer code is not cut down to "ru".
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"ru", SystemLanguage::Russian},
      {"RU-ru", SystemLanguage::Russian},
      {"en_US.UTF-8", SystemLanguage::English},
      {"en_GB@euro", SystemLanguage::English},
      {"de_DE", SystemLanguage::German},
      {"uk_UA", SystemLanguage::Ukrainian},
      {"be_BY", SystemLanguage::Belarusian},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::Unknown},
      {"C", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"sv_SE", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"rus", SystemLanguage::Unknown},
  };
  for (auto [name, language] : cases) EXPECT_EQ(LanguageFromLocale(name), language) << name;
}

TEST(AppSetup, SystemLanguageFollowsTheEnvironment) {
  Env env;
  // These two normally outrank LANG, so values from the machine running the test would otherwise
  // decide the result.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", "C");
  // LANGUAGE wins here even with LANG set to C, a combination in which gettext would ignore it.
  env.Set("LANGUAGE", "ru_RU:en_US");
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::Russian);
  env.Set("LANGUAGE", "sv_SE:ru_RU");  // the first one we know
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::Russian);
  env.Set("LANGUAGE", "de_DE");
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::German);
}

TEST(AppSetup, FillAppInfoAndServicesForARealRun) {
  test::TempDir dir;
  Env env;
  env.Set("TIMBER_OFFLINE", "1");
  const std::string data = dir.path() + "/data";
  const char* argv[] = {"game", "--data-dir", data.c_str()};
  engine::Engine e;
  // Must come before AddPlatformServices, since the settings path checked below is built from the
  // data path stored here.
  FillAppInfo(e.app, 3, argv);
  EXPECT_EQ(e.app.dataPath, data);
  EXPECT_EQ(e.app.platform, engine::PlatformKind::LinuxPlayer);
  EXPECT_EQ(e.app.internetReachability, engine::NetworkReachability::NotReachable);
  AddPlatformServices(e);
  ASSERT_NE(Settings::Of(e), nullptr);
  EXPECT_EQ(Settings::Of(e)->filePath(), data + "/" + kSettingsFileName);
  ASSERT_NE(e.GetSystem<WebRequests>(), nullptr);
  ASSERT_NE(e.GetSystem<PublisherKit>(), nullptr);
  e.GetSystem<PublisherKit>()->GameStarted(3);
  EXPECT_TRUE(FileExists(data + "/" + PublisherKit::kFileName));
}

}  // namespace
