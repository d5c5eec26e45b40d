#pragma once
#include <ostream>
#include <string>
#include <vector>

// `save decode FILE`: prints the JSON held in a save file.
// `save encode FILE [OUT]`: reads a JSON record and writes it as a save file to OUT, or to
// "_1.xifer" beside FILE; a good file already there is kept as "<OUT>.bak".
// Both use the game's key (TIMBER_SAVE_KEY or the built-in one). The leading "save" is
// optional. Returns 0 on success, 1 when a file is missing or not a save, 2 on wrong usage.
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
