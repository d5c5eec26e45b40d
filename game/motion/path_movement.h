#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/core/lifecycle.h"

// What the one-shot path movements share: the start, the clock with its completion, and the curve.

// Activates the mover's object and registers it (once, however often it is started).
void BeginPathMovement(engine::Component& mover, IUpdatable& updatable);

// Adds this frame to `timeElapsed`. On the frame that reaches `endTime` the movement ends: the time
// becomes 1, the action runs, the mover unregisters and removes itself. True then; the caller still
// writes the pose at time 1 in this frame, which is why it lands exactly on the end pose.
bool AdvancePathMovement(engine::Component& mover, IUpdatable& updatable, float& timeElapsed, float endTime,
                         const std::function<void()>& onCompleted);

// The cubic curve with control points s, c, e, e: it leaves s toward c and arrives at e without a
// separate last handle. t is not clamped; at t = 1 the point is e exactly.
glm::vec3 BezierPoint(const glm::vec3& s, const glm::vec3& c, const glm::vec3& e, float t);
