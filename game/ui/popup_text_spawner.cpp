/*
 * Keeps the free texts in a static queue: SpawnText takes from the front, and a text whose
 * animation has ended rejoins at the back through Restore.
 */
#include "game/ui/popup_text_spawner.h"

#include "engine/core/log.h"
#include "game/core/singleton.h"
#include "game/ui/popup_text.h"

engine::RingQueue<engine::Ref<PopUpText>> PopupTextSpawner::texts;

void PopupTextSpawner::Start() {
  auto& holder = Require(parent, "parent", "PopupTextSpawner.Start");
  // The queue is static and can still hold an earlier spawner's texts, so it is emptied before
  // filling.
  texts = {};
  for (const auto& child : holder.children()) {
    auto* item = child->GetComponent<PopUpText>();
    if (!item) {
      // A slot without a text would fail at the request that reaches it; leave it out now instead.
      engine::Log::Warning("PopupTextSpawner: child '" + child->name() + "' of '" + holder.name() +
                           "' has no PopUpText and is not pooled");
      continue;
    }
    texts.emplace_back(item);
  }
}

void PopupTextSpawner::SpawnText(const std::string& pText, glm::vec2 pPos, glm::vec4 pColor) {
  if (texts.empty()) return;
  const engine::Ref<PopUpText> item = texts.front();
  // Taken off before it is shown, so that the next request gets another text.
  texts.pop_front();
  Require(item, "pooled PopUpText", "PopupTextSpawner.SpawnText").Spawn(pText, pPos, pColor);
}

void PopupTextSpawner::Restore(PopUpText* damageText) { texts.emplace_back(damageText); }
