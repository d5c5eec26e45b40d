/*
 * Keeps one material per name in a map that Of and Clear share: the first call for a name fixes
 * its colour and transparency, and later calls have no effect on either.
 */
#include "game/look/palette.h"

#include <map>
#include <string>

namespace palette {
namespace {
engine::render::MaterialPtr Shared(const char* name, glm::vec4 colour, bool clear) {
  static std::map<std::string, engine::render::MaterialPtr> made;
  auto& m = made[name];
  if (!m) {
    m = std::make_shared<engine::render::Material>(name, colour);
    m->transparent = clear;
  }
  return m;
}
}  // namespace

engine::render::MaterialPtr Of(const char* name, glm::vec4 colour) { return Shared(name, colour, false); }
engine::render::MaterialPtr Clear(const char* name, glm::vec4 colour) { return Shared(name, colour, true); }
}  // namespace palette
