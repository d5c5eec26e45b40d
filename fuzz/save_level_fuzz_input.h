#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The second fuzz mode: one input becomes the save file of a fresh data folder, the game loads
// it as at start-up and the bot plays a few seconds of the level built from it. The first byte
// picks the form: even, the rest is a save file's text; odd, the rest is the record's JSON,
// scrambled here, so that mutations reach the values the decoder accepts.
struct SaveLevelOutcome {
  bool ok = false;
  std::string problem;  // what was wrong, when not ok
  double longestFrameMs = 0.0;
  int frames = 0;
};

// `folder` must exist and is emptied first. Runs at most `frames` frames of 1/30 s.
SaveLevelOutcome RunSaveLevelFuzzInput(const std::uint8_t* data, std::size_t size, const std::string& folder,
                                       int frames);
