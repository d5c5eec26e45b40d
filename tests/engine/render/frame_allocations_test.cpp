// What the headless renderer allocates in a frame once its lists are warm.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/null_renderer.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace engine::render;

TEST(FrameAllocations, TriangleBatchesOfChangingSizesAreRecordedWithoutAllocating) {
  // Texts of changing lengths make batches whose sizes move between the recorded slots; each batch
  // is as many textures as a call binds, so the next starts a call of its own.
  NullRenderer r;
  std::vector<Vertex2D> quad(6), many(600);
  for (std::size_t i = 0; i < many.size(); ++i) many[i].position = {static_cast<float>(i), 0, 0};
  constexpr int kSlots = static_cast<int>(kBatchTextures);
  auto frame = [&](int i) {
    r.BeginFrame({});
    for (int b = 0; b < 6; ++b)
      for (int t = 0; t < kSlots; ++t)
        r.DrawScreenTriangles(1 + b * kSlots + t, t == 0 && (b + i) % 3 == 0 ? std::span(many) : std::span(quad));
    r.EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame(i);
  test::AllocationCount allocations;
  for (int i = 0; i < 12; ++i) frame(i);
  EXPECT_EQ(allocations.count(), 0);
  // The last frame (i = 11): batches 1 and 4 are the long ones, and each keeps its own vertices.
  const auto batches = r.lastFrame();
  ASSERT_EQ(batches.size(), 6u);
  EXPECT_EQ(batches[1].vertices.size(), 600u + 6u * (kSlots - 1));
  EXPECT_EQ(batches[1].vertices[599].position.x, 599.0f);
  EXPECT_EQ(batches[2].vertices.size(), 6u * kSlots);
  EXPECT_EQ(batches[4].vertices[1].position.x, 1.0f);
}

}  // namespace
