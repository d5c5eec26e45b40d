#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/save/date_time.h"
#include "game/save/save_members.h"
#include "game/save/save_types.h"

// The save file's text form, without any file access: a record's JSON and its scrambling.
// Errors are returned as a sentence naming the offending pair or member, for the caller's log.

// A real save is a few kilobytes; anything far larger is damage, refused before it is read.
constexpr std::size_t MAX_SAVE_FILE_SIZE = 1 << 20;

// Compact JSON, members in declared order, map entries in key order.
std::string SaveDataToJson(const PlayerSaveData& data);
// The same text into `out`, replacing what it held: with SaveJsonRoom(data) reserved, it allocates nothing.
void WriteSaveJson(const PlayerSaveData& data, std::string& out);
// Room for the JSON of `data` with any number and any first deposit it may take in play.
std::size_t SaveJsonRoom(const PlayerSaveData& data);
// Members are matched by name and unknown members ignored. Only text that is not a JSON object is
// refused: a member that is missing or of the wrong type (or a map entry that cannot be read)
// takes the default save's value (a new identifier, `now` for the save date) and is listed in
// `report`'s faults; a number beyond the int or float range is clamped to it, listed in its
// repairs. Ranges of the game (save_ranges.h) are the loader's business: this layer round-trips.
std::optional<PlayerSaveData> SaveDataFromJson(std::string_view json, DateTime now, std::string* error = nullptr,
                                               SaveDecodeReport* report = nullptr);

// Each byte XOR the key character at its position (modulo the key's length), as two
// upper-case hexadecimal digits.
std::string ScrambleSaveText(std::string_view json, std::string_view key);
// The same text into `out`, replacing what it held; no allocation when it has room for it.
void WriteScrambled(std::string_view json, std::string_view key, std::string& out);
// The reverse; either letter case, a trailing odd character ignored, any other pair refused.
std::optional<std::string> UnscrambleSaveText(std::string_view text, std::string_view key,
                                              std::string* error = nullptr);

std::string EncodeSaveFile(const PlayerSaveData& data, std::string_view key);
std::optional<PlayerSaveData> DecodeSaveFile(std::string_view text, std::string_view key, DateTime now,
                                             std::string* error = nullptr, SaveDecodeReport* report = nullptr);

// The shortest text that reads back to the same float, always with a point or an exponent.
std::string FormatSaveFloat(float value);
void AppendSaveFloat(std::string& out, float value);
