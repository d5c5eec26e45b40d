/*
 * Saves the finished frame to a PNG file when the screenshot input fires. Awake settles the folder
 * first and then starts listening, so path is ready before a routine runs. Each firing starts
 * TakeScreenshot, which waits for the end of the frame, reads the screen and writes it under a
 * random name. OnDestroy takes the listener off before disposing of the actions.
 */
#include "game/remote/screenshot.h"

#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"

void Screenshot::Awake() {
  ChooseFolder();
  action = std::make_unique<GameInputActions>();
  action->Enable();
  listener_ = action->Player().Screenshot().performed.AddListener([this](auto&) { StartRoutine(TakeScreenshot()); });
}

void Screenshot::OnDestroy() {
  if (!action) return;
  action->Player().Screenshot().performed.RemoveListener(listener_);
  action->Dispose();
}

std::string Screenshot::FileName() {
  // Range leaves out its upper bound, so the + 1 lets MAX_NUMBER itself come up.
  return "/Screenshot_" + std::to_string(engine().random.Range(MIN_NUMBER, MAX_NUMBER + 1)) + ".png";
}

std::string Screenshot::DefaultFolder() const {
  const std::string& data = engine().app.dataPath;
  return data.empty() ? DEFAULT_FOLDER_NAME : data + "/" + DEFAULT_FOLDER_NAME;
}

void Screenshot::ChooseFolder() {
  if (path.empty()) {
    const auto* settings = engine::platform::Settings::Of(engine());
    path = settings ? settings->GetString(FOLDER_SETTING, DefaultFolder()) : DefaultFolder();
  }
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
}

engine::Routine Screenshot::TakeScreenshot() {
  co_await engine::WaitForEndOfFrame();
  auto* rs = engine().GetSystem<engine::render::RenderSystem>();
  if (!rs) {
    engine::Log::Error("Screenshot: the engine draws nothing, so there is no screen to save");
    co_return;
  }
  // Only the default folder is made; a configured folder that is missing means no screenshot.
  std::error_code ignored;
  if (path == DefaultFolder()) std::filesystem::create_directories(path, ignored);
  const std::string name = FileName();
  // A failed save ends here, so the log line names only files that were written.
  if (!engine::render::SavePng(path + name, rs->ReadScreen())) co_return;
  engine::Log::Info(SAVED_LINE + path + name);
}
