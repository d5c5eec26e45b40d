/*
 * Runs the decode and encode commands on save files, using the same key as the game.
 * RunSaveCommand picks the command and checks the argument count, ReadInput loads the file, and
 * Decode or Encode converts it and reports. Results go to out, problems and repairs to err. The
 * return value is 0 on success, 1 when a file cannot be used or written, and 2 for wrong usage.
 */
#include "game/save/save_cli.h"

#include <filesystem>

#include "engine/platform/files.h"
#include "game/save/data_between_scene.h"
#include "game/save/player_save.h"
#include "game/save/save_codec.h"
#include "game/save/save_files.h"

namespace {

const char* USAGE =
    "usage: save decode FILE          print the JSON record held in a save file\n"
    "       save encode FILE [OUT]    write the JSON record in FILE as a save file\n"
    "                                 (to OUT, or to _1.xifer beside FILE)\n"
    "The key is the game's: TIMBER_SAVE_KEY when set, otherwise the built-in one.\n";

// Returns the exit code so that callers can report and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
  err << "save: " << problem << "\n" << USAGE;
  return 2;
}

std::optional<std::string> ReadInput(const std::string& path, const char* verb, std::ostream& err) {
  std::error_code ec;
  if (!engine::platform::FileExists(path)) {
    err << "save " << verb << ": no file at " << path << "\n";
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // The size is tested before reading, so an oversized file is not loaded into memory. If the size
  // cannot be had, the read below decides.
  if (!ec && size > MAX_SAVE_FILE_SIZE) {
    err << "save " << verb << ": " << path << " is too large to be a save (" << size << " bytes)\n";
    return std::nullopt;
  }
  auto text = engine::platform::ReadFile(path);
  if (!text) err << "save " << verb << ": cannot read " << path << "\n";
  return text;
}

int Decode(const std::string& path, std::ostream& out, std::ostream& err) {
  auto text = ReadInput(path, "decode", err);
  if (!text) return 1;
  std::string why;
  auto json = UnscrambleSaveText(*text, DataBetweenScene::Msg(), &why);
  SaveDecodeReport report;
  // Text that unscrambles but does not hold a record is dropped as well, so nothing reaches out
  // and the reason in why is reported.
  if (json && !SaveDataFromJson(*json, PlayerSave::Now(), &why, &report)) json.reset();
  if (!json) {
    err << "save decode: " << path << " is not a save file written with this key: " << why << "\n";
    return 1;
  }
  // Prints the text as the file holds it, not the repaired record; the repairs are only listed on
  // err.
  out << *json << "\n";
  // What the game would mend on loading it.
  for (const auto& f : report.faults) err << "save decode: member '" << SaveMemberName(f.member) << "' " << f.why << "\n";
  for (const auto& r : report.repairs) err << "save decode: " << r << "\n";
  return 0;
}

int Encode(const std::string& path, std::string target, std::ostream& out, std::ostream& err) {
  auto text = ReadInput(path, "encode", err);
  if (!text) return 1;
  std::string why;
  SaveDecodeReport report;
  auto record = SaveDataFromJson(*text, PlayerSave::Now(), &why, &report);
  if (!record) {
    err << "save encode: " << path << " is not a save record: " << why << "\n";
    return 1;
  }
  // A file written by hand may leave members out (they take their defaults), but says so.
  for (const auto& f : report.faults) err << "save encode: member '" << SaveMemberName(f.member) << "' " << f.why << "\n";
  for (const auto& r : report.repairs) err << "save encode: " << r << "\n";
  // A second pass, so that all faults are listed before the command gives up. It tells missing
  // members from bad ones by the start of the message, so that wording must stay in step with the
  // codec.
  for (const auto& f : report.faults)
    if (f.why.rfind("is missing", 0) != 0) {
      err << "save encode: " << path << " is not a save record; nothing is written\n";
      return 1;
    }
  if (target.empty()) {
    // "saves/a.json" leads to "saves/_1.xifer". A bare "a.json" has an empty parent, and without
    // the "." the path would start at the root.
    const auto folder = std::filesystem::path(path).parent_path();
    target = (folder.empty() ? std::filesystem::path(".") : folder).string() + "/_" + PlayerSave::PLAYER_SAVE_NAME +
             ".xifer";
  }
  const std::string& key = DataBetweenScene::Msg();
  // Keep what is there as the backup, but only if it is a save worth going back to.
  std::string previous;
  // Read before the write replaces it; previous stays empty when the target is absent or does not
  // decode.
  if (auto existing = engine::platform::ReadFile(target); existing && DecodeSaveFile(*existing, key, PlayerSave::Now()))
    previous = *existing;
  // Encodes the parsed record, not the input text, so members left out are written with their
  // defaults.
  if (!WriteSaveWithBackup(target, EncodeSaveFile(*record, key), previous)) {
    err << "save encode: cannot write " << target << "\n";
    return 1;
  }
  out << "wrote " << target << "\n";
  return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The leading "save" is optional: "save decode f" gives at = 1 and rest = 1, and "decode f"
  // gives at = 0 and the same rest.
  std::size_t at = !args.empty() && args[0] == "save" ? 1 : 0;
  if (at >= args.size()) return Usage(err, "a command is needed");
  const std::string& verb = args[at];
  // Cannot wrap below zero, because at was just found to be less than the argument count.
  const std::size_t rest = args.size() - at - 1;
  if (verb == "help" || verb == "--help" || verb == "-h") {
    out << USAGE;
    return 0;
  }
  if (verb == "decode") {
    if (rest != 1) return Usage(err, "decode takes one file");
    return Decode(args[at + 1], out, err);
  }
  if (verb == "encode") {
    if (rest < 1 || rest > 2) return Usage(err, "encode takes a JSON file and an optional output path");
    // An empty target tells Encode to choose the default name beside the input.
    return Encode(args[at + 1], rest == 2 ? args[at + 2] : std::string(), out, err);
  }
  return Usage(err, "unknown command '" + verb + "'");
}
