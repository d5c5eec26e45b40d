/*
 * Moves a capsule by sweeping it through the Bullet world and sliding the leftover motion along
 * whatever stops it. Each leg is swept for triggers too; then the grounded state is settled and
 * the transform, the Bullet object and the synced pose are brought to the end position together.
 * The sweeps work on the shape's centre, so the offset is added at the start and taken off before
 * the transform is written.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

using detail::ToBt;

namespace {
constexpr int kSlideRounds = 4;
constexpr float kWalkableNormalY = 0.7f;  // about 45°
}  // namespace

CharacterController::CharacterController() { isTrigger = false; }

float CharacterController::Move(const glm::vec3& delta) {
  lastMove_ = glm::vec3(0.0f);
  if (!world_ || !live_) return 0.0f;
  world_->SyncCollider(*this);  // a placement since the last step counts as the start
  Transform& t = transform();
  const glm::quat rotation = t.rotation();
  const glm::vec3 offset = rotation * (builtOffset_ * builtScale_);
  const glm::vec3 start = t.position() + offset;
  glm::vec3 position = start;
  glm::vec3 remaining = delta;
  bool grounded = false;
  for (int round = 0; round < kSlideRounds; ++round) {
    const float length = glm::length(remaining);
    if (length < 1e-6f) break;
    const glm::vec3 dir = remaining / length;
    const PhysicsWorld::SweepHit hit = world_->SweepSolid(*this, position, position + remaining, rotation);
    // Stops skinWidth short of the hit but never steps backwards: length 1, fraction 0.5 and skin
    // 0.01 travel 0.49 and leave 0.51 to slide.
    const float travel = hit.hit ? std::max(0.0f, hit.fraction * length - skinWidth) : length;
    const glm::vec3 next = position + dir * travel;
    // Every trigger on the way counts, not only the one we end up in.
    world_->SweepTouches(*this, position, next, rotation, true);
    position = next;
    if (!hit.hit) break;
    if (hit.normal.y > kWalkableNormalY) grounded = true;
    remaining = dir * (length - travel);
    // Removing the part along the normal leaves motion parallel to the surface for the next round.
    remaining -= hit.normal * glm::dot(remaining, hit.normal);
  }
  if (!grounded) {
    // Must reach across the gap a stop leaves: with the default skin of 0.01 the probe is 0.03
    // long.
    const glm::vec3 probe = position - glm::vec3(0.0f, 2.0f * skinWidth + 0.01f, 0.0f);
    const PhysicsWorld::SweepHit below = world_->SweepSolid(*this, position, probe, rotation);
    grounded = below.hit && below.normal.y > kWalkableNormalY;
  }
  grounded_ = grounded;
  t.SetPosition(position - offset);
  // Queries made before the next step already see the new place.
  live_->setWorldTransform(ToBt(position, rotation));
  world_->world_->updateSingleAabb(live_);
  syncedPosition_ = t.position();
  syncedRotation_ = t.rotation();
  lastMove_ = position - start;
  return glm::length(lastMove_);
}

}  // namespace engine::physics
