/*
 * Checks that NewGuid gives distinct version 4 GUIDs as lower-case 8-4-4-4-12 text, and that
 * IsGuidText takes that form and refuses near misses.
 */
#include "engine/platform/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::platform::IsGuidText;
using engine::platform::NewGuid;

TEST(Guid, IsVersionFourInTheLowerCaseForm) {
  for (int i = 0; i < 200; ++i) {
    const std::string g = NewGuid();
    // Fatal, because the lines below index characters 14 and 19, which only a full-length text
    // has.
    ASSERT_TRUE(IsGuidText(g)) << g;
    EXPECT_EQ(g[14], '4') << g;                                          // version
    EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;  // variant 10xx
  }
}

TEST(Guid, TenThousandAreDistinctAndUseEveryHexDigit) {
  std::set<std::string> seen;
  std::set<char> digits;
  for (int i = 0; i < 10000; ++i) {
    const std::string g = NewGuid();
    seen.insert(g);
    // Eight characters stop short of the first hyphen, so only hex digits enter the set: 80000
    // samples for 16 values.
    digits.insert(g.begin(), g.begin() + 8);
  }
  EXPECT_EQ(seen.size(), 10000u);
  EXPECT_EQ(digits.size(), 16u);
}

TEST(Guid, TextCheckRefusesNearMisses) {
  EXPECT_TRUE(IsGuidText("0f8fad5b-d9cb-469f-a165-70867728950e"));
  for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0F8FAD5B-D9CB-469F-A165-70867728950E",
                          "0f8fad5bd-9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950g",
                          "{0f8fad5b-d9cb-469f-a165-70867728950e}"})
    EXPECT_FALSE(IsGuidText(bad)) << bad;
}

}  // namespace
