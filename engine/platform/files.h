#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// Whole-file reads and crash-safe writes. A write goes to a temporary file beside the target,
// is flushed to disk, renamed over the target, and the folder is flushed, so a crash or a full
// disk at any point leaves either the old file or the new one, never a mix.
std::optional<std::string> ReadFile(const std::string& path);
bool WriteFileAtomic(const std::string& path, std::string_view data);
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
// Renames, replacing `to`; false (and `from` untouched) on failure.
bool MoveFile(const std::string& from, const std::string& to);
bool CreateDirectories(const std::string& path);

// Test hook: makes the next atomic writes fail after writing this many bytes of the
// temporary file (as a full disk would); negative turns it off.
void SimulateWriteFailureAfter(long bytes);

}  // namespace engine::platform
