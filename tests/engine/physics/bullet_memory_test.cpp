// The block pool behind Bullet's allocations: freed blocks come back, alignment holds.
#include "engine/physics/bullet_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using engine::physics::detail::PoolAllocate;
using engine::physics::detail::PoolFree;

bool Aligned(void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST(BulletBlockPool, AFreedBlockIsHandedOutAgainForTheSameSizeClass) {
  void* a = PoolAllocate(72, 16);
  std::memset(a, 0xAB, 72);
  PoolFree(a);
  void* b = PoolAllocate(80, 16);  // 72 and 80 share a 16-byte class
  EXPECT_EQ(a, b);
  void* c = PoolAllocate(96, 16);  // another class: a fresh block
  EXPECT_NE(c, b);
  PoolFree(b);
  PoolFree(c);
  void* big = PoolAllocate(5000, 16);  // a pair array: rounded up to 8 KiB, so 8000 fits the same block
  std::memset(big, 0xEF, 5000);
  PoolFree(big);
  void* again = PoolAllocate(8000, 16);
  EXPECT_EQ(big, again);
  std::memset(again, 0xEF, 8000);
  PoolFree(again);
}

TEST(BulletBlockPool, KeepsAlignmentAndServesLargeAndEmptyRequests) {
  for (int alignment : {1, 4, 16, 64, 128})
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{24}, std::size_t{4096}, std::size_t{65536}, std::size_t{3} << 20}) {
      void* p = PoolAllocate(size, alignment);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(Aligned(p, alignment < 16 ? 16 : alignment)) << size << " at " << alignment;
      if (size) std::memset(p, 0xCD, size);
      PoolFree(p);
    }
  PoolFree(nullptr);
}

}  // namespace
