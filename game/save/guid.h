#pragma once
#include <string>

// A random (version 4) globally unique identifier: 36 characters, 8-4-4-4-12 lower-case
// hexadecimal digits with hyphens. Drawn from the system's entropy, never from the game's
// seeded generator, so that two players never share one.
std::string NewGuid();
