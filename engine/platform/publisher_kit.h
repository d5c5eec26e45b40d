#pragma once
#include <string>

#include "engine/core/system.h"

namespace engine {
class Engine;
class WallClock;
}  // namespace engine

namespace engine::platform {

// The publisher's advertising and analytics kit as this build has it: each event goes to the log
// and, as one JSON line, to a file in the data folder. Nothing is returned to the game; a file
// that cannot be written is logged and the game goes on.
class PublisherKit : public EngineSystem {
 public:
  // `clock` stamps the lines (pinned in tests); null uses the system clock. Empty path: log only.
  explicit PublisherKit(std::string eventsPath, const WallClock* clock = nullptr);

  // The kit of Engine::Current(), or nullptr (logged) when it has none.
  static PublisherKit* Current();

  void GameStarted(int level);
  void GameFinished(bool completed, float score);

  const std::string& eventsPath() const { return path_; }
  static constexpr const char* kFileName = "analytics.jsonl";

 private:
  void Send(const char* pageEvent);
  std::string path_;
  const WallClock* clock_;
  std::string message_, detail_, line_;
};

}  // namespace engine::platform
