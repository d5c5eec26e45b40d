#include "engine/platform/publisher_kit.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/files.h"

namespace engine::platform {
namespace {

void AppendStamp(std::string& out, std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  out.append(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm));
}

void AppendInt(std::string& out, int value) {
  char text[16];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// As the JSON library writes a number, so that a line reads as its dump would; JSON has no form
// for NaN or infinity.
void AppendScore(std::string& out, float score) {
  if (!std::isfinite(score)) {
    out += "null";
    return;
  }
  char text[64];
  out.append(text, nlohmann::detail::to_chars(text, text + sizeof text, static_cast<double>(score)));
}

}  // namespace

PublisherKit::PublisherKit(std::string eventsPath, const WallClock* clock)
    : path_(std::move(eventsPath)), clock_(clock) {
  // Each event is written into these, so that one in a frame of play allocates nothing.
  message_.reserve(128);
  detail_.reserve(64);
  line_.reserve(160);
}

PublisherKit* PublisherKit::Current() {
  Engine* e = Engine::Current();
  PublisherKit* k = e ? e->GetSystem<PublisherKit>() : nullptr;
  if (!k) Log::Error("Publisher kit: the running engine has none");
  return k;
}

// Members are written in key order, as the JSON library orders an object's.
void PublisherKit::GameStarted(int level) {
  message_ = "Publisher kit: game started, level ";
  AppendInt(message_, level);
  Log::Info(message_);
  detail_ = "{\"level\":";
  AppendInt(detail_, level);
  line_ = "{\"event\":\"game_started\",\"level\":";
  AppendInt(line_, level);
  Send("timber:game-started");
}

void PublisherKit::GameFinished(bool completed, float score) {
  char number[64];  // FLT_MAX has 39 digits before the point
  std::snprintf(number, sizeof number, "%f", static_cast<double>(score));
  message_ = "Publisher kit: game finished, completed ";
  message_ += completed ? "true" : "false";
  message_ += ", score ";
  message_ += number;
  Log::Info(message_);
  detail_ = completed ? "{\"completed\":true,\"score\":" : "{\"completed\":false,\"score\":";
  AppendScore(detail_, score);
  line_ = completed ? "{\"completed\":true" : "{\"completed\":false";
  line_ += ",\"event\":\"game_finished\",\"score\":";
  AppendScore(line_, score);
  Send("timber:game-finished");
}

// `detail_` and `line_` hold the event's members without the closing brace; the line adds its time.
void PublisherKit::Send(const char* pageEvent) {
  detail_ += '}';
  SendPageEvent(pageEvent, detail_);
  if (path_.empty()) return;
  line_ += ",\"time\":\"";
  AppendStamp(line_, clock_ ? clock_->Now() : std::chrono::system_clock::now());
  line_ += "\"}\n";
  if (!AppendFile(path_, line_)) Log::Error("Publisher kit: the event was not stored in " + path_);
}

}  // namespace engine::platform
