#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/lifecycle.h"

// The run progress bar: fills as the character closes in on the finish, between the numbers of the
// level being played and the next one. Lives on the bar's object, hidden until the run starts.
class RunProgressBar : public engine::Component,
                       public IAwakable,
                       public IInitializableAfterSaveLoad,
                       public IUpdatable {
 public:
  static engine::Ref<RunProgressBar> Instance;

  engine::Ref<engine::GameObject> playerT;
  engine::Ref<engine::GameObject> finishT;
  engine::Ref<engine::ui::Image> progressFill;
  engine::Ref<engine::ui::Text> currentLevelText, nextLevelText;
  float startDistance = 0.0f;
  int currLevel = 0;

  void ManagedAwake() override { Instance = this; }
  void InitializeAfterLoad() override;
  void StartGame();
  void ManagedUpdate() override;
  void FinishRun();

  static void ResetForTests() { Instance = nullptr; }

 protected:
  void OnDestroy() override;

 private:
  float DistanceToFinish(const char* caller) const;
};
