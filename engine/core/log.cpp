/*
 * Sends each log line to stderr and to the registered listeners, or, while the calling thread has
 * a Held buffer set, into that buffer alone. Listeners, the id counter and the echo flag share one
 * process-wide registry. A thread that set a buffer leaves its lines there until WriteHeld replays
 * them through Write. LogCapture is a listener itself, registered from its construction to its
 * destruction.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Registry {
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  bool echo = true;
};

// Built on first use, so a line logged while other statics are being constructed still finds a
// registry.
Registry& registry() {
  static Registry r;
  return r;
}

thread_local Log::Held* t_held = nullptr;

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Log::Info(const std::string& message) { Write(LogType::Log, message); }
void Log::Warning(const std::string& message) { Write(LogType::Warning, message); }
void Log::Error(const std::string& message) { Write(LogType::Error, message); }
void Log::Assert(const std::string& message) { Write(LogType::Assert, message); }
void Log::Exception(const std::string& message) { Write(LogType::Exception, message); }

void Log::Write(LogType type, const std::string& message, const std::string& stackTrace) {
  if (t_held) {
    t_held->lines.emplace_back(type, message);
    return;
  }
  auto& r = registry();
  if (r.echo) {
    if (type == LogType::Log)
      std::fprintf(stderr, "%s\n", message.c_str());
    else
      std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
  }
  // A copy, so a listener may add or remove listeners while being called.
  auto listeners = r.listeners;
  // A listener removed during this loop still gets this line; one added gets the next.
  for (auto& [id, fn] : listeners) fn(message, stackTrace, type);
}

int Log::AddListener(Listener listener) {
  auto& r = registry();
  r.listeners.emplace_back(r.nextId, std::move(listener));
  // Ids count up from 1 and are not handed out twice, so removing an old id can't hit a newer
  // listener.
  return r.nextId++;
}

void Log::RemoveListener(int id) {
  auto& l = registry().listeners;
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->first == id) {
      l.erase(it);
      // The erase invalidated the iterator, so the loop must end here.
      return;
    }
  }
}

void Log::HoldOnThisThread(Held* held) { t_held = held; }

void Log::WriteHeld(Held& held) {
  // Needs no buffer set on the calling thread, or Write would append the lines there instead of
  // delivering them.
  for (auto& [type, message] : held.lines) Write(type, message);
  held.lines.clear();
}

void Log::SetEcho(bool echo) { registry().echo = echo; }
bool Log::Echo() { return registry().echo; }

LogCapture::LogCapture() {
  // The listener keeps this object's address, so the destructor has to remove it.
  id_ = Log::AddListener([this](const std::string& m, const std::string&, LogType t) { entries_.push_back({t, m}); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(const std::string& fragment) const {
  for (auto& e : entries_)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogType type, const std::string& fragment) const {
  for (auto& e : entries_)
    if (e.type == type && e.message.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogType type) const {
  int n = 0;
  for (auto& e : entries_) n += e.type == type;
  return n;
}

}  // namespace engine
