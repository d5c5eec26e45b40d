#include "game/scenes/island_file.h"

#include "game/scenes/content_reader.h"

bool ParseIsland(const std::string& text, const std::string& file, IslandSettings& out,
                 std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  auto doc = ContentReader::Parse(text, file, &errors);
  if (!doc) return false;
  ContentReader root(*doc, file, "", &errors);
  root.AllowOnly({"bridge", "grounds"});
  IslandSettings s;
  if (root.Has("bridge")) {
    ContentReader bridge((*doc)["bridge"], file, "bridge", &errors);
    bridge.AllowOnly({"from", "to", "planks"});
    s.bridgeFrom = bridge.Float("from", 0, -50, 200, true);
    s.bridgeTo = bridge.Float("to", 8, -50, 200, true);
    s.bridgePlanks = bridge.Int("planks", 4, 1, 100, true);
    if (s.bridgeTo <= s.bridgeFrom) bridge.Error("to", "must be greater than \"from\"");
  } else {
    root.Error("bridge", "is required");
  }
  for (auto& g : root.Array("grounds", true)) {
    g.AllowOnly({"center", "size"});
    IslandSettings::Ground ground;
    ground.center = g.Vec3("center", ground.center, true);
    const glm::vec3 size = g.Vec3("size", {20, 1, 20}, true);
    if (size.x <= 0 || size.z <= 0) g.Error("size", "must be positive across and along");
    ground.size = {size.x, size.z};
    s.grounds.push_back(ground);
  }
  if (s.grounds.empty()) root.Error("grounds", "needs at least one walkable piece");
  if (errors.size() != before) return false;
  out = std::move(s);
  return true;
}
