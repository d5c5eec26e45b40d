#pragma once
#include "engine/core/scene.h"

// The capsule's radius: what decides the room the character needs to get between two things.
inline constexpr float CHARACTER_RADIUS = 0.5f;

// The character: a capsule mover on the Player layer carrying the player, its run and island
// movements, its animation controller, its gun and a body made of simple shapes.
engine::GameObject& BuildCharacter(engine::Scene& scene);
