/*
 * Checks how the bot picks the sign to spend wood on and how it turns a target position into a
 * stick direction, both as plain calls that need no scene.
 */
#include "app/bot/island_route.h"

#include <gtest/gtest.h>

namespace {

using bot::Sign;

TEST(ChooseSign, ItemsClosestToUnlockingComeFirstThenTheBonuses) {
  struct Case {
    const char* name;
    std::vector<Sign> signs;
    // Index into signs, or -1 when no sign can be chosen.
    int choice;
  };
  const Sign offline{Sign::OfflineEarnings, {7, 11}, 30};
  const Sign wood{Sign::StartingWood, {-7, 11}, 20};
  // A trailing false closes a sign: the locked item at 9 then loses to starting wood at index 2.
  const Case cases[] = {
      {"the cheapest locked item", {offline, wood, {Sign::Item, {0, 0}, 80}, {Sign::Item, {1, 0}, 40}}, 3},
      {"unlocked items are passed over", {offline, {Sign::Item, {0, 0}, 0}, wood, {Sign::Item, {1, 0}, 9, false}}, 2},
      {"starting wood before offline earnings", {offline, wood}, 1},
      {"a closed bonus sign is passed over", {offline, {Sign::StartingWood, {0, 0}, 20, false}}, 0},
      {"nothing takes wood", {{Sign::StartingWood, {0, 0}, 20, false}}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(bot::ChooseSign(c.signs), c.choice) << c.name;
}

TEST(StickToward, FullTiltUntilArrived) {
  // The offset is 5 long, so full tilt is 3/5 and 4/5.
  const glm::vec2 v = bot::StickToward({0, 0}, {3, 4}, 0.4f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  // About 0.28 away, within the arrival distance of 0.4, so the stick rests at exactly zero.
  EXPECT_EQ(bot::StickToward({0, 0}, {0.2f, 0.2f}, 0.4f), glm::vec2(0.0f));
}

}  // namespace
