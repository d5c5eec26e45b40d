/*
 * Runs the remote loaders against the loopback server and checks the requests they make, the
 * target they fill and who owns the result. A test serves an answer, places a loader, starts it
 * through InitMe or its own start, and steps frames with Settle until nothing is pending. A loader
 * makes up to three attempts and by default destroys itself once it has succeeded or given up. The
 * server's hit counts show the attempts, and the headless renderer shows which textures are still
 * alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/image_codec.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/remote/remote_image_loader.h"
#include "game/remote/remote_raw_image_loader.h"
#include "game/remote/remote_texture_loader.h"
#include "game/remote/remote_sprite_loader.h"
#include "game/remote/remote_text_loader.h"
#include "tests/engine/platform/picture_fixtures.h"
#include "tests/game/remote/remote_fixture.h"

namespace {

using Answer = test::RemoteServer::Answer;

struct LoaderTest : RemoteTest {
  const engine::platform::Picture picture = test::Gradient(300, 200);

  // The first failFirst requests get failStatus and the later ones the picture, so Png(2, 503)
  // succeeds at the third request.
  Answer Png(int failFirst = 0, int failStatus = 500) {
    Answer a;
    a.body = test::AsText(engine::platform::EncodePng(picture));
    a.type = "image/png";
    a.failFirst = failFirst;
    a.failStatus = failStatus;
    return a;
  }
  // The image starts disabled, so finding it enabled later proves that the loader switched it on,
  // and finding it disabled proves that a failure left it alone.
  engine::ui::Image& DisabledImage(const char* name) {
    auto& image = e.CreateObject(name).AddComponent<engine::ui::Image>();
    image.SetEnabled(false);
    return image;
  }
  template <typename T>
  T* Loader() {
    return e.FindObjectOfType<T>();
  }
};

TEST_F(LoaderTest, TwoFailuresThenAPictureShowTheWholePictureCentredOnItsPivot) {
  server.Serve("/pic.png", Png(2, 503));
  auto& image = DisabledImage("Banner");
  e.CreateObject("Loader").AddComponent<RemoteImageLoader>().InitMe(server.Url("/pic.png"), &image);
  ASSERT_TRUE(Settle());

  // Two answers with 503 and then the picture: the third attempt is the last one allowed.
  EXPECT_EQ(server.Hits("/pic.png"), 3);
  EXPECT_EQ(Loader<RemoteImageLoader>(), nullptr);
  ASSERT_TRUE(image.sprite);
  EXPECT_TRUE(image.enabled());
  EXPECT_EQ(image.sprite->rect.x, 0);
  EXPECT_EQ(image.sprite->rect.y, 0);
  EXPECT_EQ(image.sprite->size(), glm::vec2(300, 200));
  EXPECT_EQ(image.sprite->pivot, glm::vec2(0.5f));
  // The renderer holds the served pixels, not merely a texture of the right size.
  ASSERT_TRUE(renderer->HasTexture(image.sprite->texture));
  EXPECT_EQ(renderer->TexturePixels(image.sprite->texture), picture.rgba);
}

TEST_F(LoaderTest, ThreeFailuresOfAnyKindGiveUpAndLeaveTheImageAlone) {
  Answer notAPicture;
  // Sent with status 200 and a picture's type, so the transfer succeeds and only the decoding can
  // fail. That counts as a failed attempt too and is retried.
  notAPicture.body = "<html>sorry</html>";
  notAPicture.type = "image/png";
  // Far more failures than a loader has attempts, so the picture is never reached.
  server.Serve("/fail/500", Png(1000, 500));
  server.Serve("/fail/404", Png(1000, 404));
  server.Serve("/fail/html", notAPicture);
  Answer truncatedPng = Png();
  truncatedPng.body.resize(truncatedPng.body.size() / 2);
  server.Serve("/fail/cut.png", truncatedPng);
  Answer overBudget;  // a few pixels past what a phone's picture budget holds
  overBudget.body = test::StripedPng(4096, 1025, 8);
  overBudget.type = "image/png";
  server.Serve("/fail/huge.png", overBudget);
  // The empty path stands for the refused address, which no server sees, so its hits are not
  // checked below.
  const std::vector<std::string> paths = {"/fail/500", "/fail/404", "/fail/html", "/fail/cut.png", "/fail/huge.png", ""};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path.empty() ? "refused connection" : path);
    auto& image = DisabledImage("Banner");
    auto& loader = e.CreateObject("Loader").AddComponent<RemoteImageLoader>();
    loader.InitMe(path.empty() ? test::RemoteServer::RefusedUrl() : server.Url(path), &image);
    ASSERT_TRUE(Settle());
    if (!path.empty()) {
      EXPECT_EQ(server.Hits(path), 3);
    }
    EXPECT_EQ(Loader<RemoteImageLoader>(), nullptr);
    EXPECT_FALSE(image.sprite);
    EXPECT_FALSE(image.enabled());
  }
}

TEST_F(LoaderTest, ATextLoaderThatStaysMakesOneAttemptAtEachStartAfterGivingUp) {
  Answer text;
  text.body = "Hello from the cloud";
  // The first start uses up failures one to three, the second start meets the fourth, and the
  // third start gets the text as request five.
  text.failFirst = 4;
  server.Serve("/news", text);
  auto& label = e.CreateObject("News").AddComponent<engine::ui::Text>();
  label.text = "before";
  auto& loader = e.CreateObject("Loader").AddComponent<RemoteTextLoader>();
  loader.destroyAfterLoad = false;
  // With this off, the requests counted below come from the InitMe calls alone.
  loader.loadOnStart = false;
  loader.InitMe(server.Url("/news"), &label);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/news"), 3);
  EXPECT_EQ(loader.errCount, 3);
  EXPECT_EQ(label.text, "before");

  // No target is passed, so the label from the first call stays in use. The error count is still
  // at its limit, which leaves this start a single attempt.
  loader.InitMe(server.Url("/news"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/news"), 4);
  EXPECT_EQ(label.text, "before");

  loader.InitMe(server.Url("/news"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/news"), 5);
  EXPECT_EQ(label.text, "Hello from the cloud");
  EXPECT_EQ(Loader<RemoteTextLoader>(), &loader);
}

TEST_F(LoaderTest, TheTextLoaderReadsItsAddressAtStartAndShowsBadBytesAsReplacementCharacters) {
  Answer text;
  // C3 A9 is a valid UTF-8 pair and passes unchanged. FF can never occur in UTF-8, so it becomes
  // EF BF BD, the replacement character U+FFFD.
  text.body = std::string("caf\xC3\xA9 \xFF!");
  server.Serve("/menu", text);
  auto& label = e.CreateObject("Menu").AddComponent<engine::ui::Text>();
  auto& loader = e.CreateObject("Loader").AddComponent<RemoteTextLoader>();
  loader.url = server.Url("/menu");
  loader.text = &label;
  ASSERT_TRUE(loader.loadOnStart);
  // Waiting for the hit first keeps Settle from finding nothing pending before the loader has sent
  // its request.
  ASSERT_TRUE(StepUntil([&] { return server.Hits("/menu") == 1; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(label.text, "caf\xC3\xA9 \xEF\xBF\xBD!");
  EXPECT_EQ(Loader<RemoteTextLoader>(), nullptr);
}

TEST_F(LoaderTest, ATargetPassedToInitMeReplacesTheConfiguredOneAndOutlivesTheLoader) {
  server.Serve("/pic.png", Png());
  auto& configured = e.CreateObject("Old").AddComponent<engine::ui::RawImage>();
  auto& passed = e.CreateObject("New").AddComponent<engine::ui::RawImage>();
  configured.SetEnabled(false);
  passed.SetEnabled(false);
  auto& loader = e.CreateObject("Loader").AddComponent<RemoteRawImageLoader>();
  loader.rawImage = &configured;
  loader.InitMe(server.Url("/pic.png"), &passed);
  ASSERT_TRUE(Settle());

  // Texture 0 means none: the configured element was neither filled nor enabled.
  EXPECT_EQ(configured.texture, 0u);
  EXPECT_FALSE(configured.enabled());
  EXPECT_TRUE(passed.enabled());
  ASSERT_TRUE(renderer->HasTexture(passed.texture));
  EXPECT_EQ(renderer->TextureSize(passed.texture), glm::ivec2(300, 200));
  // The texture is released with the element that shows it, not leaked.
  const auto id = passed.texture;
  engine::Destroy(&passed.gameObject());
  run.Step();
  EXPECT_FALSE(renderer->HasTexture(id));
}

TEST_F(LoaderTest, TheTextureLoaderHandsItsTextureOverWithinTheFrameAndTheLastHolderReleasesIt) {
  server.Serve("/pic.png", Png(1));
  auto& loader = e.CreateObject("Loader").AddComponent<RemoteTextureLoader>();
  std::shared_ptr<Texture2D> received;
  // The listener has to take its share during the callback, because the loader is gone by the time
  // Settle returns.
  loader.onLoaded.AddListener([&] { received = loader.texture2D; });
  loader.InitMe(server.Url("/pic.png"));
  ASSERT_TRUE(Settle());

  EXPECT_EQ(Loader<RemoteTextureLoader>(), nullptr);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->pixels.rgba, picture.rgba);
  const auto id = received->id;
  EXPECT_TRUE(renderer->HasTexture(id));
  // The texture goes at once with the last shared pointer, with no frame step in between.
  received.reset();
  EXPECT_FALSE(renderer->HasTexture(id));
}

TEST_F(LoaderTest, ASpriteLoaderThatStaysKeepsItsSpriteAndCanLoadAgain) {
  server.Serve("/pic.png", Png());
  auto& loader = e.CreateObject("Loader").AddComponent<RemoteSpriteLoader>();
  loader.destroyAfterLoad = false;
  loader.loadOnStart = false;
  loader.InitMe(server.Url("/pic.png"));
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Loader<RemoteSpriteLoader>(), &loader);
  ASSERT_TRUE(loader.sprite);
  EXPECT_EQ(loader.sprite->size(), glm::vec2(300, 200));
  // Only the id is kept, not the sprite, so this does not hold the first texture alive.
  const auto first = loader.sprite->texture;

  loader.InitMe(server.Url("/pic.png"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/pic.png"), 2);
  EXPECT_NE(loader.sprite->texture, first);
  EXPECT_FALSE(renderer->HasTexture(first));  // the replaced sprite took its texture with it
}

TEST_F(LoaderTest, ALoaderDestroyedWhileWaitingCancelsItsRequestAndIsNeverCalledBack) {
  Answer slow = Png();
  // The server counts a hit before it holds the answer back, so the test can see that the request
  // has arrived while the loader is still waiting.
  slow.holdSeconds = 0.3;
  server.Serve("/slow.png", slow);
  auto& image = DisabledImage("Banner");
  auto& loader = e.CreateObject("Loader").AddComponent<RemoteImageLoader>();
  loader.InitMe(server.Url("/slow.png"), &image);
  ASSERT_TRUE(StepUntil([&] { return server.Hits("/slow.png") == 1; }));
  engine::Destroy(&loader.gameObject());
  // The server holds its answer back, so only a cancelled transfer can have left the queue.
  run.RunFrames(2);
  EXPECT_EQ(web.pending(), 0u);
  // Longer than the 0.3 seconds of holding, so a late answer would have had time to arrive and be
  // delivered in the frames below.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  run.RunFrames(3);
  EXPECT_FALSE(image.sprite);
  EXPECT_EQ(server.Hits("/slow.png"), 1);
}

}  // namespace
