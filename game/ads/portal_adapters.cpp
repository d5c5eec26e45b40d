/*
 * Both components destroy their own game object on waking.
 */
#include "game/ads/portal_adapters.h"

#include "engine/core/engine.h"

void GameDistribution::Awake() { engine::Destroy(&gameObject()); }
void GameMonetize::Awake() { engine::Destroy(&gameObject()); }
