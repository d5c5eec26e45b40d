#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/save/date_time.h"
#include "game/save/save_types.h"

// The save file's text form, without any file access: a record's JSON and its scrambling.
// Errors are returned as a sentence naming the offending pair or member, for the caller's log.

// A real save is a few kilobytes; anything far larger is damage, refused before it is read.
constexpr std::size_t MAX_SAVE_FILE_SIZE = 1 << 20;

// Compact JSON, members in declared order, map entries in key order.
std::string SaveDataToJson(const PlayerSaveData& data);
// Members are matched by name and unknown members ignored. A missing member takes the default
// save's value (a missing identifier a new one, a missing save date `now`); a member of the
// wrong type or out of range, or a map key that is no member name, refuses the whole text.
std::optional<PlayerSaveData> SaveDataFromJson(std::string_view json, DateTime now, std::string* error = nullptr);

// Each byte XOR the key character at its position (modulo the key's length), as two
// upper-case hexadecimal digits.
std::string ScrambleSaveText(std::string_view json, std::string_view key);
// The reverse; either letter case, a trailing odd character ignored, any other pair refused.
std::optional<std::string> UnscrambleSaveText(std::string_view text, std::string_view key,
                                              std::string* error = nullptr);

std::string EncodeSaveFile(const PlayerSaveData& data, std::string_view key);
std::optional<PlayerSaveData> DecodeSaveFile(std::string_view text, std::string_view key, DateTime now,
                                             std::string* error = nullptr);

// The shortest text that reads back to the same float, always with a point or an exponent.
std::string FormatSaveFloat(float value);
