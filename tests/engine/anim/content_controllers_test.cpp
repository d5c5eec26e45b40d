/*
 * Loads each .json file in the Animations folder under the default resource root and expects a
 * controller and no logged error.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

// Every controller the game ships loads without a complaint.
TEST(ContentControllers, EveryShippedControllerLoads) {
  engine::Resources resources;
  const auto dir = std::filesystem::path(resources.root()) / "Animations";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    engine::LogCapture log;
    // Load takes a path relative to the root and without its extension, hence stem().
    EXPECT_TRUE(engine::anim::AnimatorController::Load(resources, "Animations/" + entry.path().stem().string()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    ++seen;
  }
  // An empty folder would otherwise pass, since the loop would check nothing.
  EXPECT_GT(seen, 0);
}

}  // namespace
