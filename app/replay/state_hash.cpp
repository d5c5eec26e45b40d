/*
 * Boils the state of a run down to one short text. The saved progress as JSON, the clock, the
 * player's position and the wood go byte by byte into one running hash, so the order of the calls
 * is part of the result.
 */
#include "app/replay/state_hash.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/economy/inventory_manager.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/save/save_codec.h"

namespace replay {

namespace {

// 64-bit FNV-1a.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Add(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Hashes the bytes as they lie in memory, so floats must match bit for bit: 0.0 and -0.0 hash
  // differently.
  template <typename T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
};

}  // namespace

std::string StateHash(const engine::Engine& engine) {
  Fnv f;
  // The player's identifier is made new for each fresh save; it is who plays, not where they stand.
  PlayerSaveData progress = PlayerSave::saveData;
  progress.PlayerStats.ID.clear();
  const std::string record = SaveDataToJson(progress);
  f.Add(record.data(), record.size());
  f.AddValue(engine.time.frameCount);
  f.AddValue(engine.time.time);
  if (const Player* player = Player::Self.get()) {
    const glm::vec3 p = player->transform().position();
    f.AddValue(p.x), f.AddValue(p.y), f.AddValue(p.z);
  }
  // A null player or inventory adds nothing to the hash.
  if (const InventoryManager* inventory = InventoryManager::Instance.get()) f.AddValue(inventory->GetWood());
  // 16 hex digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(f.h));
  return text;
}

}  // namespace replay
