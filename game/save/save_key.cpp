/*
 * Decides which key the save file is scrambled with: an override that passes the shape check is
 * used, and otherwise the built-in key.
 */
#include "game/save/save_key.h"

#include <cstdlib>

#include "engine/core/log.h"

bool IsValidSaveKey(std::string_view key) {
  if (key.size() != SAVE_KEY_LENGTH) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

std::string ResolveSaveKey(const char* overrideValue) {
  // An unset override is no error, so nothing is logged; a set but empty one fails the length
  // check and is.
  if (!overrideValue) return std::string(DEFAULT_SAVE_KEY);
  if (IsValidSaveKey(overrideValue)) return overrideValue;
  engine::Log::Error(std::string(SAVE_KEY_ENV) + " refused: the save key must be " + std::to_string(SAVE_KEY_LENGTH) +
                     " ASCII digits and lower-case letters; the built-in key is used");
  return std::string(DEFAULT_SAVE_KEY);
}

std::string SaveKeyFromEnvironment() { return ResolveSaveKey(std::getenv(SAVE_KEY_ENV)); }
