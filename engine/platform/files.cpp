/*
 * Reads whole files under a size limit and replaces files through a temporary one that is renamed
 * into place. Reads meet in ReadFileChecked, whose outcome ReadFile narrows to text or nullopt.
 * Atomic writes first settle which file is the real target, then WriteThrough does the writing,
 * flushing and renaming. Failures travel as errno values, saved before a later call can change
 * them. The two simulated failures live in plain globals without a lock, read by the write loop,
 * by ReadFileChecked and by FileHolds.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/browser_page.h"

namespace engine::platform {
namespace {

// Negative means off; 0 is a real setting that fails before the first byte.
long g_failAfter = -1;
int g_readFailure = 0;
std::string g_readFailurePath;

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "saves/a.txt" gives "saves", "/a.txt" gives "/", and a bare "a.txt" gives ".", so the result
  // can be opened as a folder.
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view data) {
  std::size_t limit = data.size();
  const bool failing = g_failAfter >= 0;
  // With g_failAfter at 10, 100 bytes stop after 10 and report ENOSPC below, while 8 bytes are
  // written whole and succeed.
  if (failing && static_cast<std::size_t>(g_failAfter) < limit) limit = static_cast<std::size_t>(g_failAfter);
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, data.data() + done, limit - done);
    if (n < 0) {
      // A signal that arrives before anything is written is no failure; the same piece is tried
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (failing && limit < data.size()) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

// Makes a rename in this folder durable. It returns nothing: by now the new name is in place, and
// a folder that cannot be opened or flushed does not undo that.
void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // In the browser the folder is only in memory until copied to the page's storage.
  FlushBrowserStorage();
}

ReadOutcome Failed(int error) {
  ReadOutcome out;
  out.status = ReadOutcome::Status::Failed;
  out.error = error;
  return out;
}

ReadOutcome ReadOpenFile(int fd, const std::string& path, std::size_t maxBytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Failed(errno);
  // Opening a folder read-only succeeds, so it is caught here and reported as EISDIR; pipes,
  // devices and the like give EINVAL.
  if (!S_ISREG(st.st_mode)) return Failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  ReadOutcome out;
  if (size > maxBytes) {
    Log::Error("Refusing to read " + path + ": " + std::to_string(size) + " bytes, over the limit of " +
               std::to_string(maxBytes));
    out.status = ReadOutcome::Status::TooLarge;
    return out;
  }
  // The size only saves regrowing the string. The loop reads to the end of the file, so one that
  // shrinks or grows meanwhile is returned as it was found.
  out.data.reserve(static_cast<std::size_t>(size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before logging, which may change errno.
      const int error = errno;
      Log::Error("Cannot read " + path + ": " + std::strerror(error));
      return Failed(error);
    }
    out.data.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read; the limit holds for what is returned.
    if (out.data.size() > maxBytes) {
      Log::Error("Refusing to read " + path + ": it grew over the limit of " + std::to_string(maxBytes) + " bytes");
      out.data.clear();
      out.status = ReadOutcome::Status::TooLarge;
      return out;
    }
  }
  out.status = ReadOutcome::Status::Ok;
  return out;
}

// Follows a chain of links to its end; "" for a loop or an over-long chain.
std::string FollowLinks(const std::string& path) {
  std::string at = path;
  // Each pass looks at one name, so a chain of 39 links reaches its end on the last pass and a
  // loop runs out of passes.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A name that does not exist ends the chain too, so a new file, or the missing end of a link,
    // can be a write target.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    // A relative link counts from the folder holding it: "/d/save" pointing to "real/s1" becomes
    // "/d/real/s1".
    at = link.is_absolute() ? link.string() : (std::filesystem::path(FolderOf(at)) / link).string();
  }
  return std::string();
}

// Takes the code as an argument instead of reading errno, and returns false so that callers can
// refuse in one statement.
bool Refuse(const std::string& path, int* error, int code, const std::string& why) {
  if (error) *error = code;
  Log::Error("Cannot write " + path + ": " + why);
  return false;
}

// Temporary file, flush, rename over `target`, flush of its folder; `path` is the name in messages.
bool WriteThrough(const std::string& path, const std::string& target, const std::string& tmp,
                  const std::string& folder, std::string_view data, int* error, WriteFlush flush) {
  // O_TRUNC clears what an unfinished write left under this name. Mode 0600 lets only the owner
  // read a newly created file, and the rename carries that mode to the target.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int code = errno;
    return Refuse(path, error, code, std::strerror(code));
  }
  // The data is flushed before the rename; otherwise the new name could reach the disk ahead of
  // its contents.
  bool ok = WriteAll(fd, data) && (!flush.data || ::fsync(fd) == 0);
  int code = ok ? 0 : errno;
  // Close can report a late write error, but it must not replace the code of an earlier failure.
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    // The target is touched only by the rename, so whichever step failed, its old contents remain.
    return Refuse(path, error, code, std::string(std::strerror(code)) + "; the previous file is kept");
  }
  if (flush.folder) SyncFolder(folder);
  return true;
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  return ReadFile(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
  ReadOutcome r = ReadFileChecked(path, maxBytes);
  if (r.status != ReadOutcome::Status::Ok) return std::nullopt;
  // Moved explicitly because a member of a local is otherwise copied on return.
  return std::move(r.data);
}

ReadOutcome ReadFileChecked(const std::string& path, std::size_t maxBytes) {
  // The default outcome is Missing, so an empty path reads like an absent file and logs nothing.
  if (path.empty()) return {};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    const int error = errno;
    Log::Error("Cannot open " + path + ": " + std::strerror(error));
    return Failed(error);
  }
  // The simulated failure comes after a successful open, so a missing file still reads as Missing.
  // The path must match the hook's text exactly.
  ReadOutcome out = g_readFailure != 0 && path == g_readFailurePath ? Failed(g_readFailure) : ReadOpenFile(fd, path, maxBytes);
  ::close(fd);
  return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view data) { return WriteFileAtomic(path, data, nullptr); }

bool WriteFileAtomic(const std::string& path, std::string_view data, int* error) {
  return WriteFileAtomic(path, data, error, WriteFlush{});
}

bool WriteFileAtomic(const std::string& path, std::string_view data, int* error, WriteFlush flush) {
  if (path.empty() || path.back() == '/') return Refuse(path, error, EINVAL, "a file needs a name");
  // Renaming over a link would replace it by a plain file: the write goes to what it points at.
  const std::string target = WriteTargetOf(path);
  if (target.empty()) return Refuse(path, error, ELOOP, "its links form a loop; nothing is written");
  struct stat st {};
  // A failed stat passes, since the target need not exist yet.
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Refuse(path, error, EINVAL, target + " is not a regular file; nothing is written");
  return WriteThrough(path, target, TemporaryPathFor(target), FolderOf(target), data, error, flush);
}

AtomicWriteNames WriteNamesFor(const std::string& path) { return {path, TemporaryPathFor(path), FolderOf(path)}; }

bool WriteFileAtomic(const AtomicWriteNames& names, std::string_view data, int* error, WriteFlush flush) {
  struct stat st {};
  // ENOENT means a new file. An empty name and a missing name ending in a slash give ENOENT too,
  // hence the extra tests below.
  const bool plain = ::lstat(names.path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
  // Anything but a plain file or none (a link, a folder, a nameless path) takes the careful way.
  if (!plain || names.path.empty() || names.path.back() == '/') return WriteFileAtomic(names.path, data, error, flush);
  // No links to follow here, so the prepared names are used as they are.
  return WriteThrough(names.path, names.path, names.temporary, names.folder, data, error, flush);
}

bool FileHolds(const std::string& path, std::string_view expected) {
  if (g_readFailure != 0 && path == g_readFailurePath) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Comparing sizes first settles most differences without reading.
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == expected.size();
  char buffer[4096];
  std::size_t done = 0;
  while (same) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // At the end of the file the count must match as well, in case it shrank after the size
      // check; an empty file matches an empty `expected` here.
      same = n == 0 && done == expected.size();
      break;
    }
    const auto got = static_cast<std::size_t>(n);
    // The bound is tested first so that memcmp stays inside `expected` if the file grew. For 5000
    // bytes, the reads compare 4096 and then 904.
    same = done + got <= expected.size() && std::memcmp(buffer, expected.data() + done, got) == 0;
    done += got;
  }
  ::close(fd);
  return same;
}

std::string WriteTargetOf(const std::string& path) { return FollowLinks(path); }

std::string ErrorName(int error) {
  switch (error) {
    case ENOSPC: return "ENOSPC";
    case EDQUOT: return "EDQUOT";
    case EACCES: return "EACCES";
    case EPERM: return "EPERM";
    case EROFS: return "EROFS";
    case EIO: return "EIO";
    case ENOENT: return "ENOENT";
    case ENOTDIR: return "ENOTDIR";
    case EISDIR: return "EISDIR";
    case ELOOP: return "ELOOP";
    case EINVAL: return "EINVAL";
    default: return "errno" + std::to_string(error);
  }
}

bool WriteBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool AppendFile(const std::string& path, std::string_view data) {
  // Writes into the file itself, with no temporary and no flush; O_APPEND puts each write at the
  // current end. Bytes written before a failure stay.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Cannot append to " + path + ": " + ErrnoText());
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!ok) Log::Error("Cannot append to " + path + ": " + ErrnoText());
  ::close(fd);
  return ok;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // stat follows links: a link to a regular file counts, a dangling one does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool MoveFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  // Only the destination's folder is flushed.
  SyncFolder(FolderOf(to));
  return true;
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // checking the result.
  return std::filesystem::is_directory(path, ec);
}

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool RemoveStaleTemporary(const std::string& path) {
  const std::string tmp = TemporaryPathFor(path);
  // Only a regular file is removed; anything else under that name is left alone.
  if (!FileExists(tmp)) return false;
  Log::Warning("Removing " + tmp + ", left by a write that did not finish");
  return RemoveFile(tmp);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder adds no slash, which would turn a relative name into an absolute one.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void SimulateWriteFailureAfter(long bytes) { g_failAfter = bytes; }
void SimulateReadFailure(const std::string& path, int error) {
  g_readFailure = error;
  g_readFailurePath = path;
}

}  // namespace engine::platform
