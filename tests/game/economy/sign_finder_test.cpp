#include "game/economy/sign_finder.h"

#include "tests/game/economy/island_fixture.h"

using islandtest::IslandScene;

namespace {

// Two items ahead and the two bonus signs off to the sides; the walker stands at the origin.
class SignFinder : public IslandScene {
 protected:
  // `maxLevel` of both bonus signs; 0 is no limit.
  Island& Build(int maxLevel = 0) {
    const std::string max = R"({"MaxLevel": )" + std::to_string(maxLevel);
    islandtest::Bonuses b;
    b.wood = max +
             R"(, "BaseCost": 20, "CostMultiplier": 10, "BaseValue": 0, "ValueMultiplier": 2, "position": [-6, 0, 0]})";
    b.offline =
        max +
        R"(, "BaseCost": 30, "CostMultiplier": 15, "BaseValue": 0, "ValueMultiplier": 5, "position": [30, 0, 0]})";
    return BuildIsland({{0, "BonusWood", 10, 1, {0, 0, 4}}, {1, "BonusWood", 10, 1, {0, 0, 9}}}, b);
  }
  static std::string Nearest(const Island& island, glm::vec3 from) {
    engine::GameObject* sign = NearestSignTakingWood(island, from);
    return sign ? sign->name() : "none";
  }
};

TEST_F(SignFinder, TheNearestSignThatCanStillTakeWoodAcrossTheGround) {
  Island& island = Build();
  EXPECT_EQ(Nearest(island, {0, 0, 0}), "Unlockable_ID_0");
  EXPECT_EQ(Nearest(island, {0, 50, 8}), "Unlockable_ID_1") << "height does not count";
  EXPECT_EQ(Nearest(island, {-5, 0, 0}), "BonusWood");
  EXPECT_EQ(Nearest(island, {26, 0, 0}), "BonusOfflineEarnings");

  // An unlocked item takes no more: the next one is nearest.
  Sign(0).Unlock();
  EXPECT_EQ(Nearest(island, {0, 0, 3}), "Unlockable_ID_1");
}

TEST_F(SignFinder, BonusSignsAtTheirLastLevelArePassedOverAndWithNothingLeftThereIsNone) {
  PlayerSave::LevelUpUpgrade(BonusType::BonusWood);
  PlayerSave::LevelUpUpgrade(BonusType::OfflineEarnings);
  Island& island = Build(1);
  EXPECT_EQ(Nearest(island, {-6, 0, 0}), "Unlockable_ID_0");
  EXPECT_EQ(Nearest(island, {30, 0, 0}), "Unlockable_ID_0");
  Sign(0).Unlock();
  Sign(1).Unlock();
  EXPECT_EQ(Nearest(island, {0, 0, 0}), "none");
}

}  // namespace
