// What the writes made in a frame of play allocate once their buffers are warm: the save's
// atomic write by its kept names, the check of its backup, and the analytics report.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/platform/publisher_kit.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace engine::platform;

TEST(WriteAllocations, AWriteByKeptNamesAndTheCheckOfAFileAllocateNothing) {
  test::TempDir dir;
  const AtomicWriteNames names = WriteNamesFor(dir.File("a-save-file-with-a-long-name.xifer"));
  const std::string text(3000, 'A'), other(3000, 'B');
  ASSERT_TRUE(WriteFileAtomic(names, text, nullptr));
  test::AllocationCount count;
  const bool written = WriteFileAtomic(names, other, nullptr);
  const bool holds = FileHolds(names.path, other), stale = FileHolds(names.path, text);
  EXPECT_EQ(count.count(), 0);
  EXPECT_TRUE(written && holds && !stale);
}

TEST(WriteAllocations, AReportOfTheStartOrEndOfALevelAllocatesNothingOnceMade) {
  test::TempDir dir;
  engine::Engine e;
  PublisherKit kit(dir.File(PublisherKit::kFileName), &e.clock);
  kit.GameStarted(1);
  kit.GameFinished(true, 0.0f);
  test::AllocationCount count;
  kit.GameStarted(2147483647);
  kit.GameFinished(false, -3.4e38f);
  EXPECT_EQ(count.count(), 0);
}

}  // namespace
