#pragma once
#include <map>
#include <string>
#include <variant>

#include "engine/core/system.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// The player's stored preferences: integer, float and text values under text keys. Changes stay
// in memory until Save(), which replaces the file atomically. A file that cannot be read back is
// copied aside (name + ".corrupt") and logged; the values it held read as their defaults.
//
// One per engine, added as a system; static game code reaches it through Current().
class Settings : public EngineSystem {
 public:
  // In memory only: Save() writes nothing (tests, tools).
  Settings() = default;
  // Backed by `filePath`, which is read now.
  explicit Settings(std::string filePath);
  // Writes what SaveSoon() asked for and is not written yet.
  ~Settings() override;

  // The settings of Engine::Current(), or nullptr (logged) when it has none.
  static Settings* Current();
  static Settings* Of(const Engine& engine);

  // A value stored as another type reads as `fallback`, as an absent one does.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  // Non-finite values have no file form; they are refused with a log line.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every value to the file when any differs from it; false (logged, memory unchanged)
  // when the write failed.
  bool Save();
  // Within a frame of the engine these settings belong to: Save() at the start of the next frame
  // (or when the settings are destroyed), so the changes of a frame reach the disk in one write,
  // after the frame was drawn. Outside a frame: Save() now.
  void SaveSoon();
  void OnInput(Engine&) override;
  // Whether there are changes that Save() has not written.
  bool dirty() const { return dirty_; }
  const std::string& filePath() const { return path_; }

  // The largest file read back; a bigger one counts as damaged.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  void Put(const std::string& key, Value value);
  void KeepAside(const std::string& bytes, const std::string& why);

  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool saveAsked_ = false;
};

}  // namespace engine::platform
