// The save's JSON writer, which builds no document, against the writer it replaced: the same
// bytes for every record, so that files stay byte for byte what earlier builds wrote and read.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"

namespace {

// The writer as it was: the JSON library's string escapes, std::to_string, strings put together.
namespace before {

// Narrows by hand, because converting a double beyond float's range is undefined behaviour. The
// limit is 2^128 - 2^103, halfway between FLT_MAX and 2^128: anything closer to zero becomes
// FLT_MAX with its sign, anything else returns false and leaves out untouched. The band matters
// for FLT_MAX itself, whose eight-digit text 3.4028235e+38 lies slightly above it and must still
// read back as FLT_MAX.
bool ToFloat(double d, float& out) {
  if (std::isnan(d)) return false;
  const double limit = 0x1.ffffffp127;
  if (std::fabs(d) <= FLT_MAX) {
    out = static_cast<float>(d);
    return true;
  }
  if (std::fabs(d) < limit) {
    out = d < 0 ? -FLT_MAX : FLT_MAX;
    return true;
  }
  return false;
}

// Finds the shortest text by trying one to nine significant digits and stopping at the first that
// reads back as the same float; nine are enough for any float. JSON has no NaN or infinity, so NaN
// becomes 0.0 and an infinity the largest finite value of its sign.
std::string Float(float value) {
  if (std::isnan(value)) return "0.0";
  if (std::isinf(value)) value = value < 0 ? -FLT_MAX : FLT_MAX;
  char buf[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    float back = 0.0f;
    if (ToFloat(std::strtod(buf, nullptr), back) && back == value) break;
  }
  const std::string sci(buf);
  const std::size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  if (exponent < -4 || exponent >= 16) return sci;
  const bool negative = sci[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  std::string out = negative ? "-" : "";
  // For 0.0001 the digits are "1" and the exponent is -4, so three zeros go between the point and
  // the digit.
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  // The whole part needs exponent + 1 digits. For 123456792 the digits 12345679 with exponent 8
  // are padded to nine and ".0" follows; for 12.5 the digits 125 with exponent 1 split into "12"
  // and "5".
  if (digits.size() < whole) digits.append(whole - digits.size(), '0');
  out += digits.substr(0, whole) + "." + (digits.size() > whole ? digits.substr(whole) : "0");
  return out;
}

// The name goes in unescaped, which suits the literal and the enum names passed here but not text
// from a file.
void Key(std::string& out, std::string_view name) {
  out += '"';
  out += name;
  out += "\":";
}

std::string Json(const PlayerSaveData& s) {
  using nlohmann::json;
  const auto& p = s.PlayerStats;
  std::string out = "{\"PlayerStats\":{";
  Key(out, "ID");
  out += json(p.ID).dump(-1, ' ', false, json::error_handler_t::replace);
  out += ",\"TotalPlayTime\":" + Float(p.TotalPlayTime);
  out += ",\"saveVersion\":" + Float(p.saveVersion);
  out += ",\"GameVersion\":" + std::to_string(p.GameVersion);
  out += std::string(",\"playedToday\":") + (p.playedToday ? "true" : "false");
  out += "},\"Money\":" + std::to_string(s.Money);
  out += ",\"Level\":" + std::to_string(s.Level);
  out += ",\"FireRateLevel\":" + std::to_string(s.FireRateLevel);
  out += ",\"DamageLevel\":" + std::to_string(s.DamageLevel);
  out += ",\"UnlockableDepositedAmount\":{";
  bool first = true;
  for (const auto& [id, amount] : s.UnlockableDepositedAmount) {
    if (!first) out += ',';
    first = false;
    Key(out, EnumName(id));
    out += std::to_string(amount);
  }
  out += "},\"Upgrades\":{";
  // The flag is shared by both maps; left false, it would put a comma before the first upgrade.
  first = true;
  for (const auto& [type, u] : s.Upgrades) {
    if (!first) out += ',';
    first = false;
    Key(out, EnumName(type));
    out +=
        "{\"Level\":" + std::to_string(u.Level) + ",\"AleradyDeposited\":" + std::to_string(u.AleradyDeposited) + "}";
  }
  out += "},\"Biome\":" + std::to_string(s.Biome);
  out += ",\"OfflineEarningsBonus\":" + std::to_string(s.OfflineEarningsBonus);
  out += ",\"StartWoodBonus\":" + std::to_string(s.StartWoodBonus);
  out += ",\"LastSaveDate\":\"" + s.LastSaveDate.ToRoundTripString();
  out += "\",\"LastLogInDate\":\"" + s.LastLogInDate.ToRoundTripString();
  out += "\",\"LogInStreak\":" + std::to_string(s.LogInStreak) + "}";
  return out;
}

}  // namespace before

DateTime At(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction, DateTimeKind kind) {
  return *DateTime::FromParts(y, mo, d, h, mi, s, fraction, kind);
}

// Both maps hold something, so a record that changes one member still runs through the comma and
// key code around it.
PlayerSaveData Base() {
  PlayerSaveData s = MakeDefaultSave("0f8fad5b-d9cb-469f-a165-70867728950e", DateTime());
  s.UnlockableDepositedAmount = {{ID::ID_0, 1}, {ID::ID_100, 250}};
  s.Upgrades = {{BonusType::BonusWood, {1, 0}}};
  return s;
}

// Identifiers as a damaged or hand-edited file may hold them: escapes, every width of UTF-8, and
// bytes that are not UTF-8 (a bad lead, a sequence cut short mid-text and at the end, overlong
// forms, surrogates, beyond U+10FFFF).
const char* const kIds[] = {
    "",
    "quote \" backslash \\ slash /",
    "\b\t\n\f\r \x01\x1f\x7f",
    "caf\xC3\xA9 \xD0\xAF \xE2\x82\xAC \xF0\x9F\x8C\xB2 \xF4\x8F\xBF\xBF",
    "\x80 lone \xBF",
    "\xC3 cut \xE2\x82 cut \xF0\x9F\x8C",
    "\xC0\x80 \xC1\xBF \xE0\x80\x80 \xF0\x80\x80\x80",
    "\xED\xA0\x80 \xED\x9F\xBF",
    "\xF4\x90\x80\x80 \xF5\x80 \xFF\xFE",
    "end \xE2\x82",
    "end \xF0",
};

TEST(SaveJsonWriter, WritesTheBytesTheFormerWriterWrote) {
  savetest::ZoneGuard zone(savetest::TEST_ZONE);
  std::vector<PlayerSaveData> records;
  for (const char* id : kIds) {
    PlayerSaveData s = Base();
    s.PlayerStats.ID = id;
    records.push_back(s);
  }
  const float floats[] = {0.0f, -0.0f, 0.1f, 12.5f, 1e-5f, 0.0001f, 1.5e15f, 1e16f, 16777216.0f, 123456792.0f,
                          FLT_MAX, -FLT_MAX, 1e-45f, FLT_MIN, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::nanf(""), 1234.5677f};
  for (float f : floats) {
    PlayerSaveData s = Base();
    s.PlayerStats.TotalPlayTime = f;
    // The negated value sends each float through with both signs, the infinities included.
    s.PlayerStats.saveVersion = -f;
    records.push_back(s);
  }
  const int ints[] = {0, -1, 7, INT_MAX, INT_MIN, 1000000000};
  for (int v : ints) {
    PlayerSaveData s = Base();
    s.Money = v;
    s.Level = ~v;  // the other end of the range, without overflow
    s.PlayerStats.GameVersion = v;
    s.UnlockableDepositedAmount[ID::ID_7] = v;
    s.Upgrades[BonusType::OfflineEarnings] = {v, v / 2};
    s.Biome = s.OfflineEarningsBonus = s.StartWoodBonus = s.LogInStreak = v;
    records.push_back(s);
  }
  // The first Local date is just after midnight on the first day of year 1, in a zone ahead of
  // UTC, so its UTC instant falls before year 1. The fractions cover a lone last digit, seven
  // nines and values ending in zeros.
  const DateTime dates[] = {DateTime(),
                            At(1, 1, 1, 0, 0, 0, 1, DateTimeKind::Local),
                            At(2024, 2, 29, 23, 59, 59, 9999999, DateTimeKind::Local),
                            At(2024, 3, 5, 10, 0, 0, 2500000, DateTimeKind::Utc),
                            At(9999, 12, 31, 23, 59, 59, 1000, DateTimeKind::Unspecified)};
  for (const DateTime& d : dates) {
    PlayerSaveData s = Base();
    s.LastSaveDate = d;
    s.LastLogInDate = d;
    records.push_back(s);
  }
  PlayerSaveData empty = Base();
  empty.UnlockableDepositedAmount.clear();
  empty.Upgrades.clear();
  records.push_back(empty);
  PlayerSaveData full = Base();
  // INT_MIN + i cannot overflow and keeps the amounts near the longest text an int can have,
  // eleven characters for -2147483648.
  for (int i = 0; i < ID_COUNT; ++i) full.UnlockableDepositedAmount[static_cast<ID>(i)] = INT_MIN + i;
  full.Upgrades = {{BonusType::BonusWood, {INT_MIN, INT_MIN}}, {BonusType::OfflineEarnings, {INT_MIN, INT_MIN}}};
  full.PlayerStats.ID = std::string(40, '\x01');  // six bytes each as written
  full.PlayerStats.TotalPlayTime = full.PlayerStats.saveVersion = -1.17549435e-38f;
  full.LastSaveDate = full.LastLogInDate = At(2024, 2, 29, 23, 59, 59, 1234567, DateTimeKind::Local);
  records.push_back(full);

  // One kept buffer for all: each record replaces the text of the one before, longer or shorter.
  std::string json;
  // The buffer starts with text in it, so a writer that appended instead of replacing would fail
  // on the first record.
  std::string text = "left over from an earlier, longer save";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string expected = before::Json(records[i]);
    WriteSaveJson(records[i], json);
    EXPECT_EQ(json, expected) << "record " << i;
    EXPECT_EQ(SaveDataToJson(records[i]), expected) << "record " << i;
    // SaveJsonRoom has to be an upper bound on the text's length; the full record, with every
    // identifier, long numbers and an escaped ID, presses hardest on it.
    EXPECT_LE(json.size(), SaveJsonRoom(records[i])) << "record " << i;
    // Scrambles the text just written into the kept buffer; the result must equal what
    // ScrambleSaveText returns for the former writer's text.
    WriteScrambled(json, "abcdefghijklmnopqrstuvwxyz01", text);
    EXPECT_EQ(text, ScrambleSaveText(expected, "abcdefghijklmnopqrstuvwxyz01")) << "record " << i;
  }
}

}  // namespace
