#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::platform {

// Whole-file reads and crash-safe writes. A write goes to a temporary file beside the target,
// is flushed to disk, renamed over the target, and the folder is flushed, so a crash or a full
// disk at any point leaves either the old file or the new one, never a mix.

// Missing files and anything that is not a regular file read as nullopt (not logged: a missing
// file is normal); read errors are logged.
std::optional<std::string> ReadFile(const std::string& path);
// As above, but a file over `maxBytes` is refused with a log line before any of it is read.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes);

// A read that tells a missing file from one that is there but cannot be read (permissions, a
// folder in its place, a link loop, an I/O error): the second must not be taken for damage.
struct ReadOutcome {
  enum class Status { Ok, Missing, Failed, TooLarge };
  Status status = Status::Missing;
  std::string data;
  int error = 0;  // errno of a failed read
};
ReadOutcome ReadFileChecked(const std::string& path, std::size_t maxBytes);

// A write through a symbolic link writes the link's target (the link stays); a link to
// something that is not a regular file is refused. `error`, when given, gets the errno of a failure.
bool WriteFileAtomic(const std::string& path, std::string_view data);
bool WriteFileAtomic(const std::string& path, std::string_view data, int* error);
// What a write waits for. Without `data` a power cut may leave the new name over a torn file;
// without `folder` it may bring the old file back. Either is for a write whose folder another
// flushed write follows at once, or whose loss the reader can tell and survive.
struct WriteFlush {
  bool data = true;
  bool folder = true;
};
bool WriteFileAtomic(const std::string& path, std::string_view data, int* error, WriteFlush flush);
// The names an atomic write of one file uses, worked out once: a file written again and again in
// play (the save) then builds no string per write. A link put in its place since is still followed.
struct AtomicWriteNames {
  std::string path, temporary, folder;
};
AtomicWriteNames WriteNamesFor(const std::string& path);
bool WriteFileAtomic(const AtomicWriteNames& names, std::string_view data, int* error, WriteFlush flush = {});
// Whether `path` is a regular file holding exactly `expected`; compared as it is read, nothing kept.
bool FileHolds(const std::string& path, std::string_view expected);
// "ENOSPC" for ENOSPC, and so on; the number for codes without a name here.
std::string ErrorName(int error);
// The file a write of `path` replaces: `path` itself, or the end of its chain of links.
std::string WriteTargetOf(const std::string& path);
bool WriteBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
// Appends with one write call, so a line is never interleaved with another writer's; creates the file.
bool AppendFile(const std::string& path, std::string_view data);
bool FileExists(const std::string& path);
std::optional<std::uint64_t> FileSize(const std::string& path);
bool RemoveFile(const std::string& path);
// Renames, replacing `to`; false (and `from` untouched) on failure.
bool MoveFile(const std::string& from, const std::string& to);
bool CreateDirectories(const std::string& path);

// The temporary file an atomic write of `path` uses. One left behind by a crash holds an
// unfinished write; RemoveStaleTemporary deletes it (true when there was one).
std::string TemporaryPathFor(const std::string& path);
bool RemoveStaleTemporary(const std::string& path);

// `folder` + "/" + `name`, without doubling a trailing slash.
std::string JoinPath(const std::string& folder, const std::string& name);

// Test hook: makes the next atomic writes fail after writing this many bytes of the
// temporary file (as a full disk would); negative turns it off.
void SimulateWriteFailureAfter(long bytes);
// Test hook: makes reads of the existing file `path` fail with this errno (0 turns it off), as a
// file the process may not read would; root reads through permissions, so tests need this.
void SimulateReadFailure(const std::string& path, int error);

}  // namespace engine::platform
