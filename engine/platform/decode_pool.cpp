#include "engine/platform/decode_pool.h"

#include <condition_variable>
#include <deque>
#include <algorithm>
#include <mutex>
#include <thread>

namespace engine::platform {

struct DecodePool::Shared {
  struct Job {
    std::uint64_t id;
    std::string bytes;
    PictureLimits limits;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  std::vector<Done> done;
  std::vector<std::uint64_t> forgotten;
  bool stopping = false;

  // False when there is nothing to do, or the pool is going away.
  bool Next(Job& job, bool wait) {
    std::unique_lock<std::mutex> lock(mutex);
    if (wait) wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (stopping || queue.empty()) return false;
    job = std::move(queue.front());
    queue.pop_front();
    return true;
  }
  void Run(Job& job) {
    DecodeResult r = DecodePicture({reinterpret_cast<const std::uint8_t*>(job.bytes.data()), job.bytes.size()},
                                   job.limits);
    std::string().swap(job.bytes);  // the compressed bytes go before the result waits for its pump
    if (Forgotten(job.id)) r = DecodeResult();  // freeing tens of megabytes takes milliseconds
    std::lock_guard<std::mutex> lock(mutex);
    if (!stopping) done.push_back({job.id, std::move(r)});
  }
  bool Forgotten(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = std::find(forgotten.begin(), forgotten.end(), id);
    if (it == forgotten.end()) return false;
    forgotten.erase(it);
    return true;
  }
};

DecodePool::DecodePool(int threads) : threads_(threads < 0 ? 0 : threads), shared_(std::make_shared<Shared>()) {
#ifdef __EMSCRIPTEN__
  threads_ = 0;  // the web build has no threads
#endif
}

DecodePool::~DecodePool() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    shared_->queue.clear();
    shared_->done.clear();
  }
  shared_->wake.notify_all();
}

void DecodePool::Submit(std::uint64_t id, std::string bytes, PictureLimits limits) {
  // Started with the first picture, so a program that never asks for one runs no decoder.
  for (; started_ < threads_; ++started_)
    std::thread([shared = shared_] {
      Shared::Job job;
      while (shared->Next(job, true)) shared->Run(job);
    }).detach();
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->queue.push_back({id, std::move(bytes), limits});
  }
  shared_->wake.notify_one();
}

void DecodePool::Forget(std::uint64_t id) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->forgotten.push_back(id);
}

void DecodePool::Collect(std::vector<Done>& out) {
  if (threads_ == 0) {
    Shared::Job job;
    if (shared_->Next(job, false)) shared_->Run(job);
  }
  std::lock_guard<std::mutex> lock(shared_->mutex);
  for (Done& d : shared_->done) out.push_back(std::move(d));
  shared_->done.clear();
}

}  // namespace engine::platform
