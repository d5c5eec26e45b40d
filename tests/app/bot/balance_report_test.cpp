#include "app/bot/balance_report.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/platform/image_codec.h"

namespace {

bot::Attempt A(int level, const char* outcome, int money) {
  bot::Attempt a;
  a.level = level;
  a.biome = "Hills";
  a.outcome = outcome;
  a.money = money;
  a.damageLevel = level;
  a.fireRateLevel = 1;
  a.itemsUnlocked = level / 2;
  a.items = 4;
  return a;
}

bot::Attempt Lost(int level, const char* cause, int money) {
  bot::Attempt a = A(level, "lost", money);
  a.cause = cause;
  return a;
}

// Lost attempts fold into the level's row until it is won, each with its cause; a level played again
// after a win (the last one repeats) starts a new row. The price is the cheaper shop's next upgrade.
TEST(BalanceTable, OneRowPerLevelWithItsAttemptsAndTheirCauses) {
  bot::BalanceTable t;
  for (const auto& a : {A(1, "won", 5), Lost(2, "obstacle", 5), Lost(2, "island bridge", 5), A(2, "won", 12),
                        Lost(3, "target", 12)})
    t.Add(a);
  bot::Attempt rich = A(3, "won", 90);
  rich.fireRateLevel = 10;  // 81 against damage level 3's 57
  t.Add(rich);
  std::ostringstream csv;
  bot::WriteCsv(t, csv);
  EXPECT_EQ(csv.str(),
            "level,biome,attempts,won,money,damage_level,fire_rate_level,items_unlocked,items,upgrade_price,losses\n"
            "1,Hills,1,1,5,1,1,0,4,14,\n"
            "2,Hills,3,1,12,2,1,1,4,14,obstacle;island bridge\n"
            "3,Hills,2,1,90,3,10,1,4,57,target\n");
  t.Add(Lost(4, "", 90));
  EXPECT_EQ(t.AttemptsOf(4), 1);
  EXPECT_EQ(t.rows().back().losses, "lost");
}

TEST(AttemptLine, KeyValuePairsWithTheCauseLast) {
  bot::Attempt a = A(7, "lost", 40);
  a.wood = 3;
  a.seconds = 21.04;
  a.cause = "island bridge";
  EXPECT_EQ(bot::AttemptLine(a, 2),
            "level=7 biome=Hills outcome=lost attempt=2 wood=3 money=40 damage=7 fire_rate=1 seconds=21.0 "
            "cause=island_bridge");
}

// The chart is a real PNG of the asked size, with each series' colour on it.
TEST(DrawChart, EncodesAPictureWithEverySeries) {
  bot::BalanceTable t;
  for (int level = 1; level <= 6; ++level) t.Add(A(level, "won", level * 10));
  const auto png = engine::platform::EncodePng(bot::DrawChart(t, 640, 360));
  const auto decoded = engine::platform::DecodePicture(png);
  ASSERT_TRUE(decoded.ok()) << decoded.message;
  EXPECT_EQ(decoded.picture.width, 640);
  EXPECT_EQ(decoded.picture.height, 360);
  std::set<std::array<int, 3>> colours;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) {
      const auto* p = decoded.picture.At(x, y);
      colours.insert({p[0], p[1], p[2]});
    }
  for (std::array<int, 3> c : {std::array<int, 3>{214, 158, 18}, {200, 50, 45}, {40, 110, 200}, {60, 160, 70}})
    EXPECT_TRUE(colours.count(c)) << c[0] << "," << c[1] << "," << c[2];
}

}  // namespace
