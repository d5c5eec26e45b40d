#include "engine/ui/sprite_atlas.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/null_renderer.h"

namespace {

using namespace engine;

std::vector<std::uint8_t> Numbered(glm::ivec2 size, std::uint8_t tag) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < size.x * size.y; ++i) px.insert(px.end(), {tag, std::uint8_t(i), std::uint8_t(i >> 8), 255});
  return px;
}

// The pixels a sprite's texture coordinates cover, read back from its texture, top row first.
std::vector<std::uint8_t> Shown(const render::NullRenderer& r, const ui::Sprite& s) {
  const std::vector<std::uint8_t>& tex = r.TexturePixels(s.texture);
  const glm::ivec2 size = r.TextureSize(s.texture);
  // uvMin is the lower-left corner: the larger v, as rows run down.
  const glm::ivec2 a(glm::round(s.uvMin() * glm::vec2(size))), b(glm::round(s.uvMax() * glm::vec2(size)));
  const glm::ivec2 from = glm::min(a, b), to = glm::max(a, b);
  std::vector<std::uint8_t> out;
  for (int y = from.y; y < to.y; ++y)
    for (int x = from.x; x < to.x; ++x)
      out.insert(out.end(), tex.begin() + (y * size.x + x) * 4, tex.begin() + (y * size.x + x) * 4 + 4);
  return out;
}

TEST(SpriteAtlas, EachSpriteShowsItsOwnPictureFromOneSharedClampedTexture) {
  render::NullRenderer r;
  r.KeepPixels(true);
  const std::vector<glm::ivec2> sizes = {{5, 3}, {2, 7}, {40, 4}, {6, 6}};
  std::vector<std::vector<std::uint8_t>> pixels;
  std::vector<ui::AtlasPicture> pictures;
  for (std::size_t i = 0; i < sizes.size(); ++i) pixels.push_back(Numbered(sizes[i], std::uint8_t(i + 1)));
  for (std::size_t i = 0; i < sizes.size(); ++i)
    pictures.push_back({"p" + std::to_string(i), sizes[i], pixels[i].data()});
  // A page of 32 holds all but the wide one, which gets a texture of its own.
  const ui::SpriteAtlas atlas = ui::BuildSpriteAtlas(r, pictures, 32);
  ASSERT_EQ(atlas.sprites.size(), sizes.size());
  EXPECT_EQ(atlas.textures.size(), 2u);
  std::set<render::TextureId> shared;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    ASSERT_NE(atlas.sprites[i], nullptr) << i;
    const ui::Sprite& s = *atlas.sprites[i];
    EXPECT_EQ(s.name, pictures[i].name);
    EXPECT_EQ(s.size(), glm::vec2(sizes[i]));
    EXPECT_FALSE(r.TextureRepeats(s.texture)) << "filtering would pull the opposite edge in";
    EXPECT_EQ(Shown(r, s), pixels[i]) << "picture " << i << " is read from the wrong place or upside down";
    if (i != 2) shared.insert(s.texture);
  }
  EXPECT_EQ(shared.size(), 1u);
  EXPECT_EQ(r.TextureSize(atlas.sprites[2]->texture), sizes[2]);
}

// Beyond any texture the renderer makes, or empty: no sprite, and the others are unharmed.
TEST(SpriteAtlas, APictureNoTextureCanHoldHasNoSprite) {
  render::NullRenderer r;
  const std::vector<std::uint8_t> small = Numbered({4, 4}, 1), huge = Numbered({render::kMaxTextureSize + 1, 1}, 2);
  const std::vector<ui::AtlasPicture> pictures = {
      {"a", {4, 4}, small.data()}, {"huge", {render::kMaxTextureSize + 1, 1}, huge.data()}, {"empty", {0, 0}, nullptr}};
  const ui::SpriteAtlas atlas = ui::BuildSpriteAtlas(r, pictures);
  ASSERT_NE(atlas.sprites[0], nullptr);
  EXPECT_NE(atlas.sprites[0]->texture, 0u);
  EXPECT_EQ(atlas.sprites[1], nullptr);
  EXPECT_EQ(atlas.sprites[2], nullptr);
  EXPECT_EQ(atlas.textures.size(), 1u);
}

}  // namespace
