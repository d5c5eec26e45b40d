#pragma once
#include <string>

#include "engine/platform/image_codec.h"

namespace engine::render {

// What the renderer reads back is an ordinary RGBA picture of the platform layer.
using Image = platform::Picture;

// Writes `image` as a PNG file, replacing one of that name; false with a log line naming the path.
bool SavePng(const std::string& path, const Image& image);

}  // namespace engine::render
