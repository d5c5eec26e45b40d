#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/ring_queue.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class WorldPopUpText;

// The world's pool of floating texts: the active WorldPopUpTexts on this object and below it at creation.
// Requests take the text that has been free longest; when all are showing, requests are dropped.
class WorldPopUpTextManager : public engine::Component {
 public:
  static inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  // The free texts; outlives a scene reload, emptied when the manager goes.
  static engine::RingQueue<engine::Ref<WorldPopUpText>> texts;

  // At the current world position of `pTrans`.
  static void SpawnPopUp(engine::Transform* pTrans, const std::string& pText, glm::vec4 pColor);
  static void SpawnPopUp(engine::Transform* pTrans, const std::string& pText) { SpawnPopUp(pTrans, pText, kWhite); }
  static void ResetText(WorldPopUpText* pText);

  // Test hook: an empty pool.
  static void ResetForTests() { texts.clear(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
