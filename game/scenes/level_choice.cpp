/*
 * Turns a saved level number into a built level and keeps trying until one is built. The template
 * the rule picks goes first, then random replay templates not yet tried, each refusal being logged
 * and posted as a notice. When the list runs out, the level text held in the program itself is
 * parsed and built.
 */
#include "game/scenes/level_choice.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "game/flow/initializer_after_load.h"
#include "game/scenes/built_in_content.h"
#include "game/scenes/level_loader.h"

namespace {

using Rule = InitializerAfterLoad;

void TellRefused(engine::Engine& engine, const std::string& path, int savedLevel) {
  const std::string text = "Level " + std::to_string(savedLevel) + " could not be loaded from " + path +
                           ".json; another level is played instead.";
  engine::Log::Error(text);
  engine.notices.Post("content.level." + path, text);
}

}  // namespace

engine::GameObject& InstantiateLevelFor(engine::Engine& engine, int savedLevel) {
  std::vector<int> untried;
  for (int n = Rule::FIRST_REPLAY_TEMPLATE; n <= Rule::LAST_LEVEL_TEMPLATE; ++n) untried.push_back(n);
  int number = Rule::LevelTemplateNumber(savedLevel, engine.random);
  while (true) {
    const std::string path = Rule::LevelTemplatePath(number);
    if (engine::GameObject* root = InstantiateLevel(engine, path)) return *root;
    TellRefused(engine, path, savedLevel);
    // Each failed number leaves the list, so the loop ends. If the first pick lies outside the
    // replay range, nothing is erased and the whole range is still open.
    untried.erase(std::remove(untried.begin(), untried.end(), number), untried.end());
    if (untried.empty()) break;
    number = untried[static_cast<std::size_t>(engine.random.Range(0, static_cast<int>(untried.size())))];
  }
  LevelSettings settings;
  std::vector<std::string> errors;
  ParseLevel(BuiltInLevelText(), BUILT_IN_LEVEL_FILE, settings, errors);
  for (const auto& e : errors) engine::Log::Error(e);
  return BuildLevel(engine, settings, "Level_BuiltIn");
}
