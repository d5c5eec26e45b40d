#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/ring_queue.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class PopUpText;

// The screen's pool of floating texts, prepared as children of `parent`. Requests take the text that
// has been free longest; when all are showing, requests are dropped.
class PopupTextSpawner : public engine::Component {
 public:
  static inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  engine::Ref<engine::GameObject> parent;
  // The free texts, replaced whenever a spawner starts.
  static engine::RingQueue<engine::Ref<PopUpText>> texts;

  static void SpawnText(const std::string& pText, glm::vec2 pPos, glm::vec4 pColor);
  static void SpawnText(const std::string& pText, glm::vec2 pPos) { SpawnText(pText, pPos, kWhite); }
  static void Restore(PopUpText* damageText);

  // Test hook: an empty pool.
  static void ResetForTests() { texts.clear(); }

 protected:
  void Start() override;
};
