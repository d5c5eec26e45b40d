/*
 * On waking, destroys this component alone, not its game object.
 */
#include "game/ui/text_modifier.h"

#include "engine/core/engine.h"

void TextModifier::Awake() { engine::Destroy(this); }
