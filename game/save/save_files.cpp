#include "game/save/save_files.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "game/save/save_codec.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;

enum class Read { Missing, Good, Damaged };

Read ReadSave(const std::string& path, std::string_view key, DateTime now, PlayerSaveData& data, std::string& text,
              std::string& why) {
  if (!engine::platform::FileExists(path)) return Read::Missing;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    why = "its size cannot be read";
    return Read::Damaged;
  }
  if (size > MAX_SAVE_FILE_SIZE) {
    why = "it is " + std::to_string(size) + " bytes, far larger than any save";
    return Read::Damaged;
  }
  auto bytes = engine::platform::ReadFile(path);
  if (!bytes) {
    why = "it cannot be read";
    return Read::Damaged;
  }
  auto decoded = DecodeSaveFile(*bytes, key, now, &why);
  if (!decoded) return Read::Damaged;
  data = std::move(*decoded);
  text = std::move(*bytes);
  return Read::Good;
}

void SetAside(const std::string& path, const std::string& why) {
  const std::string aside = MoveDamagedAside(path);
  if (aside.empty())
    Log::Error("Save file " + path + " is damaged (" + why + ") and could not be moved aside; it is left in place");
  else
    Log::Error("Save file " + path + " is damaged (" + why + "); kept as " + aside);
}

}  // namespace

std::string MoveDamagedAside(const std::string& path) {
  std::string target;
  for (int n = 0; n < MAX_CORRUPT_KEPT; ++n) {
    target = path + ".corrupt" + (n == 0 ? std::string() : std::to_string(n));
    std::error_code ec;
    if (!fs::exists(target, ec)) break;
  }
  return engine::platform::MoveFile(path, target) ? target : std::string();
}

LoadedSave LoadSaveWithRecovery(const std::string& savePath, std::string_view key, DateTime now) {
  LoadedSave out;
  // A crash during a write can leave its temporary file; the save itself is whole either way.
  const std::string temp = savePath + ".tmp";
  if (engine::platform::FileExists(temp) && engine::platform::RemoveFile(temp))
    Log::Info("Removed the unfinished save write " + temp);
  // The backup is written the same way, and a crash can leave its temporary file too.
  if (engine::platform::RemoveStaleTemporary(SaveBackupPath(savePath)))
    Log::Info("Removed the unfinished backup write " + engine::platform::TemporaryPathFor(SaveBackupPath(savePath)));

  std::string why;
  const Read main = ReadSave(savePath, key, now, out.data, out.text, why);
  if (main == Read::Good) {
    out.source = LoadedSave::Source::Main;
    return out;
  }
  if (main == Read::Damaged) SetAside(savePath, why);

  const std::string backup = SaveBackupPath(savePath);
  const Read bak = ReadSave(backup, key, now, out.data, out.text, why);
  if (bak == Read::Good) {
    out.source = LoadedSave::Source::Backup;
    Log::Warning("Save progress restored from the backup " + backup);
    engine::platform::WriteFileAtomic(savePath, out.text);
    return out;
  }
  if (bak == Read::Damaged) SetAside(backup, why);
  out.data = PlayerSaveData();
  out.text.clear();
  return out;
}

bool WriteSaveWithBackup(const std::string& savePath, std::string_view text, std::string_view previousGood) {
  if (!previousGood.empty() && previousGood != text) {
    const std::string backup = SaveBackupPath(savePath);
    const auto current = engine::platform::ReadFile(backup);
    if (!current || *current != previousGood) engine::platform::WriteFileAtomic(backup, previousGood);
  }
  return engine::platform::WriteFileAtomic(savePath, text);
}
