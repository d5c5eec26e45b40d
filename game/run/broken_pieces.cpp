/*
 * Throws the pieces of a broken model apart, then shrinks them away. Break starts a timer; when it
 * runs out, Despawn joins the update list, and ManagedUpdate scales the pieces until it takes
 * itself off that list.
 */
#include "game/run/broken_pieces.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"

void BrokenPieces::Break() {
  gameObject().SetActive(true);
  auto& random = engine().random;
  for (auto& piece : rigidbodies) {
    const float r1 = random.Range(-1.0f, 1.0f);
    const float r2 = random.Range(-1.0f, 1.0f);
    const float r3 = random.Range(1.5f, 5.0f);
    Require(piece, "rigidbodies entry", "BreakedBase.Break")
        .AddForce({r1 * r3, r3 * 1.45f, r2 * r3}, engine::physics::ForceMode::Impulse);
  }
  Invoke(
      "Despawn", [this] { Despawn(); }, DESPAWN_DELAY);
}

void BrokenPieces::Despawn() { Require(UpdateManager::Instance, "UpdateManager", "BreakedBase.Despawn").Add(this); }

void BrokenPieces::ManagedUpdate() {
  counter += time().deltaTime() * SHRINK_SPEED;
  // With startScale at 100, a counter of 0.25 gives 75; the clamp keeps the scale from turning
  // negative once the counter passes 1.
  const glm::vec3 scale = startScale * (1.0f - std::clamp(counter, 0.0f, 1.0f));
  for (auto& piece : rigidbodies)
    if (piece) piece->transform().SetLocalScale(scale);
  if (counter > 1.0f && UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}
