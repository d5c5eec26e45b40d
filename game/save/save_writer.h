#pragma once
#include <string>
#include <string_view>

#include "game/save/save_files.h"
#include "game/save/save_types.h"

// The save's text and file names, kept from one save point to the next: once the first write has
// sized the buffers, a save in a frame of play builds no string and no JSON document.
class SaveWriter {
 public:
  // For the save at `savePath`; the names are worked out here, once.
  void Open(const std::string& savePath);
  const std::string& path() const { return names_.save.path; }

  // Encodes `data` with `key` and writes it as WriteSaveWithBackup does.
  bool Write(const PlayerSaveData& data, std::string_view key, std::string_view previousGood, int* error);
  // The file's text of the last write.
  const std::string& text() const { return text_; }

 private:
  SaveFileNames names_;
  std::string json_, text_;
};
