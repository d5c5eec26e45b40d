#pragma once
#include <string>
#include <string_view>

#include "game/save/date_time.h"
#include "game/save/save_types.h"

// The save file on disk and the files kept beside it: "<save>.bak", the previous good save, and
// "<save>.corrupt", "<save>.corrupt1"..., damaged files moved aside so that no bytes are lost.

inline std::string SaveBackupPath(const std::string& savePath) { return savePath + ".bak"; }

struct LoadedSave {
  enum class Source { None, Main, Backup };
  Source source = Source::None;  // None: no good file was found
  PlayerSaveData data;
  std::string text;  // the good file's text
};

// The main file if it is good, else its backup. A damaged file is moved aside, with a log line
// naming where; a restored backup is also written back as the main file.
LoadedSave LoadSaveWithRecovery(const std::string& savePath, std::string_view key, DateTime now);

// Renames a damaged file to the first free "<path>.corrupt[N]" (the last one is reused past
// MAX_CORRUPT_KEPT); the new name, or "" when the rename failed.
constexpr int MAX_CORRUPT_KEPT = 10;
std::string MoveDamagedAside(const std::string& path);

// Writes `text` as the save, after first storing `previousGood` (when given and not already
// there) as the backup. Each write is atomic, so a failure leaves the old file whole.
bool WriteSaveWithBackup(const std::string& savePath, std::string_view text, std::string_view previousGood);
