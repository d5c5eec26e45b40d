/*
 * Walks a directory of seed inputs, located relative to this source file, hands each regular
 * file's bytes to RunSaveFuzzInput and checks the verdict. The file name is printed with a
 * failure, so a bad seed can be found.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/files.h"
#include "fuzz/save_fuzz_input.h"
#include "tests/game/save/save_fixture.h"

namespace {

namespace fs = std::filesystem;

// The fuzzing corpus, replayed: every input is either refused or accepted and round-trips.
// Seeds named "ok-..." must be accepted and "bad-..." refused.
TEST(SaveFuzzCorpus, EveryInputIsRefusedOrRoundTrips) {
  savetest::ZoneGuard zone(savetest::TEST_ZONE);
  const fs::path corpus = fs::path(__FILE__).parent_path() / "../../../fuzz/corpus/save";
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string name = entry.path().filename().string();
    const auto bytes = engine::platform::ReadFile(entry.path().string());
    ASSERT_TRUE(bytes) << name;
    const auto verdict = RunSaveFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    EXPECT_NE(verdict, SaveFuzzVerdict::RoundTripBroken) << name;
    // A seed with neither prefix may be Valid or Refused; it fails just for RoundTripBroken.
    if (name.rfind("ok-", 0) == 0) {
      EXPECT_EQ(verdict, SaveFuzzVerdict::Valid) << name;
    }
    if (name.rfind("bad-", 0) == 0) {
      EXPECT_EQ(verdict, SaveFuzzVerdict::Refused) << name;
    }
  }
  // A folder with few or no files would pass the loop almost unchecked, so a minimum count is
  // required.
  EXPECT_GE(files, 20);
}

}  // namespace
