/*
 * Stands in for a graphics backend by recording what it is asked to draw. Textures are checked and
 * their uploads counted, while their pixels are stored just for textures marked to keep them.
 * Batches and their vertices collect in the current lists between OnBeginFrame and OnEndFrame,
 * which swaps them with the last frame's lists. The finished frame thus stays readable while the
 * next one is recorded, and the storage of both is used again.
 */
#include "engine/render/null_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render {

bool ValidTextureSize(int width, int height, const char* backend) {
  if (width > 0 && height > 0 && width <= kMaxTextureSize && height <= kMaxTextureSize) return true;
  Log::Error(std::string("Renderer (") + backend + "): refused a texture of " + std::to_string(width) + " x " +
             std::to_string(height) + " pixels (each side must be 1 to " + std::to_string(kMaxTextureSize) + ")");
  return false;
}

bool ValidTextureRegion(glm::ivec2 size, const TextureRegion& r, const char* backend) {
  // An area may touch the far edge but not cross it: in a texture 256 wide, x 200 with width 56
  // passes and width 57 is refused.
  if (r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= size.x && r.y + r.height <= size.y)
    return true;
  Log::Error(std::string("Renderer (") + backend + "): refused an update of " + std::to_string(r.width) + " x " +
             std::to_string(r.height) + " pixels at " + std::to_string(r.x) + ", " + std::to_string(r.y) +
             " of a texture of " + std::to_string(size.x) + " x " + std::to_string(size.y));
  return false;
}

void NullRenderer::Store(Texture& t, const std::uint8_t* pixels) {
  // Widened before multiplying, so the byte count is not worked out in int.
  const std::size_t bytes = static_cast<std::size_t>(t.size.x) * t.size.y * BytesPerPixel(t.format);
  if (pixels) pixelBytesUploaded_ += bytes;
  // An upload without pixels still discards the old picture, leaving the store empty.
  t.pixels.clear();
  if (t.keep && pixels) t.pixels.assign(pixels, pixels + bytes);
}

TextureId NullRenderer::CreateTexture(int width, int height, const std::uint8_t* pixels, TextureFormat format) {
  // A refused size returns 0 and uses up no id.
  if (!ValidTextureSize(width, height, "null")) return 0;
  Texture& t = textures_[nextTexture_];
  t.size = {width, height};
  t.format = format;
  // Taken from the renderer's setting at creation; later updates go by the texture's own flag.
  t.keep = keepPixels_;
  Store(t, pixels);
  return nextTexture_++;
}

void NullRenderer::UpdateTexture(TextureId id, int width, int height, const std::uint8_t* pixels) {
  auto it = textures_.find(id);
  if (it == textures_.end()) {
    Log::Error("Renderer (null): UpdateTexture of unknown texture " + std::to_string(id));
    return;
  }
  if (!ValidTextureSize(width, height, "null")) return;
  it->second.size = {width, height};
  Store(it->second, pixels);
}

void NullRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) {
  auto it = textures_.find(id);
  if (it == textures_.end()) {
    Log::Error("Renderer (null): UpdateTexture of unknown texture " + std::to_string(id));
    return;
  }
  Texture& t = it->second;
  // Null pixels return before the region check, so they leave no log line.
  if (!pixels || !ValidTextureRegion(t.size, {x, y, width, height}, "null")) return;
  const std::size_t bpp = BytesPerPixel(t.format), row = static_cast<std::size_t>(width) * bpp;
  // Counted before the keep test, so uploads are measured even where no pixels are stored.
  pixelBytesUploaded_ += row * height;
  if (!t.keep) return;
  // A texture made without pixels is white.
  if (t.pixels.empty()) t.pixels.assign(static_cast<std::size_t>(t.size.x) * t.size.y * bpp, 255);
  // The source rows are packed without gaps, while the target rows are a full texture width apart.
  // At x 2, y 1 in a one-byte texture 8 wide, the rows start at bytes 10 and 18.
  for (int r = 0; r < height; ++r)
    std::copy_n(pixels + r * row, row, t.pixels.begin() + ((static_cast<std::size_t>(y) + r) * t.size.x + x) * bpp);
}

void NullRenderer::DestroyTexture(TextureId id) { textures_.erase(id); }

glm::ivec2 NullRenderer::TextureSize(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? glm::ivec2(0) : it->second.size;
}

void NullRenderer::SetTextureRepeat(TextureId id, bool repeat) {
  auto it = textures_.find(id);
  if (it != textures_.end()) it->second.repeat = repeat;
}

bool NullRenderer::TextureRepeats(TextureId id) const {
  auto it = textures_.find(id);
  return it != textures_.end() && it->second.repeat;
}

const std::vector<std::uint8_t>& NullRenderer::TexturePixels(TextureId id) const {
  // An unknown id needs something that outlives the call, since a reference is returned.
  static const std::vector<std::uint8_t> none;
  auto it = textures_.find(id);
  return it == textures_.end() ? none : it->second.pixels;
}

TextureFormat NullRenderer::TextureFormatOf(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? TextureFormat::Rgba8 : it->second.format;
}

std::size_t NullRenderer::pixelBytesHeld() const {
  std::size_t bytes = 0;
  // Capacity rather than size, so memory still reserved after a clear is counted.
  for (const auto& [id, t] : textures_) bytes += t.pixels.capacity();
  return bytes;
}

void NullRenderer::OnBeginFrame(const FrameSetup& setup) {
  // At least 1 x 1, so ReadPixels has a pixel to return even for a window of no size.
  size_ = glm::max(setup.size, glm::ivec2(1));
  clear_ = setup.clearColor;
  currentCount_ = 0;
  currentVertices_.clear();
}

NullRenderer::Batch& NullRenderer::NextBatch() {
  // Batches from earlier frames are reused with their old contents, so both draw methods must
  // overwrite the fields, and OnEndFrame sets the vertex view.
  if (currentCount_ == current_.size()) current_.emplace_back();
  return current_[currentCount_++];
}

void NullRenderer::OnEndFrame() {
  for (std::size_t i = 0; i < currentCount_; ++i) {
    Batch& b = current_[i];
    // The views are made only now because appending vertices may move the buffer. The swap below
    // keeps the buffer itself, so they stay valid in the last frame's lists.
    b.vertices = {currentVertices_.data() + b.firstVertex, b.vertexCount};
  }
  last_.swap(current_);
  lastVertices_.swap(currentVertices_);
  // The list may hold leftover batches from a busier frame; only the first lastCount_ belong to
  // this one.
  lastCount_ = currentCount_;
  currentCount_ = 0;
  lastClear_ = clear_;
  ++framesFinished_;
}

void NullRenderer::DrawMeshBatch(const Mesh& mesh, const Material& material, std::span<const MeshInstance> instances) {
  Batch& b = NextBatch();
  b.kind = Batch::Kind::Mesh;
  b.texture = material.mainTexture;
  b.runs.clear();
  b.instances = static_cast<int>(instances.size());
  // A mesh of 12 triangles drawn with 3 instances counts as 36.
  b.triangles = mesh.triangleCount() * b.instances;
  b.meshName = mesh.name();
  b.color = instances.empty() ? material.color : instances.front().color;  // the first instance's
  b.firstVertex = currentVertices_.size();
  b.vertexCount = 0;
}

void NullRenderer::DrawTriangleBatch(const TriangleBatchView& batch) {
  Batch& b = NextBatch();
  b.kind = batch.space == TriangleSpace::Screen ? Batch::Kind::Screen : Batch::Kind::World;
  // Needs at least one run, and each run's slot must lie within the batch's textures.
  b.texture = batch.textures[batch.runs.front().slot];
  b.runs.clear();
  // Slots mean something only beside this batch's texture list, so texture ids are stored instead:
  // with textures 7 and 9, a run on slot 1 is recorded as 9.
  for (const TextureRun& run : batch.runs) b.runs.push_back({run.firstVertex, batch.textures[run.slot]});
  b.triangles = static_cast<int>(batch.vertices.size() / 3);
  b.instances = 0;
  b.meshName.clear();
  b.color = glm::vec4(1.0f);
  // Read before the insert below: after a batch of 6 vertices, the next one starts at 6.
  b.firstVertex = currentVertices_.size();
  b.vertexCount = batch.vertices.size();
  currentVertices_.insert(currentVertices_.end(), batch.vertices.begin(), batch.vertices.end());
}

// No pixels are drawn headless; the picture is the clear colour, so a screenshot still works.
Image NullRenderer::ReadPixels() {
  Image image;
  image.width = size_.x;
  image.height = size_.y;
  image.rgba.resize(static_cast<std::size_t>(size_.x) * size_.y * 4);
  // Clamped first, since a value outside 0 to 1 would not fit a byte once scaled; 0.5 becomes
  // 127.5 and rounds to 128.
  const glm::vec4 c = glm::clamp(lastClear_, glm::vec4(0.0f), glm::vec4(1.0f));
  const std::uint8_t px[4] = {
      static_cast<std::uint8_t>(std::lround(c.r * 255)), static_cast<std::uint8_t>(std::lround(c.g * 255)),
      static_cast<std::uint8_t>(std::lround(c.b * 255)), static_cast<std::uint8_t>(std::lround(c.a * 255))};
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) std::copy(px, px + 4, image.rgba.begin() + i);
  return image;
}

}  // namespace engine::render
