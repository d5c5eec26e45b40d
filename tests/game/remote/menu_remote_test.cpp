// The main menu's news line and banner, fetched from the stored addresses in the loaded game scene.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/image_codec.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_requests.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/scenes/menu_remote_layout.h"
#include "game/ui/game_ui_manager.h"
#include "tests/engine/platform/picture_fixtures.h"
#include "tests/game/remote/remote_server.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

using Answer = test::RemoteServer::Answer;

// A loopback server and the web request system sit beside the loaded game scene. SetUp gives the
// server its two good answers, Load stores the addresses and loads the scene, and Settle then
// steps frames until the downloads have ended. A test that wants another answer calls Serve again
// before Load.
struct MenuRemote : scenetest::GameSceneTest {
  test::RemoteServer server;
  engine::platform::WebRequests& web = e.AddSystem<engine::platform::WebRequests>();
  const engine::platform::Picture picture = test::Gradient(300, 120);

  void SetUp() override {
    ASSERT_TRUE(server.running());
    Answer news;
    news.body = "Bridges are twice as long this week";
    server.Serve("/news.txt", news);
    Answer png;
    png.body = test::AsText(engine::platform::EncodePng(picture));
    png.type = "image/png";
    server.Serve("/banner.png", png);
  }
  void Load(const std::string& newsUrl, const std::string& bannerUrl) {
    // The cast is unchecked, so the scene fixture has to run on a NullRenderer. Pixels must be
    // kept from before the scene loads, or the banner's texture could not be compared with the
    // picture later.
    static_cast<engine::render::NullRenderer&>(e.GetSystem<engine::render::RenderSystem>()->renderer()).KeepPixels(true);
    auto& settings = *e.GetSystem<engine::platform::Settings>();
    // Both addresses are stored before the scene loads, so whatever the scene builds finds them in
    // place.
    settings.SetString(menu_remote::NEWS_URL_KEY, newsUrl);
    settings.SetString(menu_remote::BANNER_URL_KEY, bannerUrl);
    e.LoadScene(GAME_SCENE);
    ASSERT_TRUE(GameUIManager::Instance);
  }
  engine::GameObject* Menu(const char* path) { return GameUIManager::Instance->mainMenuWindow->FindChild(path); }
  bool Shown(const char* path) {
    auto* object = Menu(path);
    return object && object->activeInHierarchy();
  }
  // Steps frames, with a little wall time between them for the network, until nothing is in flight.
  bool Settle() {
    // The deadline is wall time, so a transfer that never ends makes Settle return false instead
    // of hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // These frames give the scene a chance to start its requests. Without them pending() could
    // still be 0 and the loop would end before anything was asked for.
    runner.RunFrames(2);
    while (web.pending() > 0 && std::chrono::steady_clock::now() < end) {
      runner.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runner.RunFrames(3);
    return web.pending() == 0;
  }
};

TEST_F(MenuRemote, TheStoredAddressesFillTheNewsLineAndTheBanner) {
  Load(server.Url("/news.txt"), server.Url("/banner.png"));
  // No frame has been stepped since the load, so neither answer can be on screen yet.
  EXPECT_FALSE(Shown("News"));
  EXPECT_FALSE(Shown("Banner"));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Shown("News"));
  EXPECT_EQ(Menu("News/Text")->GetComponent<engine::ui::Text>()->text, "Bridges are twice as long this week");
  ASSERT_TRUE(Shown("Banner"));
  const auto& sprite = Menu("Banner")->GetComponent<engine::ui::Image>()->sprite;
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->size(), glm::vec2(300, 120));
  auto& renderer = static_cast<engine::render::NullRenderer&>(e.GetSystem<engine::render::RenderSystem>()->renderer());
  EXPECT_EQ(renderer.TexturePixels(sprite->texture), picture.rgba);
  EXPECT_EQ(server.Hits("/news.txt"), 1);
  EXPECT_EQ(server.Hits("/banner.png"), 1);
}

TEST_F(MenuRemote, WithoutAddressesNothingIsAskedForOrShown) {
  Load("", "");
  ASSERT_TRUE(Settle());
  // Stricter than Shown, which is also false for an object that exists but is inactive.
  EXPECT_EQ(Menu("News"), nullptr);
  EXPECT_EQ(Menu("Banner"), nullptr);
  EXPECT_EQ(server.Hits("/news.txt") + server.Hits("/banner.png"), 0);
}

TEST_F(MenuRemote, AFailedDownloadLeavesNothingOnScreen) {
  Answer broken;
  broken.body = "<html>sorry</html>";
  broken.type = "image/png";
  server.Serve("/banner.png", broken);
  Answer empty;
  // A default Answer has status 200 and an empty body, so this request succeeds and still brings
  // no text to show.
  server.Serve("/empty.txt", empty);
  for (const char* news : {"/missing.txt", "/empty.txt"}) {
    SCOPED_TRACE(news);
    Load(server.Url(news), server.Url("/banner.png"));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Shown("News"));
    EXPECT_FALSE(Shown("Banner"));
  }
  // Only the first pass asks for this path, and nothing is served there, so each attempt gets a
  // 404.
  EXPECT_EQ(server.Hits("/missing.txt"), 3);  // the loader's three attempts, then it gives up
}

}  // namespace
