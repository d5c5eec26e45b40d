/*
 * Pins down the save format from both ends: the compact JSON text of a record, the hexadecimal
 * text made from it with a key, and the choice of that key. Records go through SaveDataToJson and
 * SaveDataFromJson, whose report tells which members were faulted or repaired. Text then goes
 * through ScrambleSaveText and UnscrambleSaveText, and whole files through EncodeSaveFile and
 * DecodeSaveFile. Exact date text is compared under a ZoneGuard, since the offset written depends
 * on the process's time zone.
 */
#include "game/save/save_codec.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "game/save/save_key.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::ZoneGuard;

constexpr std::string_view KEY = "abcdefghijklmnopqrstuvwxyz01";

// The optional from FromParts is dereferenced unchecked, so the parts must form a real date. The
// fraction has seven decimal places: 2500000 is a quarter of a second and is written as ".25".
DateTime Local(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction = 0) {
  return *DateTime::FromParts(y, mo, d, h, mi, s, fraction, DateTimeKind::Local);
}

PlayerSaveData KnownRecord() {
  PlayerSaveData s;
  s.PlayerStats = {"0f8fad5b-d9cb-469f-a165-70867728950e", 12.5f, 1.0f, -1, false};
  s.Money = 250;
  s.Level = 7;
  s.FireRateLevel = 3;
  s.DamageLevel = 2;
  // Both maps are filled out of order. The expected text lists ID_4 before ID_12 and BonusWood
  // before OfflineEarnings, so the order of insertion must not reach the file.
  s.UnlockableDepositedAmount = {{ID::ID_12, 5}, {ID::ID_4, 20}};
  s.Upgrades = {{BonusType::OfflineEarnings, {2, 15}}, {BonusType::BonusWood, {1, 0}}};
  s.Biome = 1;
  s.OfflineEarningsBonus = 10;
  s.StartWoodBonus = 3;
  s.LastSaveDate = Local(2024, 3, 5, 23, 59, 7, 2500000);
  s.LastLogInDate = DateTime();
  s.LogInStreak = 2;
  return s;
}

TEST(SaveJson, KnownRecordHasExactlyTheCompactDeclaredForm) {
  ZoneGuard zone(savetest::TEST_ZONE);
  // Names, order and the absence of spaces are all part of the format, the spelling
  // AleradyDeposited included.
  const std::string expected =
      "{\"PlayerStats\":{\"ID\":\"0f8fad5b-d9cb-469f-a165-70867728950e\",\"TotalPlayTime\":12.5,"
      "\"saveVersion\":1.0,\"GameVersion\":-1,\"playedToday\":false},\"Money\":250,\"Level\":7,"
      "\"FireRateLevel\":3,\"DamageLevel\":2,\"UnlockableDepositedAmount\":{\"ID_4\":20,\"ID_12\":5},"
      "\"Upgrades\":{\"BonusWood\":{\"Level\":1,\"AleradyDeposited\":0},\"OfflineEarnings\":{\"Level\":2,"
      "\"AleradyDeposited\":15}},\"Biome\":1,\"OfflineEarningsBonus\":10,\"StartWoodBonus\":3,"
      "\"LastSaveDate\":\"2024-03-05T23:59:07.25+03:00\",\"LastLogInDate\":\"0001-01-01T00:00:00\","
      "\"LogInStreak\":2}";
  EXPECT_EQ(SaveDataToJson(KnownRecord()), expected);

  PlayerSaveData empty = KnownRecord();
  empty.UnlockableDepositedAmount.clear();
  empty.Upgrades.clear();
  // An empty map is written as {} and its member is not left out.
  EXPECT_NE(SaveDataToJson(empty).find("\"UnlockableDepositedAmount\":{},\"Upgrades\":{},"), std::string::npos);
}

// 123456792 shows what shortest means: neighbouring floats are 8 apart there, so the eight digits
// 12345679 already single it out and a zero fills the last place, giving 123456790.0. Plain
// notation runs from 0.0001 up to values below 1e16, with exponents outside that range.
TEST(SaveJson, FloatsAreShortestRoundTripWithAPointOrExponent) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f, "1.0"},
      {12.5f, "12.5"},
      {0.1f, "0.1"},
      {100.0f, "100.0"},
      {16777216.0f, "16777216.0"},
      {123456792.0f, "123456790.0"},
      {1e20f, "1e+20"},
      {FLT_MAX, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {1234.5677f, "1234.5677"},
      {-3.75f, "-3.75"},
      {0.0001f, "0.0001"},
      {1e-5f, "1e-05"},
      {1.5e15f, "1500000000000000.0"},
      {1e16f, "1e+16"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSaveFloat(c.value), c.text);
    PlayerSaveData s = KnownRecord();
    s.PlayerStats.TotalPlayTime = c.value;
    auto back = SaveDataFromJson(SaveDataToJson(s), DateTime());
    ASSERT_TRUE(back) << c.text;
    // Comparing floats with == cannot tell -0.0 from 0.0, so the sign of zero is checked by the
    // text alone.
    EXPECT_EQ(back->PlayerStats.TotalPlayTime, c.value) << c.text;
  }
}

TEST(SaveJson, EveryMemberRoundTrips) {
  ZoneGuard zone(savetest::TEST_ZONE);
  PlayerSaveData s = KnownRecord();
  s.PlayerStats.playedToday = true;
  s.PlayerStats.TotalPlayTime = 0.1f;
  s.Money = -30;
  s.LastLogInDate = *DateTime::FromParts(2024, 3, 5, 10, 0, 0);
  s.LastSaveDate = Local(1999, 12, 31, 23, 59, 59, 9999999);
  // Each amount follows from its index (0 gives 0, 7 gives 21, 14 gives 42), so swapped entries
  // would show, and an entry whose amount is zero must survive as well.
  for (int i = 0; i < ID_COUNT; i += 7) s.UnlockableDepositedAmount[static_cast<ID>(i)] = i * 3;
  auto back = SaveDataFromJson(SaveDataToJson(s), DateTime());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, s);
  // The text carries the kind: a local date is written with its offset, an unspecified one
  // without, and reading must keep the two apart.
  EXPECT_EQ(back->LastSaveDate.kind(), DateTimeKind::Local);
  EXPECT_EQ(back->LastLogInDate.kind(), DateTimeKind::Unspecified);
}

TEST(SaveJson, MissingMembersTakeTheDefaultSaveValues) {
  const DateTime now = *DateTime::FromParts(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Local);
  // TotalPlayTime is given as the whole number 3, which a float member accepts; an int member
  // refuses 5.0, as the table of wrong types below shows.
  auto s = SaveDataFromJson("{\"Money\":40,\"PlayerStats\":{\"TotalPlayTime\":3}}", now);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Money, 40);
  EXPECT_EQ(s->PlayerStats.TotalPlayTime, 3.0f);
  EXPECT_EQ(s->Level, 1);
  EXPECT_EQ(s->FireRateLevel, 1);
  EXPECT_EQ(s->DamageLevel, 1);
  EXPECT_EQ(s->PlayerStats.saveVersion, 1.0f);
  EXPECT_EQ(s->PlayerStats.GameVersion, -1);
  // 36 characters is the length of a GUID's text: 32 hexadecimal digits and four hyphens.
  EXPECT_EQ(s->PlayerStats.ID.size(), 36u);
  // The time passed in becomes the missing LastSaveDate, while a missing LastLogInDate stays at
  // the default DateTime.
  EXPECT_EQ(s->LastSaveDate, now);
  EXPECT_EQ(s->LastLogInDate, DateTime());
  EXPECT_TRUE(s->UnlockableDepositedAmount.empty());

  auto bare = SaveDataFromJson("{}", now);
  ASSERT_TRUE(bare);
  EXPECT_NE(bare->PlayerStats.ID, s->PlayerStats.ID);  // each gets its own identifier
  EXPECT_EQ(SaveDataFromJson("{\"PlayerStats\":{\"ID\":\"\"}}", now)->PlayerStats.ID, "");
  EXPECT_EQ(SaveDataFromJson("{\"Level\":3,\"Extra\":[1,2]}", now)->Level, 3);  // unknown members ignored
}

// A member of the wrong type keeps its default and is named as a fault; a number beyond the int or
// float range is clamped and named as a repair; only text that is not a JSON object is refused.
TEST(SaveJson, WrongTypesAreFaultsOfTheirMemberAndOnlyNonObjectsAreRefused) {
  // The kind decides where a row's name is looked for: among the faulted members, among the
  // repairs, or in the reason given for refusing the whole text.
  enum Kind { Fault, Repair, Refused };
  struct Case {
    const char* json;
    const char* names;
    Kind kind;
  } cases[] = {
      {"{\"Money\":\"5\"}", "Money", Fault},
      {"{\"Money\":1.5}", "Money", Fault},
      {"{\"Money\":5.0}", "Money", Fault},
      {"{\"Money\":2147483648}", "Money", Repair},
      {"{\"Level\":-2147483649}", "Level", Repair},
      {"{\"Level\":1e3}", "Level", Fault},
      {"{\"PlayerStats\":[]}", "PlayerStats.ID", Fault},
      {"{\"PlayerStats\":{\"TotalPlayTime\":\"1\"}}", "PlayerStats.TotalPlayTime", Fault},
      {"{\"PlayerStats\":{\"saveVersion\":1e39}}", "PlayerStats.saveVersion", Repair},
      {"{\"PlayerStats\":{\"playedToday\":0}}", "PlayerStats.playedToday", Fault},
      {"{\"PlayerStats\":{\"ID\":7}}", "PlayerStats.ID", Fault},
      {"{\"UnlockableDepositedAmount\":{\"ID_101\":1}}", "UnlockableDepositedAmount", Fault},
      {"{\"UnlockableDepositedAmount\":{\"ID_07\":1}}", "UnlockableDepositedAmount", Fault},
      {"{\"UnlockableDepositedAmount\":{\"ID_7\":true}}", "UnlockableDepositedAmount", Fault},
      {"{\"Upgrades\":{\"Speed\":{}}}", "Upgrades", Fault},
      {"{\"Upgrades\":{\"BonusWood\":3}}", "Upgrades", Fault},
      {"{\"Upgrades\":null}", "Upgrades", Fault},
      {"{\"Upgrades\":{\"BonusWood\":{\"Level\":null}}}", "Upgrades", Fault},
      {"{\"LastSaveDate\":\"2024-02-30T00:00:00\"}", "LastSaveDate", Fault},
      {"{\"LastSaveDate\":\"2024-02-03T00:00:00.12345678\"}", "LastSaveDate", Fault},
      {"{\"LastLogInDate\":0}", "LastLogInDate", Fault},
      {"[1,2]", "not an object", Refused},
      {"{\"Money\":1", "not JSON", Refused},
      {"{\"Money\":1}garbage", "not JSON", Refused},
  };
  const PlayerSaveData defaults = MakeDefaultSave("", DateTime());
  for (const auto& c : cases) {
    std::string why;
    SaveDecodeReport report;
    const auto s = SaveDataFromJson(c.json, DateTime(), &why, &report);
    if (c.kind == Refused) {
      EXPECT_FALSE(s) << c.json;
      EXPECT_NE(why.find(c.names), std::string::npos) << c.json << " -> " << why;
      continue;
    }
    ASSERT_TRUE(s) << c.json;
    std::string named;
    // Each row leaves out most members, and those are skipped by their "is missing" reason.
    // Without the filter, a name could be found although its member was merely absent.
    for (const auto& f : report.faults)
      if (c.kind == Fault && !(f.why.rfind("is missing", 0) == 0)) named += SaveMemberName(f.member);
    for (const auto& r : report.repairs)
      if (c.kind == Repair) named += r;
    EXPECT_NE(named.find(c.names), std::string::npos) << c.json << " -> " << named;
    if (c.kind == Fault) {
      // A faulted value must not leak into the record. The check holds for every fault row because
      // none of them gives a good Money or a good map entry.
      EXPECT_EQ(s->Money, defaults.Money) << c.json;
      EXPECT_TRUE(s->Upgrades.empty() && s->UnlockableDepositedAmount.empty()) << c.json;
    }
  }
  // The good members of a record with a fault are all kept.
  SaveDecodeReport report;
  // Faults inside a map are judged entry by entry: ID_x is dropped while ID_2 beside it stays.
  auto kept = SaveDataFromJson("{\"Money\":5.0,\"Level\":7,\"UnlockableDepositedAmount\":{\"ID_2\":4,\"ID_x\":1}}",
                               DateTime(), nullptr, &report);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Level, 7);
  EXPECT_EQ(kept->UnlockableDepositedAmount, (std::map<ID, int>{{ID::ID_2, 4}}));
  EXPECT_TRUE(report.Faulted(SaveMember::Money));
  EXPECT_FALSE(report.Faulted(SaveMember::Level));

  // The nesting limit covers unknown members too, although their content is otherwise ignored:
  // twenty arrays inside one are refused, four are accepted.
  const std::string deep = "{\"a\":" + std::string(20, '[') + std::string(20, ']') + "}";
  std::string why;
  EXPECT_FALSE(SaveDataFromJson(deep, DateTime(), &why));
  EXPECT_NE(why.find("deeper"), std::string::npos) << why;
  EXPECT_TRUE(SaveDataFromJson("{\"Extra\":[[[[1]]]]}", DateTime()));
}

TEST(SaveScramble, XorsWithTheKeyAsUpperCaseHexOfTwiceTheLength) {
  // 'A' ^ 'a' = 0x20, 'B' ^ 'b' = 0x20; position 28 wraps to the key's first character again.
  EXPECT_EQ(ScrambleSaveText("AB", KEY), "2020");
  const std::string text(29, 'a');
  const std::string hex = ScrambleSaveText(text, KEY);
  EXPECT_EQ(hex.substr(0, 2), "00");
  // The character at position p fills hex digits 2p and 2p+1, so offset 56 is position 28, the
  // first one after the key has been used up.
  EXPECT_EQ(hex.substr(56, 2), "00");
  EXPECT_EQ(hex.substr(2, 2), "03");  // 'a' ^ 'b'

  const std::string json = SaveDataToJson(KnownRecord());
  const std::string file = ScrambleSaveText(json, KEY);
  EXPECT_EQ(file.size(), 2 * json.size());
  EXPECT_EQ(file.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(UnscrambleSaveText(file, KEY), json);

  // Non-ASCII text is scrambled byte by byte of its UTF-8 form.
  EXPECT_EQ(ScrambleSaveText("\xD0\xAF", KEY).size(), 4u);
}

TEST(SaveScramble, ReadingAcceptsLowerCaseIgnoresAnOddTailAndRefusesNonHexPairs) {
  const std::string json = "{\"Level\":9}";
  const std::string file = ScrambleSaveText(json, KEY);
  std::string lower = file;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(UnscrambleSaveText(lower, KEY), json);
  EXPECT_EQ(UnscrambleSaveText(file + "7", KEY), json);
  // A last character without a partner is dropped unread, so even a Z, which is no hex digit, does
  // no harm there.
  EXPECT_EQ(UnscrambleSaveText(file + "Z", KEY), json);

  // The line ending is two characters long, so it forms a pair of its own and is refused, unlike
  // an odd tail. The leading space shifts every pair by one and spoils the first.
  for (const std::string& bad : {file.substr(0, 4) + "G0" + file.substr(6), file + "\r\n", " " + file + " "}) {
    std::string why;
    EXPECT_FALSE(UnscrambleSaveText(bad, KEY, &why)) << bad;
    EXPECT_NE(why.find("not hexadecimal"), std::string::npos);
  }
  std::string why;
  UnscrambleSaveText(file.substr(0, 4) + "G0" + file.substr(6), KEY, &why);
  // Pairs are counted from 0, so characters 4 and 5 are pair 2. The space after the number keeps
  // "pair 20" from matching.
  EXPECT_NE(why.find("pair 2 "), std::string::npos) << why;
}

TEST(SaveScramble, AFileReadsOnlyWithItsOwnKey) {
  const std::string file = EncodeSaveFile(KnownRecord(), KEY);
  EXPECT_TRUE(DecodeSaveFile(file, KEY, DateTime()));
  // Under another key the hex still unscrambles, but the bytes that come out are not the JSON that
  // went in, so no record is returned.
  EXPECT_FALSE(DecodeSaveFile(file, DEFAULT_SAVE_KEY, DateTime()));
  EXPECT_FALSE(DecodeSaveFile(std::string(MAX_SAVE_FILE_SIZE + 2, 'A'), KEY, DateTime()));
}

TEST(SaveKey, OverrideMustBe28DigitsOrLowerCaseLetters) {
  EXPECT_TRUE(IsValidSaveKey(DEFAULT_SAVE_KEY));
  EXPECT_EQ(DEFAULT_SAVE_KEY.size(), 28u);
  engine::LogCapture log;
  EXPECT_EQ(ResolveSaveKey(nullptr), DEFAULT_SAVE_KEY);
  EXPECT_EQ(ResolveSaveKey("zyxwvutsrqponmlkjihgfedcba98"), "zyxwvutsrqponmlkjihgfedcba98");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  // The last two entries are 28 bytes long, so their characters and not their length must get them
  // refused; the accented letter counts as two bytes.
  for (const char* bad : {"", "short", "zyxwvutsrqponmlkjihgfedcba987", "ZYXWVUTSRQPONMLKJIHGFEDCBA98",
                          "zyxwvutsrqponmlkjihgfedcba-8", "zyxwvutsrqponmlkjihgfedcba\xC3\xA9"}) {
    // Without this, the error logged for one key could satisfy the check for the next.
    log.Clear();
    EXPECT_EQ(ResolveSaveKey(bad), DEFAULT_SAVE_KEY) << bad;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "TIMBER_SAVE_KEY")) << bad;
  }
}

}  // namespace
