#include "game/save/save_on_focus_loss.h"

#include <gtest/gtest.h>

#include "engine/core/runner.h"
#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

// Losing focus (a hidden page, the home button) writes what is in memory; gaining it writes nothing.
TEST_F(SaveTest, FocusLossWritesTheSaveAndFocusGainDoesNot) {
  engine_.CreateObject("Saver").AddComponent<SaveOnFocusLoss>();
  engine::HeadlessRunner runner(engine_);
  engine_.SendApplicationFocus(false);
  runner.Step();
  EXPECT_FALSE(Exists(SavePath()));  // nothing before the first load

  PlayerSave::StarterLoad(nullptr);
  PlayerSave::AddMoney(25);  // memory only, until a save point
  engine_.SendApplicationFocus(true);
  runner.Step();
  auto saved = [&] { return DecodeSaveFile(Read(SavePath()), DataBetweenScene::Msg(), DateTime())->Money; };
  EXPECT_EQ(saved(), 0);
  engine_.SendApplicationFocus(false);
  runner.Step();
  EXPECT_EQ(saved(), 25);
}

}  // namespace
