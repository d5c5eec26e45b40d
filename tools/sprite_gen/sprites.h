#pragma once
#include "tools/sprite_gen/paint.h"

namespace spritegen {

// Icons: money, wood, a target's hits, a purchase paid by watching an advertisement, the two
// sound-button faces.
Canvas Money();
Canvas Wood();
Canvas Hit();
Canvas Ad();
Canvas SoundOn();
Canvas SoundOff();
// White shapes tinted by the screen: buttons, panels, the joystick and the progress bar.
Canvas Button();
Canvas Panel();
Canvas JoystickBase();
Canvas JoystickKnob();
Canvas ProgressBack();
Canvas ProgressFill();
// The next-biome pictures.
Canvas Desert();
Canvas Snow();
Canvas Forest();
// The first-time player's hints: a pointing hand.
Canvas Hand();

}  // namespace spritegen
