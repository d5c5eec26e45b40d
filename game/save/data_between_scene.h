#pragma once
#include <string>

// Static data shared between scenes.
class DataBetweenScene {
 public:
  // The save file's scrambling key (see save_key.h): set once, from TIMBER_SAVE_KEY or the
  // built-in default, when first used.
  static std::string& Msg();
};
