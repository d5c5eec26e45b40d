#pragma once
// Milliseconds since main() began at each start-up stage, as log lines ("Start-up: STAGE at MS ms")
// a benchmark can read; silent unless enabled.
namespace start_trace {

void Enable();
bool Enabled();
void Mark(const char* stage);

}  // namespace start_trace
