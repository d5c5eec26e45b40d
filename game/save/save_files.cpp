/*
 * Loads the save from disk with its backup to fall back on, and writes both. LoadSaveWithRecovery
 * returns at once when the save needed no mending; otherwise it reads the backup too, fills
 * faulted members from it and puts the damaged file, or a copy, aside under a time-stamped name.
 * The number of those copies is limited, the oldest going first. WriteSaveWithBackup puts the
 * previous good text in the backup before it replaces the save. Loading is thus more than a read:
 * it can rename, remove and write files.
 */
#include "game/save/save_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "game/save/save_codec.h"
#include "game/save/save_ranges.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;

struct ReadSave {
  // Good means that a record was decoded, not that it has no faults; `report` tells that. `data`
  // and `text` are filled for Good alone.
  enum Kind { Missing, Good, Damaged, Unreadable } kind = Missing;
  PlayerSaveData data;
  std::string text;
  SaveDecodeReport report;
  std::string why;  // Damaged: what is wrong
  int error = 0;    // Unreadable: errno
};

ReadSave Read(const std::string& path, std::string_view key, DateTime now) {
  ReadSave r;
  auto file = engine::platform::ReadFileChecked(path, MAX_SAVE_FILE_SIZE);
  using Status = engine::platform::ReadOutcome::Status;
  if (file.status == Status::Missing) return r;
  if (file.status == Status::Failed) {
    r.kind = ReadSave::Unreadable;
    r.error = file.error;
    return r;
  }
  // An oversized file counts as damage and will be moved aside, while a failed read is kept apart
  // from it, because the contents are then unknown and the file has to stay where it is.
  if (file.status == Status::TooLarge) {
    r.kind = ReadSave::Damaged;
    r.why = "it is " + std::to_string(engine::platform::FileSize(path).value_or(0)) + " bytes, far larger than any save";
    return r;
  }
  auto decoded = DecodeSaveFile(file.data, key, now, &r.why, &r.report);
  if (!decoded) {
    r.kind = ReadSave::Damaged;
    return r;
  }
  r.kind = ReadSave::Good;
  r.data = std::move(*decoded);
  r.text = std::move(file.data);
  return r;
}

void SetAside(const std::string& path, const std::string& why, DateTime now) {
  const std::string aside = MoveDamagedAside(path, now);
  if (aside.empty())
    Log::Error("Save file " + path + " is damaged (" + why + ") and could not be moved aside; it is left in place");
  else
    Log::Error("Save file " + path + " is damaged (" + why + "); kept as " + aside);
}

// One line per faulted member: what was wrong and where its value now comes from.
bool MendFromBackup(const std::string& path, const ReadSave& file, const ReadSave* backup, PlayerSaveData& out) {
  // `out` must come in as a copy of the file's own record, since members without a fault are left
  // alone. With a null `backup` the values the decoder left in faulted members stand. The result
  // says whether a progress member ended that way.
  bool progressDefaulted = false;
  std::vector<SaveMember> done;
  for (const MemberFault& f : file.report.faults) {
    if (std::find(done.begin(), done.end(), f.member) != done.end()) continue;
    done.push_back(f.member);
    std::string why;
    // A map can have several faults, one for each bad entry. They are joined into one message, and
    // `done` keeps the member from being mended and logged twice.
    for (const MemberFault& g : file.report.faults)
      if (g.member == f.member) why += (why.empty() ? "" : "; ") + g.why;
    const bool fromBackup = backup && !backup->report.Faulted(f.member);
    if (fromBackup) MendSaveMember(f.member, backup->data, out);
    progressDefaulted = progressDefaulted || (!fromBackup && IsProgressMember(f.member));
    Log::Warning("Save file " + path + ": member '" + SaveMemberName(f.member) + "' " + why + "; " +
                 (fromBackup ? "the backup's value " : "the default ") + SaveMemberText(f.member, out) + " is used");
  }
  for (const std::string& repair : file.report.repairs) Log::Warning("Save file " + path + ": " + repair);
  return progressDefaulted;
}

void KeepCopy(const std::string& path, const std::string& text, DateTime now) {
  const std::string aside = CopyDamagedAside(path, text, now);
  if (aside.empty())
    Log::Error("Save file " + path + " needed mending and no copy of it could be kept");
  else
    Log::Warning("Save file " + path + " needed mending; the file as it was is kept as " + aside);
}

// Padded to 15 characters, yyyymmdd-hhmmss, so that sorting as text sorts by time. DamagedCopies
// cuts the stamp out by that length, so the two must change together.
std::string Stamp(DateTime now) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  return buf;
}

// The copies of `path` set aside, oldest first: by time stamp, then by their count.
std::vector<fs::path> DamagedCopies(const std::string& path) {
  const fs::path file(path);
  const std::string prefix = file.filename().string() + ".corrupt-";
  std::vector<std::pair<std::pair<std::string, long>, fs::path>> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file.has_parent_path() ? file.parent_path() : ".", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 15) continue;
    const std::string stamp = name.substr(prefix.size(), 15);
    const std::string rest = name.substr(prefix.size() + 15);
    // Compared as a number because "-10" would sort before "-2" as text. A name without a suffix
    // counts as 1, matching FreeAsideName, whose suffixes start at 2.
    const long count = rest.size() > 1 && rest[0] == '-' ? std::strtol(rest.c_str() + 1, nullptr, 10) : 1;
    found.push_back({{stamp, count}, entry.path()});
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

std::string FreeAsideName(const std::string& path, DateTime now) {
  const std::string base = path + ".corrupt-" + Stamp(now);
  std::string name = base;
  for (int n = 2; engine::platform::FileExists(name) || fs::is_symlink(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

void RemoveOldest(const std::string& path) {
  auto copies = DamagedCopies(path);
  // Written as a sum because size() - MAX_CORRUPT_KEPT would wrap to a huge unsigned number when
  // fewer copies exist than are kept.
  for (std::size_t i = 0; i + MAX_CORRUPT_KEPT < copies.size(); ++i) {
    std::error_code ec;
    if (fs::remove(copies[i], ec))
      Log::Info("Removed the oldest damaged save copy " + copies[i].string() + " (the newest " +
                std::to_string(MAX_CORRUPT_KEPT) + " are kept)");
  }
}

}  // namespace

std::vector<std::string> DamagedCopiesOf(const std::string& path) {
  std::vector<std::string> out;
  for (const auto& p : DamagedCopies(path)) out.push_back(p.string());
  return out;
}

std::string MoveDamagedAside(const std::string& path, DateTime now) {
  const std::string target = FreeAsideName(path, now);
  if (!engine::platform::MoveFile(path, target)) return std::string();
  // Comes after the move, so that a failed move costs no older copy and the new one counts towards
  // the limit.
  RemoveOldest(path);
  return target;
}

std::string CopyDamagedAside(const std::string& path, std::string_view copyText, DateTime now) {
  const std::string target = FreeAsideName(path, now);
  if (!engine::platform::WriteFileAtomic(target, copyText)) return std::string();
  RemoveOldest(path);
  return target;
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

  ReadSave main = Read(savePath, key, now);
  // Has to run before clean() is asked, since it is handed the report's own list of repairs.
  if (main.kind == ReadSave::Good) RepairRanges(main.data, main.report.repairs);
  if (main.kind == ReadSave::Good && main.report.clean()) {
    out.source = LoadedSave::Source::Main;
    out.data = std::move(main.data);
    out.text = std::move(main.text);
    return out;
  }
  if (main.kind == ReadSave::Unreadable) {
    out.readError = main.error;
    Log::Error("Save file " + savePath + " cannot be read (" + std::strerror(main.error) +
               "); it is left as it is and the game plays from memory until it can be read");
  }
  if (main.kind == ReadSave::Damaged) SetAside(savePath, main.why, now);

  const std::string backupPath = SaveBackupPath(savePath);
  ReadSave backup = Read(backupPath, key, now);
  if (backup.kind == ReadSave::Good) RepairRanges(backup.data, backup.report.repairs);
  if (backup.kind == ReadSave::Damaged) SetAside(backupPath, backup.why, now);
  if (backup.kind == ReadSave::Unreadable)
    Log::Error("Save backup " + backupPath + " cannot be read (" + std::strerror(backup.error) + "); it is left as it is");
  const bool backupGood = backup.kind == ReadSave::Good;
  // A backup with faults can still mend the save in members where it has none itself.
  // `backupClean` decides about `out.text`, which is set from text that needed no mending.
  const bool backupClean = backupGood && backup.report.clean();

  if (main.kind == ReadSave::Good) {
    out.source = LoadedSave::Source::Main;
    out.data = main.data;
    out.progressDefaulted = MendFromBackup(savePath, main, backupGood ? &backup : nullptr, out.data);
    // The save on disk is not rewritten in this branch: the mended record exists in `out.data`
    // until the caller saves it.
    KeepCopy(savePath, main.text, now);
    if (backupClean) out.text = backup.text;
    return out;
  }
  if (backupGood) {
    out.source = LoadedSave::Source::Backup;
    out.data = backup.data;
    Log::Warning("Save progress restored from the backup " + backupPath);
    if (!backupClean) {
      // No second source is left here, so the backup's own faults end as defaults.
      out.progressDefaulted = MendFromBackup(backupPath, backup, nullptr, out.data);
      KeepCopy(backupPath, backup.text, now);
    } else {
      out.text = backup.text;
    }
    // Never over a save that is there but unreadable: it may hold newer progress.
    if (main.kind != ReadSave::Unreadable) engine::platform::WriteFileAtomic(savePath, backup.text);
    return out;
  }
  // Neither file gave a record. Apart from `readError`, set when the save was unreadable, `out` is
  // as LoadedSave starts out.
  return out;
}

SaveFileNames SaveFileNamesFor(const std::string& savePath) {
  return {engine::platform::WriteNamesFor(savePath), engine::platform::WriteNamesFor(SaveBackupPath(savePath))};
}

bool WriteSaveWithBackup(const std::string& savePath, std::string_view text, std::string_view previousGood,
                         int* error) {
  return WriteSaveWithBackup(SaveFileNamesFor(savePath), text, previousGood, error);
}

// The order matters: with A as the previous text and B to write, the backup becomes A before the
// save becomes B. The backup is left alone when there is no previous text, when it equals the new
// one, or when the backup holds it already.
bool WriteSaveWithBackup(const SaveFileNames& names, std::string_view text, std::string_view previousGood,
                         int* error) {
  // The backup holds a save that is already on disk and it is only read when the save is
  // damaged: it waits for no flush; the save's flush of their shared folder follows at once.
  if (!previousGood.empty() && previousGood != text && !engine::platform::FileHolds(names.backup.path, previousGood))
    engine::platform::WriteFileAtomic(names.backup, previousGood, nullptr, {.data = false, .folder = false});
  // The result and `error` concern the save alone, not the backup write before it.
  return engine::platform::WriteFileAtomic(names.save, text, error);
}
