/*
 * Passes a contact on to the character with the default reason; objects without a Player are
 * ignored.
 */
#include "game/run/obstacle.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/run/player.h"

void Obstacle::OnTriggerEnter(engine::physics::Collider& other) {
  if (auto* player = other.gameObject().GetComponent<Player>()) player->DefeatByObstacle();
}
