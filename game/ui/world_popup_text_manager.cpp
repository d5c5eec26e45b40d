#include "game/ui/world_popup_text_manager.h"

#include <vector>

#include "engine/core/game_object.h"
#include "game/core/singleton.h"
#include "game/ui/world_popup_text.h"

engine::RingQueue<engine::Ref<WorldPopUpText>> WorldPopUpTextManager::texts;

void WorldPopUpTextManager::Awake() {
  texts.clear();
  // Collected before any is switched off, so texts below another pooled text are found too.
  const std::vector<WorldPopUpText*> found = GetComponentsInChildren<WorldPopUpText>();
  for (WorldPopUpText* item : found) {
    item->gameObject().SetActive(false);
    texts.emplace_back(item);
  }
}

void WorldPopUpTextManager::OnDestroy() { texts.clear(); }

void WorldPopUpTextManager::SpawnPopUp(engine::Transform* pTrans, const std::string& pText, glm::vec4 pColor) {
  if (texts.empty()) return;
  // Checked before a text leaves the queue, so a bad request cannot lose a text for good.
  const glm::vec3 at = Require(pTrans, "pTrans", "WorldPopUpTextManager.SpawnPopUp").position();
  const engine::Ref<WorldPopUpText> item = texts.front();
  texts.pop_front();
  Require(item, "pooled WorldPopUpText", "WorldPopUpTextManager.SpawnPopUp").Spawn(at, pText, pColor);
}

void WorldPopUpTextManager::ResetText(WorldPopUpText* pText) { texts.emplace_back(pText); }
