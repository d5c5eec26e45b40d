#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The key that scrambles the save file. Files written with one key cannot be read with another,
// so the default must never change once players have saves; TIMBER_SAVE_KEY overrides it.
constexpr std::string_view DEFAULT_SAVE_KEY = "1kw5rgiwm0e24c5b6hiyohwoy552";
constexpr std::size_t SAVE_KEY_LENGTH = 28;
constexpr const char* SAVE_KEY_ENV = "TIMBER_SAVE_KEY";

// 28 characters, each an ASCII digit or lower-case letter.
bool IsValidSaveKey(std::string_view key);
// The key to use given the override's value (null when unset); a bad override is refused with
// a log line and the default is used.
std::string ResolveSaveKey(const char* overrideValue);
// ResolveSaveKey of the environment's TIMBER_SAVE_KEY.
std::string SaveKeyFromEnvironment();
