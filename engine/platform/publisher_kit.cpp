#include "engine/platform/publisher_kit.h"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/files.h"

namespace engine::platform {
namespace {

std::string UtcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

PublisherKit::PublisherKit(std::string eventsPath, const WallClock* clock)
    : path_(std::move(eventsPath)), clock_(clock) {}

PublisherKit* PublisherKit::Current() {
  Engine* e = Engine::Current();
  PublisherKit* k = e ? e->GetSystem<PublisherKit>() : nullptr;
  if (!k) Log::Error("Publisher kit: the running engine has none");
  return k;
}

void PublisherKit::GameStarted(int level) {
  Log::Info("Publisher kit: game started, level " + std::to_string(level));
  Write({{"event", "game_started"}, {"level", level}});
  SendPageEvent("timber:game-started", nlohmann::json{{"level", level}}.dump());
}

void PublisherKit::GameFinished(bool completed, float score) {
  Log::Info(std::string("Publisher kit: game finished, completed ") + (completed ? "true" : "false") + ", score " +
            std::to_string(score));
  nlohmann::json line{{"event", "game_finished"}, {"completed", completed}};
  // JSON has no form for NaN or infinity.
  if (std::isfinite(score))
    line["score"] = score;
  else
    line["score"] = nullptr;
  SendPageEvent("timber:game-finished", nlohmann::json{{"completed", completed}, {"score", line["score"]}}.dump());
  Write(std::move(line));
}

void PublisherKit::Write(nlohmann::json line) {
  if (path_.empty()) return;
  line["time"] = UtcStamp(clock_ ? clock_->Now() : std::chrono::system_clock::now());
  if (!AppendFile(path_, line.dump() + "\n")) Log::Error("Publisher kit: the event was not stored in " + path_);
}

}  // namespace engine::platform
