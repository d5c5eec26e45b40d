#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Same numbering as the message types the game's on-screen log colours by.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// Process-wide log. Listeners run on the thread that logs (always the main thread in the game).
class Log {
 public:
  using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Assert(const std::string& message);
  static void Exception(const std::string& message);
  static void Write(LogType type, const std::string& message, const std::string& stackTrace = {});

  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Lines logged on another thread while it holds them wait there, in order, until the owning
  // thread writes them: listeners only ever run on the thread that owns the log.
  struct Held {
    std::vector<std::pair<LogType, std::string>> lines;
  };
  static void HoldOnThisThread(Held* held);
  static void WriteHeld(Held& held);

  // Whether lines also go to stderr (on by default; quiet runs turn it off).
  static void SetEcho(bool echo);
  static bool Echo();
};

// Collects every log line while alive; tests assert on what was logged.
class LogCapture {
 public:
  struct Entry {
    LogType type;
    std::string message;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Contains(const std::string& fragment) const;
  bool Contains(LogType type, const std::string& fragment) const;
  int Count(LogType type) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  int id_;
};

}  // namespace engine
