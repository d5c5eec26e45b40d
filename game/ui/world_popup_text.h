#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/animatable.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// One pooled text in the world: inactive while free. Its animation plays from the start whenever
// its object is activated and ends with "ResetMeEvent".
class WorldPopUpText : public engine::Component, public engine::EventReceiver {
 public:
  static inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  engine::Ref<engine::ui::Text> txt;

  // Places, fills and colours it, then shows it.
  void Spawn(glm::vec3 pPos, const std::string& pText, glm::vec4 pColor);
  void Spawn(glm::vec3 pPos, const std::string& pText) { Spawn(pPos, pText, kWhite); }
  // The end of its animation: hidden, and back in the manager's queue.
  void ResetMeEvent();

  bool ReceiveEvent(const std::string& name) override;

 protected:
  void OnEnable() override;
};
