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

long g_failAfter = -1;

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view data) {
  std::size_t limit = data.size();
  const bool failing = g_failAfter >= 0;
  if (failing && static_cast<std::size_t>(g_failAfter) < limit) limit = static_cast<std::size_t>(g_failAfter);
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, data.data() + done, limit - done);
    if (n < 0) {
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

void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // In the browser the folder is only in memory until copied to the page's storage.
  FlushBrowserStorage();
}

std::optional<std::string> ReadOpenFile(int fd, const std::string& path, std::size_t maxBytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    Log::Error("Refusing to read " + path + ": " + std::to_string(size) + " bytes, over the limit of " +
               std::to_string(maxBytes));
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("Cannot read " + path + ": " + ErrnoText());
      return std::nullopt;
    }
    out.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read; the limit holds for what is returned.
    if (out.size() > maxBytes) {
      Log::Error("Refusing to read " + path + ": it grew over the limit of " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  return ReadFile(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
  if (path.empty()) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) Log::Error("Cannot open " + path + ": " + ErrnoText());
    return std::nullopt;
  }
  auto out = ReadOpenFile(fd, path, maxBytes);
  ::close(fd);
  return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  if (path.empty() || path.back() == '/') {
    Log::Error("Cannot write a file without a name: \"" + path + "\"");
    return false;
  }
  const std::string tmp = TemporaryPathFor(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Cannot write " + path + ": " + ErrnoText());
    return false;
  }
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  std::string why = ok ? "" : ErrnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText();
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = ErrnoText();
  }
  if (!ok) {
    Log::Error("Cannot write " + path + ": " + why + "; the previous file is kept");
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

bool WriteBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool AppendFile(const std::string& path, std::string_view data) {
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
  SyncFolder(FolderOf(to));
  return true;
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool RemoveStaleTemporary(const std::string& path) {
  const std::string tmp = TemporaryPathFor(path);
  if (!FileExists(tmp)) return false;
  Log::Warning("Removing " + tmp + ", left by a write that did not finish");
  return RemoveFile(tmp);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void SimulateWriteFailureAfter(long bytes) { g_failAfter = bytes; }

}  // namespace engine::platform
