/*
 * Runs a folder of game content through the loaders' parsing and a set of play rules, and collects
 * what they find wrong as lines in one shared problem list. CheckContent decides which files to
 * open; each text is parsed first, and levels and islands go on to their rules only if the reading
 * succeeded. A level's rules follow a run along z: the ground is swept for gaps, and wood is added
 * up and spent in track order. The command wraps this in argument handling, printing and an exit
 * code.
 */
#include "game/scenes/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/anim/controller_settings.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/flow/initializer_after_load.h"
#include "game/localisation/translation_types.h"
#include "game/look/model_file.h"
#include "game/run/damageable.h"
#include "game/run/drop_base.h"
#include "game/run/gate_type.h"
#include "game/run/level.h"
#include "game/scenes/character_builder.h"
#include "game/scenes/content_reader.h"
#include "game/scenes/model_check.h"
#include "game/scenes/row_gaps.h"

namespace {

using engine::anim::ParameterType;
using engine::anim::ParameterTypeName;

constexpr float kHalf = LevelSettings::TRACK_HALF_WIDTH;
constexpr float kCharacterWidth = 2 * CHARACTER_RADIUS;
// The finish trigger must be reached on solid ground.
constexpr float kFloorPastFinish = 1.0f;
// Every gate and drop clamps the total to this, so a chain of multiply gates cannot keep growing
// it.
constexpr long long kWoodCap = 1000000000;

void Add(std::vector<std::string>& problems, const std::string& file, const std::string& entry,
         const std::string& field, const std::string& text) {
  problems.push_back(ContentReader::Problem(file, entry, field, text));
}

std::string Entry(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

std::string Num(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// --- levels ----------------------------------------------------------------------------------

// Wood a bridge takes, plank by plank, as the bridge charges it; -1 when `wood` runs short.
long long PayBridge(long long wood, int total, int planks) {
  // The share is rounded down but is at least 1. For 10 wood and 4 planks each plank takes 2, so 8
  // is charged in all.
  int perPlank = planks > 0 ? total / planks : 0;
  if (perPlank < 1) perPlank = 1;
  int left = total;
  for (int p = 0; p < planks; ++p) {
    // Once the total is paid the remaining planks are free: 3 wood over 5 planks costs 1 for each
    // of the first three and nothing for the last two.
    if (left <= 0) perPlank = 0;
    if (wood < perPlank) return -1;
    wood -= perPlank;
    left -= perPlank;
  }
  return wood;
}

int DropOf(const LevelSettings::Target& t, int savedLevel) {
  return t.progressive
             ? DropBase::ProgressiveDropAmount(static_cast<DropType>(t.drop), savedLevel + t.levelChangedToDrop)
             : t.dropAmount;
}

long long ApplyWoodGate(long long wood, const LevelSettings::Gate& g) {
  switch (static_cast<OperationType>(g.operation)) {
    case OperationType::Add: wood += g.amount; break;
    case OperationType::Multiply: wood *= g.amount; break;
    case OperationType::Subtract: wood -= g.amount; break;
    case OperationType::Divide:
      // Integer division rounds down, so 7 divided by 2 leaves 3; a divisor of 0 or less leaves
      // the wood unchanged.
      if (g.amount > 0) wood /= g.amount;
      break;
    default: break;
  }
  // Wood cannot go into debt: taking 50 from 30 leaves 0, and the next gate works from 0.
  return std::clamp(wood, 0LL, kWoodCap);
}

// The wood gates at one z: a character passes those its body overlaps where it crosses that line.
using GateRow = std::vector<std::size_t>;

std::vector<GateRow> WoodGateRows(const LevelSettings& l) {
  std::vector<GateRow> rows;
  for (std::size_t i = 0; i < l.gates.size(); ++i) {
    if (l.gates[i].type != static_cast<int>(GateType::Wood)) continue;
    // The z values are compared exactly: gates a hair apart form two rows, passed one after the
    // other.
    auto same = std::find_if(rows.begin(), rows.end(), [&](const GateRow& r) { return l.gates[r[0]].z == l.gates[i].z; });
    if (same != rows.end())
      same->push_back(i);
    else
      rows.push_back({i});
  }
  return rows;
}

// The most wood a run can leave a row of gates with: every line across the track that the character
// can take, each passing only the gates it meets (gates side by side are alternatives, and a gate
// that leaves room beside it can be dodged).
long long PassGateRow(long long wood, const LevelSettings& l, const GateRow& row) {
  constexpr float kStep = 0.05f;
  long long best = -1;
  // x is the centre of the body. The small margin on the bound keeps rounding in the repeated
  // additions from dropping the line at the far edge.
  for (float x = -kHalf; x <= kHalf + 1e-4f; x += kStep) {
    long long w = wood;
    // Gates met on the same line apply in file order, which matters: 5 wood through +10 then x2
    // becomes 30, through x2 then +10 only 20.
    for (std::size_t i : row) {
      const auto& g = l.gates[i];
      // For a gate of width 2 the reach is 1 + 0.5, so it counts while x is less than 1.5 from its
      // centre; touching edges do not count.
      if (std::abs(x - g.x) < g.width / 2 + kCharacterWidth / 2) w = ApplyWoodGate(w, g);
    }
    // A line that meets no gate leaves w as it came, so a row that only takes wood costs nothing
    // where there is room beside it.
    best = std::max(best, w);
  }
  return best;
}

// Walks the track in z order with every wood drop collected, paying each bridge as it comes.
void CheckWood(const LevelSettings& l, const std::string& file, int savedLevel, std::vector<std::string>& problems) {
  struct Step {
    float z;
    int kind;  // 0 target, 1 gate row, 2 bridge: a drop lies where its target stood, before a gate there
    std::size_t index;
  };
  std::vector<Step> steps;
  const std::vector<GateRow> gateRows = WoodGateRows(l);
  for (std::size_t i = 0; i < l.targets.size(); ++i) steps.push_back({l.targets[i].z, 0, i});
  for (std::size_t i = 0; i < gateRows.size(); ++i) steps.push_back({l.gates[gateRows[i][0]].z, 1, i});
  // A bridge is placed at its start, so it must be paid from wood gathered up to there; a target
  // standing farther along comes later in the walk.
  for (std::size_t i = 0; i < l.bridges.size(); ++i) steps.push_back({l.bridges[i].from, 2, i});
  // The kind numbers put a drop before a gate row and both before a bridge at the same z; where
  // the kind is equal too, the stable sort keeps file order.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const Step& a, const Step& b) { return a.z != b.z ? a.z < b.z : a.kind < b.kind; });
  const std::string at = " at level " + std::to_string(savedLevel);
  // This pass looks at all targets, whatever they drop, and runs ahead of the walk because the
  // walk can end early at a bridge.
  for (std::size_t i = 0; i < l.targets.size(); ++i) {
    const int drop = DropOf(l.targets[i], savedLevel);
    if (drop <= 0)
      Add(problems, file, Entry("targets", i), l.targets[i].progressive ? "levelChangedToDrop" : "dropAmount",
          "drops " + std::to_string(drop) + at);
  }
  long long wood = 0;
  for (const Step& s : steps) {
    if (s.kind == 0) {
      const auto& t = l.targets[s.index];
      if (t.drop == static_cast<int>(DropType::Wood)) wood = std::clamp(wood + DropOf(t, savedLevel), 0LL, kWoodCap);
    } else if (s.kind == 1) {
      // Only the best total is carried on, because the line taken at one row does not bind the
      // character at the next.
      wood = PassGateRow(wood, l, gateRows[s.index]);
    } else {
      const auto& b = l.bridges[s.index];
      const long long left = PayBridge(wood, b.wood, b.planks);
      if (left < 0) {
        // The run ends at this bridge; what follows is never reached.
        Add(problems, file, Entry("bridges", s.index), "wood",
            "needs " + std::to_string(b.wood) + " but a run holds at most " + std::to_string(wood) + " wood here" + at);
        return;
      }
      wood = left;
    }
  }
  if (l.WoodNeededForNextLevel > wood)
    Add(problems, file, "", "WoodNeededForNextLevel",
        "needs " + std::to_string(l.WoodNeededForNextLevel) + " but a run reaches the finish with at most " +
            std::to_string(wood) + " wood" + at);
}

void CheckGround(const LevelSettings& l, const std::string& file, std::vector<std::string>& problems) {
  // Floors and bridges count alike as ground. With floors 0 to 20 and 30 to 60, a bridge from 20
  // to 30 and the finish at 59, covered moves to 20, 30 and 60 and meets the end at 60; without
  // the bridge the gap from 20 to 30 is reported.
  std::vector<std::pair<float, float>> pieces;
  for (const auto& f : l.floors) pieces.emplace_back(f.from, f.to);
  for (const auto& b : l.bridges) pieces.emplace_back(b.from, b.to);
  std::sort(pieces.begin(), pieces.end());
  const float end = l.finishZ + kFloorPastFinish;
  float covered = 0;
  for (const auto& [from, to] : pieces) {
    if (covered >= end) break;
    // The 0.01 forgives rounding where pieces join. Only the first gap is reported.
    if (from > covered + 0.01f) {
      Add(problems, file, "", "floors", "nothing to run on from z " + Num(covered) + " to z " + Num(from));
      return;
    }
    // A piece may end inside an earlier, longer one; without the max, covered would step back and
    // show a gap that is not there.
    covered = std::max(covered, to);
  }
  if (covered < end)
    Add(problems, file, "", "floors", "nothing to run on from z " + Num(covered) + " to z " + Num(end));
}

// Every row of solids leaves the character a way through (what a solid and a row are: row_gaps.h).
void CheckRows(const LevelSettings& l, const std::string& file, int savedLevel, std::vector<std::string>& problems) {
  for (const NarrowRow& r : NarrowRows(l, savedLevel))
    Add(problems, file, "row at z " + Num(r.fromZ) + " to " + Num(r.toZ), "x",
        "the widest way through " + r.solids + " is " + Num(r.widest) + " across at level " +
            std::to_string(savedLevel) + "; the character needs " + Num(RowGaps::NeededGap()));
}

// --- islands ---------------------------------------------------------------------------------

bool OnGround(const IslandSettings& s, glm::vec3 p, float slack) {
  // Each ground is a rectangle around its centre, with size.y measured along z; height is ignored.
  // With centre z 10 and size.y 8 it covers z 6 to 14, and a slack of 0.5 stretches that to 5.5
  // and 14.5.
  for (const auto& g : s.grounds)
    if (std::abs(p.x - g.center.x) <= g.size.x / 2 + slack && std::abs(p.z - g.center.z) <= g.size.y / 2 + slack)
      return true;
  return false;
}

// --- animation controllers -------------------------------------------------------------------

// What the game's components ask of the controllers they load: the operations their events may
// name (the receivers on those objects) and the parameters the code sets.
struct ControllerUse {
  const char* name;
  // A limit, not a demand: an event outside this list is a problem, a listed one the file never
  // uses is not.
  std::vector<const char*> events;
  // The reverse holds here: each must exist with this type, while extra parameters in the file are
  // not reported by this check.
  std::vector<std::pair<const char*, ParameterType>> parameters;
};

const std::vector<ControllerUse>& ControllerUses() {
  // Built once on the first call and kept until the program ends, so the pointers FindUse hands
  // out stay valid.
  static const std::vector<ControllerUse> uses = {
      {"Player",
       {"Shoot"},
       {{"FireRate", ParameterType::Float},
        {"Moving", ParameterType::Bool},
        {"Run", ParameterType::Trigger},
        {"Throw", ParameterType::Trigger},
        {"Stop", ParameterType::Trigger},
        {"Die", ParameterType::Trigger},
        {"Defeat", ParameterType::Trigger},
        {"Finish", ParameterType::Trigger},
        {"Idle", ParameterType::Trigger}}},
      {"SpawnDespawn", {}, {{"Spawn", ParameterType::Trigger}, {"Despawn", ParameterType::Trigger}}},
      {"Button", {}, {{"Click", ParameterType::Trigger}}},
      {"RewardBar", {"Mulx1", "Mulx2", "Mulx5"}, {}},
      {"PopUpText", {"AnimationEnd"}, {{"Spawn", ParameterType::Trigger}}},
      {"WorldPopUpText", {"ResetMeEvent"}, {}},
  };
  return uses;
}

const ControllerUse* FindUse(const std::string& name) {
  for (const auto& u : ControllerUses())
    if (name == u.name) return &u;
  return nullptr;
}

// --- files -----------------------------------------------------------------------------------

struct Files {
  const engine::Resources& resources;
  ContentReport& report;

  // The bytes of resource `path`, or nothing and a problem naming it.
  std::optional<std::string> Read(const std::string& path, const std::string& extension = ".json") {
    const std::string file = path + extension;
    std::ifstream in(resources.FilePath(path, extension), std::ios::binary);
    if (!in) {
      Add(report.problems, file, "", "", "is missing; the game loads it");
      return std::nullopt;
    }
    ++report.files;
    std::ostringstream text;
    // An empty file still comes back as an empty text, not as nothing, and is left to the parser
    // to judge.
    text << in.rdbuf();
    return text.str();
  }
};

}  // namespace

void CheckLevelRules(const LevelSettings& level, const std::string& file, int savedLevel,
                     std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < level.gates.size(); ++i) {
    const auto type = static_cast<GateType>(level.gates[i].type);
    if (type == GateType::WalkSpeed || type == GateType::ChopSpeed)
      Add(problems, file, Entry("gates", i), "type", "a gate of this type has no effect in a run");
  }
  CheckGround(level, file, problems);
  CheckRows(level, file, savedLevel, problems);
  CheckWood(level, file, savedLevel, problems);
}

void CheckIslandRules(const IslandSettings& s, const std::string& file, std::vector<std::string>& problems) {
  // The bridge ends on the x 0 line and may stop up to half a unit short of the ground; signs get
  // no such slack.
  if (!OnGround(s, {0, 0, s.bridgeTo}, 0.5f)) Add(problems, file, "bridge", "to", "leads to no walkable ground");
  for (std::size_t i = 0; i < s.signs.size(); ++i) {
    if (!OnGround(s, s.signs[i].position, 0))
      Add(problems, file, Entry("signs", i), "position", "is on no walkable ground");
    if (s.signs[i].rewardAmount <= 0) Add(problems, file, Entry("signs", i), "rewardAmount", "grants nothing");
  }
  const std::pair<const char*, const IslandSettings::Bonus*> bonuses[] = {
      {"bonusWood", &s.bonusWood}, {"bonusOfflineEarnings", &s.bonusOfflineEarnings}};
  for (const auto& [name, bonus] : bonuses) {
    if (!bonus->present)
      Add(problems, file, name, "", "is missing; every island carries both bonus signs");
    else if (!OnGround(s, bonus->position, 0))
      Add(problems, file, name, "position", "is on no walkable ground");
  }
}

// Only the rows are checked a second time at LAST_SAVED_LEVEL; the wood result at the template's
// own number already covers the harder case.
void CheckLevelText(const std::string& text, const std::string& file, int templateNumber,
                    std::vector<std::string>& problems) {
  LevelSettings level;
  // Drops only grow with the saved level, so a template's own number is where wood is scarcest.
  if (!ReadLevel(text, file, level, problems)) return;
  CheckLevelRules(level, file, templateNumber, problems);
  // A template of the pool is played again past the last template, where target health is highest.
  if (templateNumber >= InitializerAfterLoad::FIRST_REPLAY_TEMPLATE)
    CheckRows(level, file, LAST_SAVED_LEVEL, problems);
}

void CheckIslandText(const std::string& text, const std::string& file, std::vector<std::string>& problems) {
  IslandSettings island;
  if (ReadIsland(text, file, island, problems)) CheckIslandRules(island, file, problems);
}

void CheckTranslationText(const std::string& text, const std::string& file, std::vector<std::string>& problems) {
  // Parse adds its own findings to the same list and returns a table either way, so the key checks
  // below run even after a problem.
  const TranslationTable table = TranslationTable::Parse(text, file, &problems);
  for (TranslationKey key : table.MissingKeys())
    Add(problems, file, "DefaultTextTranslations", std::string(EnumName(key)), "has no entry");
  for (std::size_t i = 0; i < table.DefaultTextTranslations.size(); ++i) {
    const auto& t = table.DefaultTextTranslations[i];
    // The addresses are compared to single out the entry that Find returns for the key; an empty
    // duplicate that the lookup passes over is not reported.
    if (t.Text.empty() && table.Find(t.Key) == &t.Text)
      Add(problems, file, "DefaultTextTranslations", std::string(EnumName(t.Key)), "has an empty text");
  }
}

void CheckControllerText(const std::string& text, const std::string& name, const std::string& file,
                         std::vector<std::string>& problems) {
  const auto settings = engine::anim::ParseControllerSettings(text, file, &problems);
  const ControllerUse* use = FindUse(name);
  // A controller with no listed use is still parsed, but held to no events or parameters.
  if (!settings || !use) return;
  for (std::size_t i = 0; i < settings->states.size(); ++i)
    for (std::size_t k = 0; k < settings->states[i].events.size(); ++k) {
      const std::string& function = settings->states[i].events[k].function;
      if (std::none_of(use->events.begin(), use->events.end(), [&](const char* e) { return function == e; }))
        Add(problems, file, Entry("states", i) + "." + Entry("events", k), "function",
            "no component on a " + name + " object has the operation \"" + function + "\"");
    }
  for (const auto& [paramName, type] : use->parameters) {
    const char* const param = paramName;  // clang 14 lets no lambda capture a structured binding
    const auto it = std::find_if(settings->parameters.begin(), settings->parameters.end(),
                                 [&](const auto& p) { return p.name == param; });
    if (it == settings->parameters.end())
      Add(problems, file, "parameters", param,
          std::string("is missing; the game sets this ") + ParameterTypeName(type));
    else if (it->type != type)
      Add(problems, file, "parameters", param,
          std::string("has type ") + ParameterTypeName(it->type) + " but the game sets it as " +
              ParameterTypeName(type));
  }
}

ContentReport CheckContent(const std::string& root) {
  ContentReport report;
  const engine::Resources resources(root);
  Files files{resources, report};
  auto& problems = report.problems;
  for (int n = 1; n <= InitializerAfterLoad::LAST_LEVEL_TEMPLATE; ++n) {
    const std::string path = InitializerAfterLoad::LevelTemplatePath(n);
    if (auto text = files.Read(path)) CheckLevelText(*text, path + ".json", n, problems);
  }
  // A new biome is checked only once it is added to this list; the same goes for the languages
  // below.
  for (BiomeType biome : {BiomeType::Hills, BiomeType::Desert, BiomeType::Snow, BiomeType::Forest}) {
    const std::string path = Level::IslandPath(biome);
    if (auto text = files.Read(path)) CheckIslandText(*text, path + ".json", problems);
  }
  for (GameLanguagesType language : {GameLanguagesType::English, GameLanguagesType::Russian}) {
    const std::string path = "Translations/" + std::string(EnumName(language));
    if (auto text = files.Read(path)) CheckTranslationText(*text, path + ".json", problems);
  }
  // The controllers the game loads, and any other controller file shipped beside them.
  std::set<std::string> controllers;
  // The listed names go in first so that a controller absent from the disk is still reported. The
  // set removes duplicates and fixes an alphabetical order, whatever order the folder is listed
  // in.
  for (const auto& use : ControllerUses()) controllers.insert(use.name);
  std::error_code ec;
  // With the error code passed in, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(root + "/Animations", ec))
    if (entry.path().extension() == ".json") controllers.insert(entry.path().stem().string());
  for (const auto& name : controllers) {
    const std::string path = "Animations/" + name;
    if (auto text = files.Read(path)) CheckControllerText(*text, name, path + ".json", problems);
  }
  for (const auto& use : look::ModelUses())
    if (auto bytes = files.Read(use.path, ".glb")) CheckModelBytes(*bytes, std::string(use.path) + ".glb", use.nodes, problems);
  return report;
}

int RunCheckContentCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The command word is optional: {"check-content", "dir"} gives first 1 and the folder args[1],
  // {"dir"} gives first 0 and the folder args[0].
  std::size_t first = !args.empty() && args[0] == "check-content" ? 1 : 0;
  if (args.size() > first + 1) {
    err << "usage: check-content [CONTENT_DIR]\n";
    return 2;
  }
  const std::string root = args.size() > first ? args[first] : engine::Resources::DefaultRoot();
  if (!std::filesystem::is_directory(root)) {
    err << "check-content: " << root << " is not a folder\n";
    return 2;
  }
  // The loaders log what they refuse; here the same lines are the report.
  const bool echo = engine::Log::Echo();
  engine::Log::SetEcho(false);
  const ContentReport report = CheckContent(root);
  engine::Log::SetEcho(echo);
  for (const auto& p : report.problems) out << p << "\n";
  out << "check-content: " << report.files << " files checked in " << root << ", " << report.problems.size()
      << (report.problems.size() == 1 ? " problem" : " problems") << "\n";
  return report.problems.empty() ? 0 : 1;
}
