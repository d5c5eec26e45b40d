/*
 * Exercises reading, atomic replacing, appending and comparing of files against a real temporary
 * folder. An atomic write goes to a temporary name first and then takes the place of the target,
 * so the tests keep checking two things after success and failure alike: the target holds entirely
 * old or entirely new content, and no temporary remains. Disk-full and read errors are injected
 * through process-wide switches, which have to be turned off again before normal calls can
 * succeed. LogCapture confirms that failures are also logged.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <string>

#include "engine/core/log.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using namespace engine::platform;

// Limits the simulated fault to a scope. The switch is global, so the destructor's -1 has to run
// before any write that is meant to succeed, even when an assertion leaves the test early.
struct FailureAfter {
  explicit FailureAfter(long bytes) { SimulateWriteFailureAfter(bytes); }
  ~FailureAfter() { SimulateWriteFailureAfter(-1); }
};

TEST(Files, AtomicWriteReplacesAndReadsBack) {
  test::TempDir dir;
  const std::string path = dir.File("a.txt");
  EXPECT_FALSE(ReadFile(path).has_value());
  ASSERT_TRUE(WriteFileAtomic(path, "first"));
  // The explicit length of 7 keeps the zero byte and what follows it; built from the bare literal,
  // the string would stop at "sec".
  ASSERT_TRUE(WriteFileAtomic(path, std::string("sec\0ond", 7)));
  EXPECT_EQ(ReadFile(path), std::string("sec\0ond", 7));
  EXPECT_FALSE(FileExists(TemporaryPathFor(path)));
  EXPECT_EQ(FileSize(path), 7u);
}

// A full disk at any byte of the new content: the old file must survive whole, the temporary
// must be gone, and the next write must work again.
TEST(Files, WriteFailingMidwayKeepsTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.File("save");
  // Old and new text differ in both length and letter, so a truncated or mixed file cannot pass
  // for either.
  const std::string oldText(300, 'o');
  const std::string newText(1000, 'n');
  ASSERT_TRUE(WriteFileAtomic(path, oldText));
  // Cuts before the first byte, after it, midway, and one byte short of the 1000.
  for (long cut : {0L, 1L, 499L, 999L}) {
    // A new capture for each cut, so an error logged in an earlier round cannot satisfy this
    // round's check.
    engine::LogCapture log;
    {
      FailureAfter fail(cut);
      EXPECT_FALSE(WriteFileAtomic(path, newText)) << cut;
    }
    EXPECT_EQ(ReadFile(path), oldText) << cut;
    EXPECT_FALSE(FileExists(TemporaryPathFor(path))) << cut;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, path)) << cut;
  }
  ASSERT_TRUE(WriteFileAtomic(path, newText));
  EXPECT_EQ(ReadFile(path), newText);
}

TEST(Files, WritesIntoMissingOrReadOnlyFoldersFailWithALogLine) {
  test::TempDir dir;
  engine::LogCapture log;
  EXPECT_FALSE(WriteFileAtomic(dir.File("missing/x"), "x"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "missing/x"));
  EXPECT_FALSE(WriteFileAtomic("", "x"));
  // A path ending in a slash names a folder, so there is no file to write.
  EXPECT_FALSE(WriteFileAtomic(dir.path() + "/", "x"));
  if (::geteuid() != 0) {  // root writes anywhere
    const std::string ro = dir.File("ro");
    ASSERT_TRUE(CreateDirectories(ro));
    ASSERT_TRUE(WriteFileAtomic(ro + "/f", "old"));
    ::chmod(ro.c_str(), 0500);
    // The existing file is itself writable. The write fails because replacing it needs a new entry
    // in the folder, which mode 0500 forbids.
    EXPECT_FALSE(WriteFileAtomic(ro + "/f", "new"));
    ::chmod(ro.c_str(), 0700);
    EXPECT_EQ(ReadFile(ro + "/f"), "old");
  }
}

TEST(Files, ReadRefusesOversizeFilesAndFolders) {
  test::TempDir dir;
  const std::string path = dir.File("big");
  ASSERT_TRUE(WriteFileAtomic(path, std::string(2048, 'x')));
  engine::LogCapture log;
  // The limit is inclusive: 2048 bytes are refused at 2047 and accepted at 2048.
  EXPECT_FALSE(ReadFile(path, 2047).has_value());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, path));
  EXPECT_EQ(ReadFile(path, 2048)->size(), 2048u);
  EXPECT_FALSE(ReadFile(dir.path()).has_value());
  EXPECT_FALSE(FileExists(dir.path()));
}

// A file that is there but cannot be read is told from a missing one, with its errno: a caller
// must not take it for an empty or damaged file.
TEST(Files, CheckedReadTellsMissingFromUnreadable) {
  test::TempDir dir;
  using Status = ReadOutcome::Status;
  const std::string folder = dir.File("folder"), loop = dir.File("loop"), file = dir.File("file");
  ASSERT_TRUE(CreateDirectories(folder));
  // A link that points at itself, which makes opening it fail with ELOOP for root as well.
  ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(file, "abc"));
  // A missing parent folder counts as Missing just like a missing file, and Missing carries error
  // 0. Only Failed comes with an errno in this table.
  struct Case {
    std::string path;
    Status status;
    int error;
  } cases[] = {
      {dir.File("missing"), Status::Missing, 0},
      {dir.File("missing/below"), Status::Missing, 0},
      {folder, Status::Failed, EISDIR},
      {loop, Status::Failed, ELOOP},
      {file, Status::Ok, 0},
  };
  engine::LogCapture log;
  for (const auto& c : cases) {
    const ReadOutcome r = ReadFileChecked(c.path, 100);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
  }
  EXPECT_EQ(ReadFileChecked(file, 2).status, Status::TooLarge);
  // Injected rather than made with file modes, which would not stop a test run as root.
  SimulateReadFailure(file, EACCES);
  EXPECT_EQ(ReadFileChecked(file, 100).error, EACCES);
  SimulateReadFailure("", 0);
  EXPECT_EQ(ReadFileChecked(file, 100).data, "abc");
}

// A write over a link writes what the link points at, through chains and relative links; the
// link stays. A link to something that is not a regular file, or a loop, is refused and left be.
TEST(Files, WritesGoThroughLinksAndNeverReplaceThem) {
  test::TempDir dir;
  ASSERT_TRUE(CreateDirectories(dir.File("real")));
  const std::string target = dir.File("real/save");
  // A relative link is resolved from the folder that holds it, not from the working directory. The
  // full chain is save, hop, real/save, and the first write has to create the file at its end.
  ASSERT_EQ(::symlink("real/save", dir.File("hop").c_str()), 0);  // relative, and dangling at first
  ASSERT_EQ(::symlink(dir.File("hop").c_str(), dir.File("save").c_str()), 0);
  for (const char* text : {"one", "two"}) {
    ASSERT_TRUE(WriteFileAtomic(dir.File("save"), text));
    EXPECT_EQ(ReadFile(target), text);
    EXPECT_EQ(ReadFile(dir.File("save")), text);
  }
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and could not show that the link
  // survived.
  ASSERT_EQ(::lstat(dir.File("save").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // Following the chain puts the write beside the final target, so that is where a leftover would
  // be.
  EXPECT_FALSE(FileExists(TemporaryPathFor(target)));

  ASSERT_EQ(::symlink("/dev/null", dir.File("device").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("loop").c_str(), dir.File("loop").c_str()), 0);
  // The device is a link to something other than a regular file, and the loop never reaches a file
  // at all. Both must fail with an errno and leave the link in place.
  for (const char* name : {"device", "loop"}) {
    engine::LogCapture log;
    int error = 0;
    EXPECT_FALSE(WriteFileAtomic(dir.File(name), "x", &error)) << name;
    EXPECT_NE(error, 0) << name;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, dir.File(name))) << name;
    ASSERT_EQ(::lstat(dir.File(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
  }
}

TEST(Files, AFailedWriteGivesItsErrno) {
  test::TempDir dir;
  int error = 0;
  {
    // Three of the six bytes fit before the simulated disk is full.
    FailureAfter full(3);
    EXPECT_FALSE(WriteFileAtomic(dir.File("a"), "abcdef", &error));
  }
  EXPECT_EQ(error, ENOSPC);
  EXPECT_EQ(ErrorName(error), "ENOSPC");
  // The same variable is passed again, so this also shows that a later failure overwrites the
  // earlier errno.
  EXPECT_FALSE(WriteFileAtomic(dir.File("no/such/folder/a"), "x", &error));
  EXPECT_EQ(error, ENOENT);
}

TEST(Files, StaleTemporaryFromACrashIsRemoved) {
  test::TempDir dir;
  const std::string path = dir.File("settings");
  ASSERT_TRUE(WriteFileAtomic(path, "good"));
  ASSERT_TRUE(WriteFileAtomic(dir.File("half"), "half-written"));
  // Recreates what a crash between writing the temporary and renaming it would leave: a complete
  // old file with a partial one beside it.
  ASSERT_TRUE(MoveFile(dir.File("half"), TemporaryPathFor(path)));
  EXPECT_TRUE(RemoveStaleTemporary(path));
  EXPECT_FALSE(FileExists(TemporaryPathFor(path)));
  // The result tells whether something was removed, so a second call returns false.
  EXPECT_FALSE(RemoveStaleTemporary(path));
  EXPECT_EQ(ReadFile(path), "good");
}

TEST(Files, AppendAddsWholeLinesAndBytesWriteExactly) {
  test::TempDir dir;
  const std::string log = dir.File("events");
  ASSERT_TRUE(AppendFile(log, "one\n"));
  ASSERT_TRUE(AppendFile(log, "two\n"));
  EXPECT_EQ(ReadFile(log), "one\ntwo\n");
  // Holds a zero byte and a newline, which would show up any handling as text or as a
  // zero-terminated string.
  const std::uint8_t bytes[] = {0x89, 0x00, 0xFF, 0x0A};
  ASSERT_TRUE(WriteBytesAtomic(dir.File("b"), bytes));
  EXPECT_EQ(ReadFile(dir.File("b")), std::string("\x89\x00\xFF\x0A", 4));
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
}

}  // namespace

namespace {

// The kept names of a file written again and again: the same file as a write by path, a link put
// in its place since still followed (and kept), a failure still keeping the old file and its errno.
TEST(Files, KeptNamesWriteAsAWriteByPathDoes) {
  test::TempDir dir;
  const std::string path = dir.File("save");
  // Taken while the file does not yet exist, then reused for each write to this path below.
  const AtomicWriteNames names = WriteNamesFor(path);
  ASSERT_TRUE(WriteFileAtomic(names, "first", nullptr));
  EXPECT_EQ(ReadFile(path), "first");
  EXPECT_FALSE(FileExists(names.temporary));

  ASSERT_TRUE(MoveFile(path, dir.File("real")));
  // The path becomes a link after the names were worked out, so the write must look at the path
  // afresh instead of trusting what was true then.
  ASSERT_EQ(::symlink("real", path.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(names, "second", nullptr));
  EXPECT_EQ(ReadFile(dir.File("real")), "second");
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  int error = 0;
  {
    FailureAfter full(2);
    EXPECT_FALSE(WriteFileAtomic(names, "third", &error));
  }
  EXPECT_EQ(error, ENOSPC);
  EXPECT_EQ(ReadFile(path), "second");
  // WriteNamesFor itself reports nothing for an unusable path; the failure and its errno come from
  // the write.
  EXPECT_FALSE(WriteFileAtomic(WriteNamesFor(dir.File("missing/save")), "x", &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(WriteFileAtomic(WriteNamesFor(""), "x", &error));
  EXPECT_EQ(error, EINVAL);
}

TEST(Files, FileHoldsOnlyTheExactBytes) {
  test::TempDir dir;
  const std::string big(10000, 'b');  // read in several pieces
  ASSERT_TRUE(WriteFileAtomic(dir.File("big"), big));
  ASSERT_TRUE(WriteFileAtomic(dir.File("empty"), ""));
  ASSERT_TRUE(CreateDirectories(dir.File("folder")));
  // The wrong contents differ in one way each: one byte shorter, one byte longer, or the right
  // length with only the last or first byte changed. A missing file is not the same as an empty
  // one, so it holds nothing, not even empty content.
  struct Case {
    const char* file;
    std::string expected;
    bool holds;
  } cases[] = {
      {"big", big, true},
      {"big", big.substr(1), false},
      {"big", big + "b", false},
      {"big", big.substr(0, 9999) + "c", false},
      {"big", "c" + big.substr(1), false},
      {"empty", "", true},
      {"empty", "x", false},
      {"missing", "", false},
      {"folder", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileHolds(dir.File(c.file), c.expected), c.holds) << c.file << " " << c.expected.size();
}

}  // namespace
