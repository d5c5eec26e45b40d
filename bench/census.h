#pragma once
// The live objects and components of the active and persistent scenes, by type: what two states
// of the game are compared on when nothing may outlive its scene.
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/core/engine.h"

namespace bench {

struct Census {
  std::size_t objects = 0;
  std::map<std::string, int> components;  // by type
};

inline void CountTree(const engine::GameObject& g, Census& c) {
  ++c.objects;
  for (auto& comp : g.components()) ++c.components[typeid(*comp).name()];
  for (auto& child : g.children()) CountTree(*child, c);
}

inline Census TakeCensus(engine::Engine& e) {
  Census c;
  for (engine::Scene* s : {&e.activeScene(), &e.persistentScene()})
    for (auto& root : s->rootObjects()) CountTree(*root, c);
  return c;
}

// One line per type whose count differs, and the objects when they differ; empty when alike.
inline std::string CensusDifference(const Census& a, const Census& b, const std::string& aName,
                                    const std::string& bName) {
  std::ostringstream out;
  if (a.objects != b.objects) out << "objects " << a.objects << " " << aName << ", " << b.objects << " " << bName << "\n";
  std::map<std::string, int> all = a.components;
  for (auto& entry : b.components) all[entry.first] += 0;
  for (auto& entry : all) {
    const auto ia = a.components.find(entry.first), ib = b.components.find(entry.first);
    const int na = ia == a.components.end() ? 0 : ia->second, nb = ib == b.components.end() ? 0 : ib->second;
    if (na != nb) out << "  " << entry.first << ": " << na << " " << aName << ", " << nb << " " << bName << "\n";
  }
  return out.str();
}

}  // namespace bench
