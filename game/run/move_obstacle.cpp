/*
 * Moves the object along x each update and reverses dir at the two limits, until Stop or
 * destruction takes it off the update list.
 */
#include "game/run/move_obstacle.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"

void MoveObstacle::Start() {
  // The upper bound is exclusive, so the draw is -1 or 0, and 0 becomes 1.
  dir = engine().random.Range(-1, 1) == -1 ? -1 : 1;
  Require(UpdateManager::Instance, "UpdateManager.Instance", "MoveObstacle.Start").Add(this);
}

void MoveObstacle::ManagedUpdate() {
  glm::vec3 position = transform().position();
  float x = position.x + time().deltaTime() * SPEED * dir;
  // Setting x back to the limit stops a long frame from leaving the track: from 2.7, a 0.1 s step
  // of 0.3 reaches 3.0 and is stored as 2.8.
  if (x <= MIN_X) {
    dir = 1;
    x = MIN_X;
  } else if (x >= MAX_X) {
    dir = -1;
    x = MAX_X;
  }
  position.x = x;
  transform().SetPosition(position);
}

void MoveObstacle::Stop() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}

void MoveObstacle::OnDestroy() { Stop(); }
