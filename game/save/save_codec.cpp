#include "game/save/save_codec.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
  if (std::fabs(d) < limit) {
    out = d < 0 ? -FLT_MAX : FLT_MAX;
    return true;
  }
  return false;
}

void AppendString(std::string& out, const std::string& text) {
  out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendKey(std::string& out, std::string_view name) {
  out += '"';
  out += name;
  out += "\":";
}

// A whole number, brought into the int range when beyond it (noted in `repairs`); false when not one.
bool IntValue(const json& v, const std::string& where, int& out, std::vector<std::string>& repairs) {
  std::int64_t i = 0;
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    i = u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                        : static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    i = v.get<std::int64_t>();
  } else {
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

std::string FormatSaveFloat(float value) {
  if (std::isnan(value)) return "0.0";
  if (std::isinf(value)) value = value < 0 ? -FLT_MAX : FLT_MAX;
  // The fewest significant digits that read back to the same float...
  char buf[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    float back = 0.0f;
    if (ToFloat(std::strtod(buf, nullptr), back) && back == value) break;
  }
  // ...laid out as "%g" would, with a point always: plain for exponents -4 to 15.
  const std::string sci(buf);
  const std::size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  if (exponent < -4 || exponent >= 16) return sci;
  const bool negative = sci[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  std::string out = negative ? "-" : "";
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() < whole) digits.append(whole - digits.size(), '0');
  out += digits.substr(0, whole) + "." + (digits.size() > whole ? digits.substr(whole) : "0");
  return out;
}

std::string SaveDataToJson(const PlayerSaveData& s) {
  const auto& p = s.PlayerStats;
  std::string out;
  out.reserve(512);
  out += "{\"PlayerStats\":{";
  AppendKey(out, "ID");
  AppendString(out, p.ID);
  out += ",\"TotalPlayTime\":" + FormatSaveFloat(p.TotalPlayTime);
  out += ",\"saveVersion\":" + FormatSaveFloat(p.saveVersion);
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
    AppendKey(out, EnumName(id));
    out += std::to_string(amount);
  }
  out += "},\"Upgrades\":{";
  first = true;
  for (const auto& [type, u] : s.Upgrades) {
    if (!first) out += ',';
    first = false;
    AppendKey(out, EnumName(type));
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

std::optional<PlayerSaveData> SaveDataFromJson(std::string_view text, DateTime now, std::string* error,
                                               SaveDecodeReport* report) {
  bool tooDeep = false;
  json root;
  try {
    root = json::parse(text.begin(), text.end(), [&](int depth, json::parse_event_t, json&) {
      if (depth > MAX_JSON_DEPTH) tooDeep = true;
      return !tooDeep;
    });
  } catch (const json::exception& e) {
    SetError(error, std::string("the text is not JSON (") + e.what() + ")");
    return std::nullopt;
  }
  if (tooDeep) {
    SetError(error, "the JSON nests deeper than a save record");
    return std::nullopt;
  }
  if (!root.is_object()) {
    SetError(error, "the JSON is not an object");
    return std::nullopt;
  }
  PlayerSaveData s = MakeDefaultSave(std::string(), now);
  SaveDecodeReport local;
  SaveDecodeReport& r = report ? *report : local;
  ReadRecord(root, s, r);
  return s;
}

std::string ScrambleSaveText(std::string_view json, std::string_view key) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.resize(json.size() * 2);
  for (std::size_t i = 0; i < json.size(); ++i) {
    auto b = static_cast<unsigned char>(json[i]);
    if (!key.empty()) b = static_cast<unsigned char>(b ^ static_cast<unsigned char>(key[i % key.size()]));
    out[2 * i] = hex[b >> 4];
    out[2 * i + 1] = hex[b & 0x0F];
  }
  return out;
}

std::optional<std::string> UnscrambleSaveText(std::string_view text, std::string_view key, std::string* error) {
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
  if (text.size() > MAX_SAVE_FILE_SIZE) {
    SetError(error, "the file is " + std::to_string(text.size()) + " bytes, far larger than any save");
    return std::nullopt;
  }
  auto json = UnscrambleSaveText(text, key, error);
  if (!json) return std::nullopt;
  return SaveDataFromJson(*json, now, error, report);
}
