/*
 * Presses the space key in a headless engine and checks the PNG files that Screenshot writes. Key
 * events are queued and take effect in the next step, the component saves the drawn frame and logs
 * a line with the file's path, and the tests read the paths back from the captured log. The data
 * path and any folder setting must be in place before Place steps the first frame, since the
 * component's folder is checked right after it.
 */
#include "game/remote/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/platform/image_codec.h"
#include "engine/platform/settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "tests/support/temp_dir.h"

namespace {

struct ScreenshotTest : testing::Test {
  test::TempDir data{"td_shots"};
  engine::Engine e;
  engine::HeadlessRunner run{e};
  engine::input::InputSystem& input = e.AddSystem<engine::input::InputSystem>();
  engine::platform::Settings& settings = e.AddSystem<engine::platform::Settings>();
  engine::render::RenderSystem& render =
      e.AddSystem<engine::render::RenderSystem>(std::make_unique<engine::render::NullRenderer>());
  engine::LogCapture log;

  ScreenshotTest() {
    e.app.dataPath = data.path();
    e.screen.SetSize(48, 32);
  }
  Screenshot& Place() {
    auto& shot = e.CreateObject("Screenshot").AddComponent<Screenshot>();
    run.Step();
    return shot;
  }
  // Press and release get a frame each, so a second call counts as a new press and not as a key
  // still held.
  void PressSpace() {
    input.QueueKey("space", true);
    run.Step();
    input.QueueKey("space", false);
    run.Step();
  }
  // The files the saved lines name, in order.
  std::vector<std::string> SavedPaths() const {
    std::vector<std::string> out;
    for (const auto& entry : log.Entries())
      if (entry.message.rfind(Screenshot::SAVED_LINE, 0) == 0)
        out.push_back(entry.message.substr(Screenshot::SAVED_LINE.size()));
    return out;
  }
};

engine::platform::DecodeResult ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return engine::platform::DecodePicture(bytes);
}

TEST_F(ScreenshotTest, TheKeyWritesTheDrawnFrameAsAPngInTheDataFoldersScreenshotsFolder) {
  auto& shot = Place();
  EXPECT_EQ(shot.path, data.path() + "/Screenshots");
  // Frames so far were black: an orange picture is the frame drawn after the key was pressed.
  render.settings().fallbackClearColor = {1.0f, 0.5f, 0.0f, 1.0f};
  PressSpace();
  PressSpace();

  const auto saved = SavedPaths();
  ASSERT_EQ(saved.size(), 2u);
  for (const auto& path : saved) {
    SCOPED_TRACE(path);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), data.path() + "/Screenshots");
    const auto png = ReadPng(path);
    ASSERT_TRUE(png.ok()) << png.message;
    EXPECT_EQ(png.picture.width, 48);
    EXPECT_EQ(png.picture.height, 32);
    // The clear colour's 0.5 gives 127.5 and is stored as 128.
    const std::uint8_t orange[4] = {255, 128, 0, 255};
    // Pixel 47, 31 is the last corner of the 48 by 32 picture, so a frame that was cut short would
    // show here.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(png.picture.At(47, 31)[i], orange[i]);
  }
  // Two draws of the same number share one file; otherwise each shot has its own.
  const std::size_t files = std::distance(std::filesystem::directory_iterator(shot.path), {});
  EXPECT_EQ(files, std::set<std::string>(saved.begin(), saved.end()).size());
}

TEST_F(ScreenshotTest, AConfiguredFolderIsUsedAndAMissingOneGivesNoFileAndNoSavedLine) {
  // The trailing slash is dropped from the path, since file names begin with one of their own.
  settings.SetString(Screenshot::FOLDER_SETTING, data.path() + "/custom/");
  std::filesystem::create_directory(data.path() + "/custom");
  auto& shot = Place();
  EXPECT_EQ(shot.path, data.path() + "/custom");
  PressSpace();
  ASSERT_EQ(SavedPaths().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(SavedPaths()[0]));

  // Removes the first shot's saved line, so that an empty list below speaks for the second key
  // press alone.
  log.Clear();
  shot.path = data.path() + "/gone";
  PressSpace();
  EXPECT_TRUE(SavedPaths().empty());
  EXPECT_FALSE(std::filesystem::exists(data.path() + "/gone"));
}

TEST_F(ScreenshotTest, FileNamesCarryANumberFrom100To100000) {
  auto& shot = Place();
  // Both start outside the range on the far side, so the first draw replaces them.
  int low = 100001, high = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = shot.FileName();
    ASSERT_EQ(name.rfind("/Screenshot_", 0), 0u) << name;
    ASSERT_EQ(name.substr(name.size() - 4), ".png") << name;
    // The prefix has 12 characters and the ending 4, which leaves size minus 16 for the digits:
    // "/Screenshot_100.png" has 19 characters and 3 digits.
    const std::string digits = name.substr(12, name.size() - 16);
    ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
    const int n = std::stoi(digits);
    low = std::min(low, n);
    high = std::max(high, n);
  }
  EXPECT_GE(low, 100);
  EXPECT_LE(high, 100000);
  // With even draws about 900 of some 99,900 numbers lie below 1000, so 3000 draws should give
  // around 27 of them and a miss is very unlikely.
  EXPECT_LT(low, 1000);  // the draws spread over the range
  EXPECT_GT(high, 99000);
}

TEST_F(ScreenshotTest, ADestroyedScreenshotNoLongerListensToTheKey) {
  auto& shot = Place();
  engine::Destroy(&shot.gameObject());
  // Destruction needs this step to finish before the key is pressed.
  run.Step();
  PressSpace();
  EXPECT_TRUE(SavedPaths().empty());
}

}  // namespace
