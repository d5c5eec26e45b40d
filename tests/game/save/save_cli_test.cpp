/*
 * Runs the save command inside the test process, in a temporary data folder, and checks its result
 * code, its output and its error text. Each test writes its files through the fixture, hands the
 * arguments to Run and then reads the streams that call left behind. The game's own store works on
 * the other side, so a record passes from game to command and back again.
 */
#include "game/save/save_cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

class SaveCommand : public SaveTest {
 protected:
  // Both streams are emptied first, so a test reads the latest call alone; text needed later must
  // be copied out before the next Run.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunSaveCommand(args, out_, err_);
  }
  std::ostringstream out_, err_;
};

TEST_F(SaveCommand, DecodePrintsTheRecordTheGameSaved) {
  PlayerSave::StarterLoad(nullptr);
  PlayerSave::AddMoney(42);
  PlayerSave::SaveGame(false);
  EXPECT_EQ(Run({"save", "decode", SavePath()}), 0) << err_.str();
  EXPECT_EQ(out_.str(), SaveDataToJson(PlayerSave::saveData) + "\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(SaveCommand, EncodeWritesASaveTheGameLoadsAndKeepsTheOldOne) {
  PlayerSave::StarterLoad(nullptr);
  const std::string old = Read(SavePath());
  // The command is expected to work without the leading word "save" too.
  ASSERT_EQ(Run({"decode", SavePath()}), 0);
  std::string json = out_.str();
  const std::string from = "\"Money\":0,";
  // If the text were absent, find would give npos and replace would throw std::out_of_range.
  json.replace(json.find(from), from.size(), "\"Money\":999,");
  Write(dir_ + "/edited.json", json);

  EXPECT_EQ(Run({"save", "encode", dir_ + "/edited.json"}), 0) << err_.str();
  EXPECT_NE(out_.str().find(SavePath()), std::string::npos);
  EXPECT_EQ(Read(BackupPath()), old);
  // The store goes back to the start of a run, so the 999 has to come from the file and not from
  // memory.
  PlayerSave::ResetForTests();
  PlayerSave::StarterLoad(nullptr);
  EXPECT_EQ(PlayerSave::GetMoney(), 999);

  EXPECT_EQ(Run({"save", "encode", dir_ + "/edited.json", dir_ + "/copy.xifer"}), 0) << err_.str();
  EXPECT_EQ(DecodeSaveFile(Read(dir_ + "/copy.xifer"), DataBetweenScene::Msg(), DateTime())->Money, 999);
  EXPECT_FALSE(Exists(dir_ + "/copy.xifer.bak"));
}

TEST_F(SaveCommand, WrongInputIsExplainedWithANonZeroResult) {
  Write(dir_ + "/bad.json", "{\"Level\":\"seven\"}");
  Write(dir_ + "/notjson.json", "Level=7");
  Write(dir_ + "/damaged.xifer", "ABC");
  struct Case {
    std::vector<std::string> args;
    int result;
    const char* says;
  } cases[] = {
      {{}, 2, "a command is needed"},
      {{"save"}, 2, "a command is needed"},
      {{"save", "wipe", "x"}, 2, "unknown command 'wipe'"},
      {{"save", "decode"}, 2, "decode takes one file"},
      {{"save", "encode", "a", "b", "c"}, 2, "encode takes"},
      {{"save", "decode", dir_ + "/none.xifer"}, 1, "no file at"},
      {{"save", "decode", dir_ + "/damaged.xifer"}, 1, "is not a save file"},
      {{"save", "decode", dir_ + "/bad.json"}, 1, "not hexadecimal"},
      {{"save", "encode", dir_ + "/bad.json"}, 1, "member 'Level' is not a whole number"},
      {{"save", "encode", dir_ + "/notjson.json"}, 1, "not JSON"},
      {{"save", "encode", dir_ + "/bad.json", dir_ + "/no/such/folder/out.xifer"}, 1, "member 'Level'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.result) << err_.str();
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  // One encode of bad.json names no output file, so this also shows that a refused record leaves
  // the default save path untouched.
  EXPECT_FALSE(Exists(SavePath()));
  Write(dir_ + "/good.json", "{}");
  // A good record gets as far as the missing folder; in the table's last row the record's own
  // fault is reported first.
  EXPECT_EQ(Run({"save", "encode", dir_ + "/good.json", dir_ + "/no/such/folder/out.xifer"}), 1);
  EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
  EXPECT_EQ(Run({"save", "help"}), 0);
  EXPECT_NE(out_.str().find("save decode FILE"), std::string::npos);
}

TEST_F(SaveCommand, UsesTheKeySetting) {
  const std::string saved = DataBetweenScene::Msg();
  Write(dir_ + "/r.json", "{\"Level\":5}");
  DataBetweenScene::Msg() = "zyxwvutsrqponmlkjihgfedcba98";
  EXPECT_EQ(Run({"save", "encode", dir_ + "/r.json"}), 0);
  EXPECT_EQ(Run({"save", "decode", SavePath()}), 0);
  // Msg() is shared by the whole process. Restoring it here makes the last decode use the former
  // key and keeps the change out of later tests.
  DataBetweenScene::Msg() = saved;
  EXPECT_EQ(Run({"save", "decode", SavePath()}), 1);
}

}  // namespace
