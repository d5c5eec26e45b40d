#include "app/start_trace.h"

#include <chrono>
#include <cstdio>

#include "engine/core/log.h"

namespace start_trace {
namespace {

using Clock = std::chrono::steady_clock;
// A static's initialiser runs before main(): the closest this process can see to its start.
const Clock::time_point g_start = Clock::now();
bool g_enabled = false;

}  // namespace

void Enable() { g_enabled = true; }
bool Enabled() { return g_enabled; }

void Mark(const char* stage) {
  if (!g_enabled) return;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
  char line[160];
  std::snprintf(line, sizeof line, "Start-up: %s at %.1f ms", stage, ms);
  engine::Log::Info(line);
}

}  // namespace start_trace
