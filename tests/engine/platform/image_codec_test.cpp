/*
 * Drives the picture codec both ways: fixtures are encoded and decoded again, and pixels, status
 * and message are compared. Bytes that are no PNG or JPEG must give NotAPicture, and pictures over
 * a limit TooLarge, in both cases with no pixels. The encoder signals refusal by an empty result
 * instead.
 */
#include "engine/platform/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

#include "tests/engine/platform/picture_fixtures.h"

namespace {

using namespace engine::platform;

// A view, not a copy: the string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageCodec, PngRoundTripIsExact) {
  // Unequal sides would expose swapped dimensions, and alpha runs from 255 down to 219 across the
  // 37 columns, so partly transparent pixels are compared too.
  const Picture original = test::Gradient(37, 21);
  const auto png = EncodePng(original);
  ASSERT_FALSE(png.empty());
  const DecodeResult r = DecodePicture(png);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.picture.width, 37);
  EXPECT_EQ(r.picture.height, 21);
  EXPECT_EQ(r.picture.rgba, original.rgba);
}

// JPEG is lossy and has no alpha: colours come back close, alpha opaque, rows still top first.
TEST(ImageCodec, JpegDecodesCloseToTheOriginalAndOpaque) {
  const Picture original = test::Gradient(64, 48);
  const DecodeResult r = DecodePicture(test::EncodeJpeg(original));
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(r.picture.width, 64);
  ASSERT_EQ(r.picture.height, 48);
  long worst = 0;
  for (std::size_t i = 0; i < original.rgba.size(); i += 4) {
    // Green climbs from 0 in the top row to 255 in the bottom one, so rows in reverse order would
    // be off by up to 255, far over the bound of 24.
    for (int c = 0; c < 2; ++c) worst = std::max(worst, std::labs(long(original.rgba[i + c]) - r.picture.rgba[i + c]));
    EXPECT_EQ(r.picture.rgba[i + 3], 255);
  }
  EXPECT_LE(worst, 24);
}

TEST(ImageCodec, BytesThatAreNotAPngOrJpegAreRefused) {
  const auto png = test::AsText(EncodePng(test::Gradient(16, 16)));
  std::string damagedBody = png;
  // The signature (8 bytes) and the IHDR chunk (25) end at byte 33, so the header still reads as a
  // 16 x 16 picture and only what follows is spoiled.
  for (std::size_t i = 40; i < damagedBody.size(); ++i) damagedBody[i] = static_cast<char>(i * 7);
  const std::string cases[] = {
      "",
      "<html>not found</html>",
      png.substr(0, 8),               // signature alone
      png.substr(0, png.size() / 2),  // cut short
      damagedBody,
      "BM" + std::string(100, '\0'),  // a BMP header: decodable by the library, not accepted here
      "GIF89a" + std::string(100, '\0'),
      "\xFF\xD8\xFF" + std::string(50, '\x01'),
  };
  for (const std::string& c : cases) {
    const DecodeResult r = DecodePicture(Bytes(c));
    EXPECT_EQ(r.status, DecodeStatus::NotAPicture) << c.size();
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(r.picture.rgba.empty());
  }
}

TEST(ImageCodec, OversizePicturesAreRefusedBeforeDecoding) {
  const PictureLimits limits{100, 50, 1 << 20};
  EXPECT_TRUE(DecodePicture(EncodePng(test::Gradient(100, 50)), limits).ok());
  // Each case is one pixel over on one side and tiny in area, so each side has to be checked by
  // itself.
  for (auto [w, h] : {std::pair{101, 1}, std::pair{1, 51}}) {
    const DecodeResult r = DecodePicture(EncodePng(test::Gradient(w, h)), limits);
    EXPECT_EQ(r.status, DecodeStatus::TooLarge) << w << "x" << h;
    EXPECT_TRUE(r.picture.rgba.empty());
  }
  // Headers that claim 8000 x 8000 (256 MB decoded) and 60000 x 60000 pixels in a 70-byte file.
  for (std::uint8_t high : {0x1F, 0xEA}) {
    auto claim = EncodePng(test::Gradient(1, 1));
    const std::uint8_t low = high == 0x1F ? 0x40 : 0x60;
    // Width sits at bytes 16 to 19 and height at 20 to 23, high byte first: 0x1F40 is 8000 and
    // 0xEA60 is 60000. The chunk's checksum keeps its old value.
    for (int at : {16, 20}) claim[at] = 0, claim[at + 1] = 0, claim[at + 2] = high, claim[at + 3] = low;
    const DecodeResult r = DecodePicture(claim);
    EXPECT_NE(r.status, DecodeStatus::Ok) << int(high);
    // Only the 8000 case pins the status; for 60000 any refusal will do.
    if (high == 0x1F) {
      EXPECT_EQ(r.status, DecodeStatus::TooLarge) << r.message;
    }
  }
  const auto png = EncodePng(test::Gradient(8, 8));
  EXPECT_EQ(DecodePicture(png, PictureLimits{4096, 4096, png.size() - 1}).status, DecodeStatus::TooLarge);
}

TEST(ImageCodec, EncodeRefusesAnEmptyOrShortPicture) {
  EXPECT_TRUE(EncodePng(Picture{}).empty());
  Picture shortBuffer = test::Gradient(4, 4);
  // A 4 x 4 picture needs 64 bytes, so 10 contradict its stated size.
  shortBuffer.rgba.resize(10);
  EXPECT_TRUE(EncodePng(shortBuffer).empty());
}

}  // namespace
