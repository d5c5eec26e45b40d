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
bool WriteFileAtomic(const std::string& path, std::string_view data);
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

}  // namespace engine::platform
