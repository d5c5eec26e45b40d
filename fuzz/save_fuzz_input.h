#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/save/save_codec.h"
#include "game/save/save_key.h"

// One fuzz input through the save decoder. The first byte picks the layer: even, the rest is a
// save file's text (hex, key, JSON, record); odd, the rest is JSON for the record layer, which
// random hex would seldom reach through the key.
enum class SaveFuzzVerdict { Refused, Valid, RoundTripBroken };

inline SaveFuzzVerdict RunSaveFuzzInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view key = DEFAULT_SAVE_KEY;
  if (size == 0) return SaveFuzzVerdict::Refused;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const DateTime now;
  auto record = (data[0] & 1) ? SaveDataFromJson(body, now) : DecodeSaveFile(body, key, now);
  if (!record) return SaveFuzzVerdict::Refused;
  // Whatever is accepted must write out and read back as itself.
  const std::string file = EncodeSaveFile(*record, key);
  if (file.size() != 2 * SaveDataToJson(*record).size()) return SaveFuzzVerdict::RoundTripBroken;
  auto again = DecodeSaveFile(file, key, now);
  if (!again || !(*again == *record)) return SaveFuzzVerdict::RoundTripBroken;
  return SaveFuzzVerdict::Valid;
}
