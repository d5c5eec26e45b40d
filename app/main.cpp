#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/core/str.h"

namespace {

int RunHeadlessDemo(const Options& o) {
  engine::Engine engine;
  engine.random.Seed(o.seed);
  RegisterDemoScene(engine);
  engine.LoadScene("Demo");
  engine::HeadlessRunner runner(engine, o.frameSeconds);
  const std::uint64_t frames = o.frames ? o.frames : 600;
  runner.RunUntil([&] { return engine.activeScene().rootObjects().size() <= 1; }, frames);
  std::printf("headless demo: %llu frames, %.2f game seconds, %zu objects left\n",
              static_cast<unsigned long long>(runner.framesRun()), engine.time.time,
              engine.activeScene().rootObjects().size());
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
  if (!options->command.empty()) {
    std::fprintf(stderr, "timber_dash: unknown command '%s'\n\n%s", options->command[0].c_str(), UsageText());
    return 2;
  }
  return RunHeadlessDemo(*options);
}
