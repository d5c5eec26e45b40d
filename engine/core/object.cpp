/*
 * Gives each object a token pointing back to it; destruction clears that pointer and advances both
 * counters.
 */
#include "engine/core/object.h"

namespace engine {

Object::Object() : token_(std::make_shared<ObjectToken>()) { token_->object = this; }

std::atomic<std::uint32_t> Object::freedCount_{0};
std::atomic<std::uint32_t> Object::dispatchEpoch_{0};

Object::~Object() {
  token_->object = nullptr;
  freedCount_.fetch_add(1, std::memory_order_relaxed);
  NoteDispatchChange();
}

}  // namespace engine
