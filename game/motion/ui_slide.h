#pragma once
#include <glm/glm.hpp>

namespace engine {
class Component;
}
namespace engine::ui {
class RectTransform;
}
class IUpdatable;

// The frame step both slides share: each frame covers the share `counter` of the distance left, so
// the element sits on the target from the frame at which the counter reaches 1; past 1 the slide
// unregisters and its component goes a second later.
void StepUiSlide(engine::Component& self, IUpdatable& updatable, engine::ui::RectTransform& rt, glm::vec2 target,
                 float& counter);
