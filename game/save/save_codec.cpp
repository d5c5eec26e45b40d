/*
 * Turns a save record into the text kept on disk and back. Writing runs from WriteSaveJson, which
 * lays out the JSON by hand, to WriteScrambled, which XORs it with the key and spells the bytes in
 * hexadecimal. Reading goes the other way: UnscrambleSaveText, a parse, then ReadRecord, which
 * lays the members it can read over a default record. Text that cannot be decoded or parsed ends
 * in nullopt and a message; a bad member ends in the report as a fault or a repair. Writer and
 * reader spell the member names separately, so a rename has to touch both.
 */
#include "game/save/save_codec.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/save/guid.h"

namespace {

using nlohmann::json;

// The record nests three objects deep; anything deeper is not a save.
constexpr int MAX_JSON_DEPTH = 8;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// A double that rounds to a float, as the reader takes it; false when it is beyond the float range.
bool ToFloat(double d, float& out) {
  if (std::isnan(d)) return false;
  const double limit = 0x1.ffffffp127;  // halfway from FLT_MAX to the next power of two
  if (std::fabs(d) <= FLT_MAX) {
    out = static_cast<float>(d);
    return true;
  }
  // Between FLT_MAX and the halfway point the nearest float is still FLT_MAX. Its own shortest
  // text needs this: 3.4028235e+38 reads as a double slightly above FLT_MAX and would otherwise be
  // refused. The cast above cannot serve, as converting an out-of-range double is undefined.
  if (std::fabs(d) < limit) {
    out = d < 0 ? -FLT_MAX : FLT_MAX;
    return true;
  }
  return false;
}

// Invalid UTF-8 becomes U+FFFD: a bad lead byte is taken alone, a sequence cut short is replaced
// and the byte that cut it read afresh.
void AppendUtf8(std::string& out, std::string_view text, std::size_t& i) {
  const auto c = static_cast<unsigned char>(text[i]);
  int more = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (c >= 0xC2 && c <= 0xDF) {
    more = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    more = 2;
    // The narrowed second byte shuts out what UTF-8 forbids: overlong forms after E0 and F0,
    // surrogates after ED, code points above U+10FFFF after F4.
    low = c == 0xE0 ? 0xA0 : 0x80;
    high = c == 0xED ? 0x9F : 0xBF;
  } else if (c >= 0xF0 && c <= 0xF4) {
    more = 3;
    low = c == 0xF0 ? 0x90 : 0x80;
    high = c == 0xF4 ? 0x8F : 0xBF;
  }
  std::size_t end = i + 1;
  bool whole = more > 0;
  // For E2 82 41, 82 is accepted and `end` moves past it, then 41 stops the loop with `whole`
  // false. E2 82 becomes one U+FFFD, and AppendString goes on at 41, the letter A.
  for (int k = 0; whole && k < more; ++k) {
    const auto b = end < text.size() ? static_cast<unsigned char>(text[end]) : 0;  // 0 continues nothing
    whole = b >= (k == 0 ? low : 0x80) && b <= (k == 0 ? high : 0xBF);
    if (whole) ++end;
  }
  if (whole)
    out.append(text.data() + i, end - i);
  else
    out += "\xEF\xBF\xBD";
  i = end;
}

// A JSON string: the escapes a compact writer uses, every other character as it is.
void AppendString(std::string& out, std::string_view text) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      AppendUtf8(out, text, i);
      continue;
    }
    ++i;
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c > 0x1F) {
          out += static_cast<char>(c);
        } else {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 0x0F];
        }
    }
  }
  out += '"';
}

void AppendKey(std::string& out, std::string_view name) {
  out += '"';
  out += name;
  out += "\":";
}

void AppendInt(std::string& out, long long value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room enough. It
  // writes no terminator, hence the append up to r.ptr.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendMember(std::string& out, const char* key, int value) {
  out += key;
  AppendInt(out, value);
}

// A whole number, brought into the int range when beyond it (noted in `repairs`); false when not one.
bool IntValue(const json& v, const std::string& where, int& out, std::vector<std::string>& repairs) {
  std::int64_t i = 0;
  // Unsigned is tested first because the library counts unsigned values as integers too, and
  // reading a huge one as int64 would wrap it negative. 3000000000 is above the int maximum, so
  // `i` becomes the int64 maximum and the clamp below gives 2147483647.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    i = u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                        : static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    i = v.get<std::int64_t>();
  } else {
    // The library holds 5.0 and 1e3 as floating point, so they count as not whole, just like
    // strings and null.
    return false;
  }
  const std::int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
  out = static_cast<int>(i < low ? low : i > high ? high : i);
  if (i < low || i > high)
    repairs.push_back("member '" + where + "' " + v.dump() + " is beyond the whole-number range; set to " +
                      std::to_string(out));
  return true;
}

// Reads the members of one object. A member that is missing or of the wrong type keeps the value
// it had (the default) and is noted as a fault of `member`; nothing refuses the record.
struct Reader {
  // Borrowed, not owned: the parsed tree and the report must outlive the Reader, and the pointers
  // from Find and Object lead into that tree.
  const json& obj;
  std::string path;  // the object's name in messages: "" for the record itself
  SaveDecodeReport& report;

  std::string Where(const char* name) const { return path.empty() ? name : path + "." + name; }
  void Fault(SaveMember member, const std::string& why) const { report.faults.push_back({member, why}); }
  const json* Find(SaveMember member, const char* name) const {
    auto it = obj.find(name);
    if (it != obj.end()) return &*it;
    Fault(member, "is missing");
    return nullptr;
  }

  void Int(SaveMember m, const char* name, int& out) const {
    const json* v = Find(m, name);
    if (v && !IntValue(*v, Where(name), out, report.repairs)) Fault(m, "is not a whole number");
  }
  void Float(SaveMember m, const char* name, float& out) const {
    const json* v = Find(m, name);
    if (!v) return;
    if (!v->is_number()) return Fault(m, "is not a number");
    // ToFloat leaves `out` alone when it fails, so the clamp is done here. 1e39 becomes FLT_MAX
    // and is listed as a repair, not a fault, which means that no backup value replaces it.
    if (!ToFloat(v->get<double>(), out)) {
      out = v->get<double>() < 0 ? -FLT_MAX : FLT_MAX;
      report.repairs.push_back("member '" + Where(name) + "' is beyond the float range; set to " +
                               FormatSaveFloat(out));
    }
  }
  void Bool(SaveMember m, const char* name, bool& out) const {
    const json* v = Find(m, name);
    if (!v) return;
    if (!v->is_boolean()) return Fault(m, "is not true or false");
    out = v->get<bool>();
  }
  void String(SaveMember m, const char* name, std::string& out) const {
    const json* v = Find(m, name);
    if (!v) return;
    if (!v->is_string()) return Fault(m, "is not a string");
    out = v->get<std::string>();
  }
  void Date(SaveMember m, const char* name, DateTime& out) const {
    const json* v = Find(m, name);
    if (!v) return;
    if (!v->is_string()) return Fault(m, "is not a date string");
    auto parsed = DateTime::ParseRoundTrip(v->get_ref<const std::string&>());
    if (!parsed) return Fault(m, "is not a date of the form yyyy-MM-ddTHH:mm:ss");
    out = *parsed;
  }
  // Null when absent or not an object (a fault either way).
  const json* Object(SaveMember m, const char* name) const {
    const json* v = Find(m, name);
    if (v && !v->is_object()) {
      Fault(m, "is not an object");
      return nullptr;
    }
    return v;
  }
};

void ReadStats(const json& root, PlayerStatsData& s, SaveDecodeReport& report) {
  auto it = root.find("PlayerStats");
  const json* obj = it != root.end() && it->is_object() ? &*it : nullptr;
  if (!obj) {
    const char* why = it == root.end() ? "is missing (no PlayerStats)" : "cannot be read: PlayerStats is not an object";
    // Each member inside the object gets its own fault, so that a loader can mend them one by one
    // from the backup. A member added to PlayerStats belongs in this list too.
    for (SaveMember m : {SaveMember::StatsID, SaveMember::TotalPlayTime, SaveMember::SaveVersion,
                         SaveMember::GameVersion, SaveMember::PlayedToday})
      report.faults.push_back({m, why});
    return;
  }
  Reader r{*obj, "PlayerStats", report};
  r.String(SaveMember::StatsID, "ID", s.ID);
  r.Float(SaveMember::TotalPlayTime, "TotalPlayTime", s.TotalPlayTime);
  r.Float(SaveMember::SaveVersion, "saveVersion", s.saveVersion);
  r.Int(SaveMember::GameVersion, "GameVersion", s.GameVersion);
  r.Bool(SaveMember::PlayedToday, "playedToday", s.playedToday);
}

// An entry that cannot be read is dropped; the map is then a fault, to be filled from the backup.
void ReadDeposits(const json& obj, std::map<ID, int>& out, SaveDecodeReport& report) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string where = "UnlockableDepositedAmount." + it.key();
    auto id = ParseID(it.key());
    int amount = 0;
    if (!id)
      report.faults.push_back({SaveMember::Deposits, "key '" + it.key() + "' is not an item name (ID_0 to ID_100)"});
    else if (!IntValue(it.value(), where, amount, report.repairs))
      report.faults.push_back({SaveMember::Deposits, "entry '" + it.key() + "' is not a whole number"});
    else
      out[*id] = amount;
  }
}

void ReadUpgrades(const json& obj, std::map<BonusType, UpgradeData>& out, SaveDecodeReport& report) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    auto type = ParseBonusType(it.key());
    if (!type) {
      report.faults.push_back(
          {SaveMember::Upgrades, "key '" + it.key() + "' is not a bonus type (BonusWood, OfflineEarnings)"});
      continue;
    }
    const std::string where = "Upgrades." + it.key();
    const json& entry = it.value();
    const json* level = entry.is_object() && entry.contains("Level") ? &entry["Level"] : nullptr;
    const json* deposited =
        entry.is_object() && entry.contains("AleradyDeposited") ? &entry["AleradyDeposited"] : nullptr;
    // Both numbers go into a local first, so a good Level beside a bad AleradyDeposited adds no
    // half-read entry to the map. The null tests must precede the IntValue calls, which
    // dereference the pointers.
    UpgradeData u;
    if (!level || !deposited || !IntValue(*level, where + ".Level", u.Level, report.repairs) ||
        !IntValue(*deposited, where + ".AleradyDeposited", u.AleradyDeposited, report.repairs)) {
      report.faults.push_back({SaveMember::Upgrades, "entry '" + it.key() + "' is not a Level and AleradyDeposited"});
      continue;
    }
    out[*type] = u;
  }
}

void ReadRecord(const json& root, PlayerSaveData& s, SaveDecodeReport& report) {
  Reader r{root, "", report};
  ReadStats(root, s.PlayerStats, report);
  // Must follow ReadStats, which records the fault. The report is appended to and not cleared, so
  // callers should hand in an empty one: a StatsID fault left from an earlier read would replace a
  // good ID here.
  if (report.Faulted(SaveMember::StatsID)) s.PlayerStats.ID = NewGuid();
  r.Int(SaveMember::Money, "Money", s.Money);
  r.Int(SaveMember::Level, "Level", s.Level);
  r.Int(SaveMember::FireRateLevel, "FireRateLevel", s.FireRateLevel);
  r.Int(SaveMember::DamageLevel, "DamageLevel", s.DamageLevel);
  if (const json* deposits = r.Object(SaveMember::Deposits, "UnlockableDepositedAmount"))
    ReadDeposits(*deposits, s.UnlockableDepositedAmount, report);
  if (const json* upgrades = r.Object(SaveMember::Upgrades, "Upgrades")) ReadUpgrades(*upgrades, s.Upgrades, report);
  r.Int(SaveMember::Biome, "Biome", s.Biome);
  r.Int(SaveMember::OfflineEarningsBonus, "OfflineEarningsBonus", s.OfflineEarningsBonus);
  r.Int(SaveMember::StartWoodBonus, "StartWoodBonus", s.StartWoodBonus);
  r.Date(SaveMember::LastSaveDate, "LastSaveDate", s.LastSaveDate);
  r.Date(SaveMember::LastLogInDate, "LastLogInDate", s.LastLogInDate);
  r.Int(SaveMember::LogInStreak, "LogInStreak", s.LogInStreak);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void AppendSaveFloat(std::string& out, float value) {
  // JSON has no NaN or infinity, so NaN is written as zero and an infinity as the largest float of
  // its sign.
  if (std::isnan(value)) {
    out += "0.0";
    return;
  }
  if (std::isinf(value)) value = value < 0 ? -FLT_MAX : FLT_MAX;
  // The fewest significant digits that read back to the same float...
  char sci[32];
  // Nine significant digits tell any two floats apart, so a match comes by then at the latest. The
  // text is read back through double and ToFloat, as Reader::Float does it. 0.1f matches at once
  // as 1e-01.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision - 1, static_cast<double>(value));
    float back = 0.0f;
    if (ToFloat(std::strtod(sci, nullptr), back) && back == value) break;
  }
  // ...laid out as "%g" would, with a point always: plain for exponents -4 to 15.
  const char* e = std::strchr(sci, 'e');
  // Taken from the printed text and not worked out from the value, so that it agrees with digits
  // that were rounded up to the next power of ten.
  const int exponent = std::atoi(e + 1);
  if (exponent < -4 || exponent >= 16) {
    out += sci;
    return;
  }
  const bool negative = sci[0] == '-';
  char digits[16];
  std::size_t n = 0;
  for (const char* c = sci + (negative ? 1 : 0); c < e; ++c)
    if (*c != '.') digits[n++] = *c;
  if (negative) out += '-';
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, n);
    return;
  }
  // 1234.5 is 1.2345e+03, so four of its five digits go before the point. 100 is 1e+02: one digit,
  // two zeros of padding and a final 0 give 100.0.
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  out.append(digits, std::min(n, whole));
  if (n < whole) out.append(whole - n, '0');
  out += '.';
  if (n > whole)
    out.append(digits + whole, n - whole);
  else
    out += '0';
}

std::string FormatSaveFloat(float value) {
  std::string out;
  AppendSaveFloat(out, value);
  return out;
}

std::size_t SaveJsonRoom(const PlayerSaveData& s) {
  // Every number at its widest; every item and bonus type held, so that a first deposit fits too.
  const std::size_t deposits = std::max<std::size_t>(s.UnlockableDepositedAmount.size(), ID_COUNT);
  const std::size_t upgrades = std::max<std::size_t>(s.Upgrades.size(), 2);
  // A deposit such as ,"ID_100":-2147483648 takes 21 of its 32 characters, and an upgrade under
  // OfflineEarnings at most 71 of its 80. The ID counts six times over because a control byte in
  // it is written as a six-character escape. A new or longer member name has to be weighed against
  // these figures.
  return 640 + 32 * deposits + 80 * upgrades + 6 * s.PlayerStats.ID.size();
}

void WriteSaveJson(const PlayerSaveData& s, std::string& out) {
  const auto& p = s.PlayerStats;
  out.clear();
  out += "{\"PlayerStats\":{";
  AppendKey(out, "ID");
  AppendString(out, p.ID);
  out += ",\"TotalPlayTime\":";
  AppendSaveFloat(out, p.TotalPlayTime);
  out += ",\"saveVersion\":";
  AppendSaveFloat(out, p.saveVersion);
  AppendMember(out, ",\"GameVersion\":", p.GameVersion);
  out += ",\"playedToday\":";
  out += p.playedToday ? "true" : "false";
  // The brace closing PlayerStats travels in the text before Money, as do those of the two maps in
  // the texts before Upgrades and Biome. Reordering members means moving these braces too.
  AppendMember(out, "},\"Money\":", s.Money);
  AppendMember(out, ",\"Level\":", s.Level);
  AppendMember(out, ",\"FireRateLevel\":", s.FireRateLevel);
  AppendMember(out, ",\"DamageLevel\":", s.DamageLevel);
  out += ",\"UnlockableDepositedAmount\":{";
  const char* separator = "";
  for (const auto& [id, amount] : s.UnlockableDepositedAmount) {
    out += separator;
    separator = ",";
    // The number in the key is the enum's own value: item 7 with amount 50 becomes "ID_7":50.
    // Renumbering the enum would therefore change what existing saves mean.
    AppendMember(out, "\"ID_", static_cast<int>(id));
    AppendMember(out, "\":", amount);
  }
  out += "},\"Upgrades\":{";
  separator = "";
  for (const auto& [type, u] : s.Upgrades) {
    out += separator;
    separator = ",";
    AppendKey(out, EnumName(type));
    AppendMember(out, "{\"Level\":", u.Level);
    AppendMember(out, ",\"AleradyDeposited\":", u.AleradyDeposited);
    out += '}';
  }
  AppendMember(out, "},\"Biome\":", s.Biome);
  AppendMember(out, ",\"OfflineEarningsBonus\":", s.OfflineEarningsBonus);
  AppendMember(out, ",\"StartWoodBonus\":", s.StartWoodBonus);
  out += ",\"LastSaveDate\":\"";
  s.LastSaveDate.AppendRoundTrip(out);
  out += "\",\"LastLogInDate\":\"";
  s.LastLogInDate.AppendRoundTrip(out);
  AppendMember(out, "\",\"LogInStreak\":", s.LogInStreak);
  out += '}';
}

std::string SaveDataToJson(const PlayerSaveData& s) {
  std::string out;
  out.reserve(SaveJsonRoom(s));
  WriteSaveJson(s, out);
  return out;
}

std::optional<PlayerSaveData> SaveDataFromJson(std::string_view text, DateTime now, std::string* error,
                                               SaveDecodeReport* report) {
  bool tooDeep = false;
  json root;
  try {
    // Returning false makes the parser discard what it reads, so the tree stops growing once the
    // limit is passed. The parse still runs to the end of the text, which is why the flag is
    // looked at afterwards.
    root = json::parse(text.begin(), text.end(), [&](int depth, json::parse_event_t, json&) {
      if (depth > MAX_JSON_DEPTH) tooDeep = true;
      return !tooDeep;
    });
  } catch (const json::exception& e) {
    SetError(error, std::string("the text is not JSON (") + e.what() + ")");
    return std::nullopt;
  }
  // Comes before the type check, because discarding can leave a root that is not an object and the
  // message would then be the wrong one.
  if (tooDeep) {
    SetError(error, "the JSON nests deeper than a save record");
    return std::nullopt;
  }
  if (!root.is_object()) {
    SetError(error, "the JSON is not an object");
    return std::nullopt;
  }
  // Members that cannot be read keep what this record holds. The ID given here does not survive:
  // ReadRecord puts in the one from the text or a new one.
  PlayerSaveData s = MakeDefaultSave(std::string(), now);
  SaveDecodeReport local;
  SaveDecodeReport& r = report ? *report : local;
  ReadRecord(root, s, r);
  return s;
}

void WriteScrambled(std::string_view json, std::string_view key, std::string& out) {
  static const char* hex = "0123456789ABCDEF";
  // `json` must not be a view into `out`, which is resized and overwritten while `json` is still
  // being read.
  out.resize(json.size() * 2);
  for (std::size_t i = 0; i < json.size(); ++i) {
    auto b = static_cast<unsigned char>(json[i]);
    // The test keeps the modulo from dividing by zero; an empty key gives plain hexadecimal. With
    // a key byte of 6B, an opening brace (7B) becomes 10, written as the characters 1 and 0.
    if (!key.empty()) b = static_cast<unsigned char>(b ^ static_cast<unsigned char>(key[i % key.size()]));
    out[2 * i] = hex[b >> 4];
    out[2 * i + 1] = hex[b & 0x0F];
  }
}

std::string ScrambleSaveText(std::string_view json, std::string_view key) {
  std::string out;
  WriteScrambled(json, key, out);
  return out;
}

std::optional<std::string> UnscrambleSaveText(std::string_view text, std::string_view key, std::string* error) {
  // Halving drops a lone last character, so a single trailing line feed is ignored, while a
  // carriage return and line feed form a pair and are refused.
  const std::size_t n = text.size() / 2;
  std::string out(n, '\0');
  for (std::size_t k = 0; k < n; ++k) {
    const int hi = HexValue(text[2 * k]), lo = HexValue(text[2 * k + 1]);
    if (hi < 0 || lo < 0) {
      SetError(error,
               "character pair " + std::to_string(k) + " (at offset " + std::to_string(2 * k) + ") is not hexadecimal");
      return std::nullopt;
    }
    auto b = static_cast<unsigned char>(hi << 4 | lo);
    // XOR undoes itself: 10 with the key byte 6B is 7B again. The key is indexed by the decoded
    // byte's position, as in WriteScrambled, not by the offset in the text.
    if (!key.empty()) b = static_cast<unsigned char>(b ^ static_cast<unsigned char>(key[k % key.size()]));
    out[k] = static_cast<char>(b);
  }
  return out;
}

std::string EncodeSaveFile(const PlayerSaveData& data, std::string_view key) {
  return ScrambleSaveText(SaveDataToJson(data), key);
}

std::optional<PlayerSaveData> DecodeSaveFile(std::string_view text, std::string_view key, DateTime now,
                                             std::string* error, SaveDecodeReport* report) {
  // The limit applies to the hexadecimal text, so the JSON inside is at most half as long. Testing
  // first spares the decoder's allocation.
  if (text.size() > MAX_SAVE_FILE_SIZE) {
    SetError(error, "the file is " + std::to_string(text.size()) + " bytes, far larger than any save");
    return std::nullopt;
  }
  auto json = UnscrambleSaveText(text, key, error);
  if (!json) return std::nullopt;
  return SaveDataFromJson(*json, now, error, report);
}
