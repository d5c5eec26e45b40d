#include "engine/core/object.h"

namespace engine {

Object::Object() : token_(std::make_shared<ObjectToken>()) { token_->object = this; }

Object::~Object() { token_->object = nullptr; }

}  // namespace engine
