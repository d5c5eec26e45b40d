#include <cstdio>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/options.h"
#include "app/runtime.h"
#include "game/save/save_cli.h"
#include <iostream>

namespace {

int RunDemo(const Options& o) {
  Runtime runtime(o);
  auto& engine = runtime.engine();
  RegisterDemoScene(engine);
  engine.LoadScene("Demo");
  // Headless, the demo ends when the walkers have left; in a window it runs until closed.
  const bool windowed = runtime.windowed();
  const std::uint64_t frames = runtime.Run(o.frames ? o.frames : (windowed ? 0 : 600), [&] {
    return !windowed && engine.activeScene().Find("Walker1") == nullptr;
  });
  if (!o.screenshot.empty()) runtime.SaveScreenshot(o.screenshot);
  std::printf("%s demo: %llu frames, %.2f game seconds, %zu objects left\n", windowed ? "windowed" : "headless",
              static_cast<unsigned long long>(frames), engine.time.time, engine.activeScene().rootObjects().size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "timber_dash: %s\n\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options->help) {
    std::printf("%s", UsageText());
    return 0;
  }
  if (!options->command.empty() && options->command[0] == "save")
    return RunSaveCommand(options->command, std::cout, std::cerr);
  if (!options->command.empty()) {
    std::fprintf(stderr, "timber_dash: unknown command '%s'\n\n%s", options->command[0].c_str(), UsageText());
    return 2;
  }
  return RunDemo(*options);
}
