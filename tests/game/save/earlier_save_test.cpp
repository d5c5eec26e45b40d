#include <gtest/gtest.h>

#include <string>

#include "game/save/player_save.h"
#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

// Written by the game itself after an eight-level career (upgrades bought, island items and both
// bonus signs part paid), before the code's names were changed. The file's member names are the
// stored names; code renames must never reach them. FIXTURE_JSON is the file's record, its save date
// (written at +00:00) shown in the test's zone.
const std::string FIXTURE = std::string(TD_CONTENT_DIR) + "/../tests/game/save/data/career_save.xifer";
const std::string FIXTURE_JSON =
    R"({"PlayerStats":{"ID":"44e83525-99bf-4ccb-bd5c-64f6bf444667","TotalPlayTime":298.23334,"saveVersion":1.0,)"
    R"("GameVersion":-1,"playedToday":false},"Money":70,"Level":9,"FireRateLevel":6,"DamageLevel":3,)"
    R"("UnlockableDepositedAmount":{"ID_0":45,"ID_1":65,"ID_2":83},)"
    R"("Upgrades":{"BonusWood":{"Level":0,"AleradyDeposited":3},"OfflineEarnings":{"Level":0,"AleradyDeposited":10}},)"
    R"("Biome":0,"OfflineEarningsBonus":5,"StartWoodBonus":2,"LastSaveDate":"2026-12-25T09:26:15.470687+03:00",)"
    R"("LastLogInDate":"0001-01-01T00:00:00","LogInStreak":0})";

class EarlierSave : public SaveTest {
 protected:
  void LoadFixture() {
    const std::string bytes = Read(FIXTURE);
    ASSERT_NE(bytes, "<missing>") << FIXTURE;
    Write(SavePath(), bytes);
    PlayerSave::StarterLoad(nullptr);
  }
};

TEST_F(EarlierSave, LoadsEveryMemberAsWritten) {
  LoadFixture();
  EXPECT_TRUE(Aside(SavePath()).empty()) << "the save was set aside as damaged";
  EXPECT_FALSE(PlayerSave::isFirstPlay);
  // Serialising what was read gives the file's own text back: no member lost, renamed or repaired.
  EXPECT_EQ(SaveDataToJson(PlayerSave::saveData), FIXTURE_JSON);
}

TEST_F(EarlierSave, ProgressReadsThroughTheStore) {
  LoadFixture();
  EXPECT_EQ(PlayerSave::GetMoney(), 70);
  EXPECT_EQ(PlayerSave::GetLevel(), 9);
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 6);
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 3);
  EXPECT_EQ(PlayerSave::GetCurrentBiome(), BiomeType::Hills);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_2), 83);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_3), 0);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::BonusWood), 3);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::OfflineEarnings), 10);
}

}  // namespace
