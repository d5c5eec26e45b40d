// libFuzzer target for the save file decoder and its JSON layer; built by scripts/fuzz-save.
#include <cstdlib>
#include <ctime>

#include "fuzz/save_fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone without summer time, so that every accepted local date has one reading.
  setenv("TZ", "UTC0", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (RunSaveFuzzInput(data, size) == SaveFuzzVerdict::RoundTripBroken) std::abort();
  return 0;
}
