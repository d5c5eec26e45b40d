#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/pointer.h"

namespace replay {

// What a run needs to be played again exactly: how it started (seed, clock, screen, language, the
// data folder's files) and, frame by frame, its frame times and the player's pointer events; and
// how it ended (frames run, state hash).
struct Tape {
  struct Event {
    std::uint64_t frame = 0;  // the engine frame in whose input phase it arrived
    PointerKind kind = PointerKind::Down;
    float x = 0, y = 0;
    int id = kMouse;
  };
  struct Span {
    float seconds = 0;  // frame time
    std::uint64_t frames = 0;
  };

  std::uint64_t seed = 1;
  std::int64_t clockMs = 0;  // the pinned wall clock at start, ms since the epoch
  int width = 540, height = 960;
  std::string lang;                          // the language the run resolved
  int reachability = 2;                      // engine::NetworkReachability at start
  std::map<std::string, std::string> files;  // data folder file name -> bytes
  std::vector<Span> frameTimes;              // run-length coded
  std::vector<Event> events;
  std::uint64_t frames = 0;
  std::string hash;

  void AddFrame(float seconds);
  float FrameSeconds(std::uint64_t index) const;  // 0-based; the last span repeats
};

bool SaveTape(const std::string& path, const Tape& tape, std::string& error);
// A clear message naming the file and the field when the file is not a tape.
std::optional<Tape> LoadTape(const std::string& path, std::string& error);

}  // namespace replay
