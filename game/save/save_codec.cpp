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

bool IntValue(const json& v, const std::string& where, int& out, std::string* error) {
  std::int64_t i = 0;
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    i = u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                        : static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    i = v.get<std::int64_t>();
  } else {
    SetError(error, "member '" + where + "' is not a whole number");
    return false;
  }
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
    SetError(error, "member '" + where + "' is out of range");
    return false;
  }
  out = static_cast<int>(i);
  return true;
}

struct Reader {
  const json& obj;
  std::string path;  // the object's name in messages: "" for the record itself
  std::string* error;

  std::string Where(const char* name) const { return path.empty() ? name : path + "." + name; }
  bool Fail(const char* name, const char* what) const {
    SetError(error, "member '" + Where(name) + "' " + what);
    return false;
  }
  const json* Find(const char* name) const {
    auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
  }

  bool Int(const char* name, int& out) const {
    const json* v = Find(name);
    return !v || IntValue(*v, Where(name), out, error);
  }
  bool Float(const char* name, float& out) const {
    const json* v = Find(name);
    if (!v) return true;
    if (!v->is_number()) return Fail(name, "is not a number");
    if (!ToFloat(v->get<double>(), out)) return Fail(name, "is out of range");
    return true;
  }
  bool Bool(const char* name, bool& out) const {
    const json* v = Find(name);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(name, "is not true or false");
    out = v->get<bool>();
    return true;
  }
  bool String(const char* name, std::string& out) const {
    const json* v = Find(name);
    if (!v) return true;
    if (!v->is_string()) return Fail(name, "is not a string");
    out = v->get<std::string>();
    return true;
  }
  bool Date(const char* name, DateTime& out) const {
    const json* v = Find(name);
    if (!v) return true;
    if (!v->is_string()) return Fail(name, "is not a date string");
    auto parsed = DateTime::ParseRoundTrip(v->get_ref<const std::string&>());
    if (!parsed) return Fail(name, "is not a date of the form yyyy-MM-ddTHH:mm:ss");
    out = *parsed;
    return true;
  }
  // Null when absent; false when present and not an object.
  bool Object(const char* name, const json*& out) const {
    out = Find(name);
    if (out && !out->is_object()) return Fail(name, "is not an object");
    return true;
  }
};

bool ReadStats(const json& obj, PlayerStatsData& s, std::string* error) {
  Reader r{obj, "PlayerStats", error};
  return r.String("ID", s.ID) && r.Float("TotalPlayTime", s.TotalPlayTime) && r.Float("saveVersion", s.saveVersion) &&
         r.Int("GameVersion", s.GameVersion) && r.Bool("playedToday", s.playedToday);
}

bool ReadDeposits(const json& obj, std::map<ID, int>& out, std::string* error) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    auto id = ParseID(it.key());
    if (!id) {
      SetError(error, "map 'UnlockableDepositedAmount' key '" + it.key() + "' is not an item name (ID_0 to ID_100)");
      return false;
    }
    int amount = 0;
    if (!IntValue(it.value(), "UnlockableDepositedAmount." + it.key(), amount, error)) return false;
    out[*id] = amount;
  }
  return true;
}

bool ReadUpgrades(const json& obj, std::map<BonusType, UpgradeData>& out, std::string* error) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    auto type = ParseBonusType(it.key());
    if (!type) {
      SetError(error, "map 'Upgrades' key '" + it.key() + "' is not a bonus type (BonusWood, OfflineEarnings)");
      return false;
    }
    if (!it.value().is_object()) {
      SetError(error, "member 'Upgrades." + it.key() + "' is not an object");
      return false;
    }
    UpgradeData u;
    Reader r{it.value(), "Upgrades." + it.key(), error};
    if (!r.Int("Level", u.Level) || !r.Int("AleradyDeposited", u.AleradyDeposited)) return false;
    out[*type] = u;
  }
  return true;
}

bool ReadRecord(const json& root, PlayerSaveData& s, std::string* error) {
  Reader r{root, "", error};
  const json *stats = nullptr, *deposits = nullptr, *upgrades = nullptr;
  if (!r.Object("PlayerStats", stats) || !r.Object("UnlockableDepositedAmount", deposits) ||
      !r.Object("Upgrades", upgrades))
    return false;
  if (stats && !ReadStats(*stats, s.PlayerStats, error)) return false;
  if (!stats || !stats->contains("ID")) s.PlayerStats.ID = NewGuid();
  if (deposits && !ReadDeposits(*deposits, s.UnlockableDepositedAmount, error)) return false;
  if (upgrades && !ReadUpgrades(*upgrades, s.Upgrades, error)) return false;
  return r.Int("Money", s.Money) && r.Int("Level", s.Level) && r.Int("FireRateLevel", s.FireRateLevel) &&
         r.Int("DamageLevel", s.DamageLevel) && r.Int("Biome", s.Biome) &&
         r.Int("OfflineEarningsBonus", s.OfflineEarningsBonus) && r.Int("StartWoodBonus", s.StartWoodBonus) &&
         r.Date("LastSaveDate", s.LastSaveDate) && r.Date("LastLogInDate", s.LastLogInDate) &&
         r.Int("LogInStreak", s.LogInStreak);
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

std::optional<PlayerSaveData> SaveDataFromJson(std::string_view text, DateTime now, std::string* error) {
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
  if (!ReadRecord(root, s, error)) return std::nullopt;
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
                                             std::string* error) {
  if (text.size() > MAX_SAVE_FILE_SIZE) {
    SetError(error, "the file is " + std::to_string(text.size()) + " bytes, far larger than any save");
    return std::nullopt;
  }
  auto json = UnscrambleSaveText(text, key, error);
  if (!json) return std::nullopt;
  return SaveDataFromJson(*json, now, error);
}
