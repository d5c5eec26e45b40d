/*
 * Encodes a record as JSON, scrambles that into the save's text and hands it to the backup-keeping
 * write. Open must come before Write, which uses the names it worked out.
 */
#include "game/save/save_writer.h"

#include "game/save/save_codec.h"

void SaveWriter::Open(const std::string& savePath) { names_ = SaveFileNamesFor(savePath); }

bool SaveWriter::Write(const PlayerSaveData& data, std::string_view key, std::string_view previousGood, int* error) {
  const std::size_t room = SaveJsonRoom(data);
  json_.reserve(room);
  text_.reserve(2 * room);
  WriteSaveJson(data, json_);
  WriteScrambled(json_, key, text_);
  return WriteSaveWithBackup(names_, text_, previousGood, error);
}
