#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"
#include "game/save/date_time.h"
#include "game/save/save_types.h"

// The save file on disk and the files kept beside it: "<save>.bak", the previous good save, and
// "<save>.corrupt-<yyyyMMdd-HHmmss>[-N]", copies of damaged files kept so that no bytes are lost.

inline std::string SaveBackupPath(const std::string& savePath) { return savePath + ".bak"; }

struct LoadedSave {
  enum class Source { None, Main, Backup };
  Source source = Source::None;  // None: no readable record was found
  PlayerSaveData data;
  // The newest file that was whole, to become the next save's backup; "" when none was.
  std::string text;
  // A member of progress (save_members.h) had neither the file's value nor the backup's.
  bool progressDefaulted = false;
  // The save is there but could not be read (errno): it is not damage, and is left as it is.
  int readError = 0;
};

// The main file, its members mended from the backup where it lacks them, else the backup. A
// damaged file is moved aside and a mended one copied aside, with a log line naming where; a
// restored backup is also written back as the main file. Every member is logged that was mended.
LoadedSave LoadSaveWithRecovery(const std::string& savePath, std::string_view key, DateTime now);

// Moves (or, with `copyText`, writes a copy of) a damaged file to a new time-stamped name beside
// it and removes the oldest such copies beyond MAX_CORRUPT_KEPT; the name written, "" on failure.
constexpr int MAX_CORRUPT_KEPT = 10;
std::string MoveDamagedAside(const std::string& path, DateTime now);
std::string CopyDamagedAside(const std::string& path, std::string_view copyText, DateTime now);
// The copies of `path` set aside, oldest first.
std::vector<std::string> DamagedCopiesOf(const std::string& path);

// The names writes of the save and its backup use, worked out once for a save written in play.
struct SaveFileNames {
  engine::platform::AtomicWriteNames save, backup;
};
SaveFileNames SaveFileNamesFor(const std::string& savePath);

// Writes `text` as the save, after first storing `previousGood` (when given and not already
// there) as the backup. Each write is atomic, so a failure leaves the old file whole. `error`
// gets the errno of a failed save write.
bool WriteSaveWithBackup(const std::string& savePath, std::string_view text, std::string_view previousGood,
                         int* error = nullptr);
bool WriteSaveWithBackup(const SaveFileNames& names, std::string_view text, std::string_view previousGood,
                         int* error = nullptr);
