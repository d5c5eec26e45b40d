#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "game/run/game_bridge.h"
#include "game/scenes/island_file.h"
#include "game/scenes/level_file.h"

// Checks content as the game will load it: each file goes through its own loader's reading, then
// through the rules that only show when the files are seen as a whole game (a bridge that no run
// can pay, a sign nobody can walk to, a text the game asks for and does not find). Every problem
// is one line "<file>: <entry>: <field>: <problem>".

// The saved level stops growing at the island bridge after this one: every level past it is played at it.
inline constexpr int LAST_SAVED_LEVEL = GameBridge::LAST_ADVANCING_LEVEL + 1;

// The most wood a run of `level` at saved level `savedLevel` can hold at each track bridge and at
// the finish, with every wood target broken and collected; problems for what cannot be paid.
void CheckLevelRules(const LevelSettings& level, const std::string& file, int savedLevel,
                     std::vector<std::string>& problems);
void CheckIslandRules(const IslandSettings& island, const std::string& file, std::vector<std::string>& problems);

// One file's text, read by its loader and then held to the rules above. `file` names it in the
// lines ("Levels/Level_7.json"); a level's template number decides the saved levels it is checked at.
void CheckLevelText(const std::string& text, const std::string& file, int templateNumber,
                    std::vector<std::string>& problems);
void CheckIslandText(const std::string& text, const std::string& file, std::vector<std::string>& problems);
void CheckTranslationText(const std::string& text, const std::string& file, std::vector<std::string>& problems);
// `name` is the controller's resource name ("Player"): it decides the events and parameters the
// game's components need of it.
void CheckControllerText(const std::string& text, const std::string& name, const std::string& file,
                         std::vector<std::string>& problems);

struct ContentReport {
  int files = 0;
  std::vector<std::string> problems;
};
// Every file the game loads from the content folder `root`.
ContentReport CheckContent(const std::string& root);

// `check-content [DIR]`: prints the problems and a summary line; 0 when there are none, 1 when
// there are, 2 on wrong usage.
int RunCheckContentCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
