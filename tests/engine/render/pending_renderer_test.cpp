// Textures made before the window's renderer exists keep their ids and sizes once it takes over.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/pending_renderer.h"

namespace {

using engine::render::NullRenderer;
using engine::render::PendingRenderer;

TEST(PendingRenderer, HandsOverLiveTexturesUnderTheirIdsAndFreesTheDestroyed) {
  PendingRenderer pending({540, 960});
  const std::vector<std::uint8_t> red(4 * 4 * 4, 200);
  const auto a = pending.CreateTexture(4, 4, red.data());
  const auto b = pending.CreateTexture(8, 2, nullptr);
  const auto c = pending.CreateTexture(2, 2, nullptr);
  pending.DestroyTexture(b);
  pending.UpdateTexture(c, 16, 16, nullptr);
  EXPECT_EQ(pending.CreateTexture(0, 5, nullptr), 0u);
  EXPECT_EQ(pending.TextureSize(b), glm::ivec2(0));

  NullRenderer real;
  ASSERT_TRUE(pending.HandOver(real));
  EXPECT_EQ(real.TextureSize(a), glm::ivec2(4, 4));
  EXPECT_EQ(real.TextureSize(b), glm::ivec2(0));
  EXPECT_EQ(real.TextureSize(c), glm::ivec2(16, 16));
  EXPECT_EQ(real.textureCount(), 2);
  // The next texture is numbered past every id the pending one gave out.
  EXPECT_EQ(real.CreateTexture(1, 1, nullptr), c + 1);
}

// Glyph pages are made and drawn on in parts before the window opens: format and rows carry over.
TEST(PendingRenderer, HandsOverAnAlphaTextureWithItsRegionUpdates) {
  PendingRenderer pending({540, 960});
  const std::vector<std::uint8_t> empty(4 * 2, 0), row = {9, 8};
  const auto page = pending.CreateTexture(4, 2, empty.data(), engine::render::TextureFormat::Alpha8);
  pending.UpdateTexture(page, 1, 1, 2, 1, row.data());
  NullRenderer real;
  real.KeepPixels(true);
  ASSERT_TRUE(pending.HandOver(real));
  EXPECT_EQ(real.TextureFormatOf(page), engine::render::TextureFormat::Alpha8);
  EXPECT_EQ(real.TexturePixels(page), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 9, 8, 0}));
}

TEST(PendingRenderer, ARendererThatNumbersOtherwiseIsReported) {
  PendingRenderer pending({540, 960});
  pending.CreateTexture(2, 2, nullptr);
  NullRenderer real;
  real.CreateTexture(1, 1, nullptr);  // takes id 1
  engine::LogCapture log;
  EXPECT_FALSE(pending.HandOver(real));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "made before the window opened are lost"));
}

}  // namespace
