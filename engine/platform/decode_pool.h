#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/image_codec.h"

namespace engine::platform {

// Picture decodes on a few worker threads shared by every request, or, with no threads (a build
// without them), on the caller's thread one picture per Collect. Results are handed over by move.
class DecodePool {
 public:
  struct Done {
    std::uint64_t id;
    DecodeResult result;
  };

  explicit DecodePool(int threads);
  // Queued decodes are dropped; a decode under way finishes on its thread and is thrown away, so
  // the owner never waits for one.
  ~DecodePool();
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  void Submit(std::uint64_t id, std::string bytes, PictureLimits limits);
  // The decode's pixels are freed where it runs, never on the caller's thread; it still comes back
  // from Collect, empty, so its owner knows its memory is free.
  void Forget(std::uint64_t id);
  // Appends the decodes that have finished since the last call.
  void Collect(std::vector<Done>& out);
  int threads() const { return threads_; }

  struct Shared;

 private:
  int threads_;
  int started_ = 0;
  std::shared_ptr<Shared> shared_;
};

}  // namespace engine::platform
