// What the browser tests read of a running game: the progress, where the runner is, the notices
// posted and the texts on screen. Only the web build exports it; a page script calls
// Module._timber_debug_state() and reads the JSON it returns.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/run/player.h"
#include "game/save/player_save.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* timber_debug_state() {
  static std::string out;
  nlohmann::json j;
  const PlayerSaveData& s = PlayerSave::saveData;
  j["level"] = s.Level;
  j["money"] = s.Money;
  j["fireRateLevel"] = s.FireRateLevel;
  j["damageLevel"] = s.DamageLevel;
  j["saveLoaded"] = PlayerSave::saveAlreadyLoaded;
  if (Player* p = Player::Self.get())
    j["playerX"] = p->transform().position().x;
  else
    j["playerX"] = nullptr;
  auto texts = nlohmann::json::array();
  if (engine::Engine* e = engine::Engine::Current()) {
    e->ForEachObjectOfType<engine::ui::Text>([&](engine::ui::Text* t) {
      if (!t->text.empty()) texts.push_back(t->text);
      return true;
    });
    j["frame"] = e->time.frameCount;
  }
  j["texts"] = texts;
  out = j.dump();
  return out.c_str();
}
#endif
