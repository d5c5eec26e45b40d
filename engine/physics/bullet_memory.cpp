#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine::physics {
namespace {

// Small blocks (objects) in steps of 16 bytes; larger ones (the arrays Bullet sizes by the number
// of pairs) in powers of two up to 1 MiB.
constexpr std::size_t kGranule = 16;
constexpr int kSmallShift = 10;
constexpr std::size_t kLargestSmall = std::size_t{1} << kSmallShift;
constexpr std::size_t kSmallClasses = kLargestSmall / kGranule;
constexpr int kLargestShift = 20;
constexpr std::size_t kClasses = kSmallClasses + (kLargestShift - kSmallShift) + 1;
constexpr std::size_t kSlabBlocks = 64;
constexpr std::uint32_t kUnpooled = 0;

std::size_t ClassOf(std::size_t size) {
  if (size <= kLargestSmall) return (size + kGranule - 1) / kGranule;
  int shift = kSmallShift + 1;
  while ((std::size_t{1} << shift) < size) ++shift;
  return shift <= kLargestShift ? kSmallClasses + static_cast<std::size_t>(shift - kSmallShift) : kUnpooled;
}

std::size_t BlockSize(std::size_t sizeClass) {
  return sizeClass <= kSmallClasses ? sizeClass * kGranule : std::size_t{1} << (sizeClass - kSmallClasses + kSmallShift);
}

// Written just before each block: its size class (kUnpooled for big or over-aligned blocks) and
// where the allocation really starts.
// Aligned so the block after it keeps 16-byte alignment with 4-byte pointers too.
struct alignas(16) Header {
  std::uint32_t sizeClass;
  std::uint32_t unused;
  void* base;
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> lists{};
  std::array<std::size_t, kClasses> made{};
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: Bullet objects may be freed during exit
  return *pool;
}

Header& HeaderOf(void* block) { return *(static_cast<Header*>(block) - 1); }

void* AllocateFresh(std::size_t payload, std::size_t alignment, std::uint32_t sizeClass) {
  const std::size_t lead = alignment > sizeof(Header) ? alignment : sizeof(Header);
  void* base = nullptr;
  if (posix_memalign(&base, lead, lead + payload) != 0) throw std::bad_alloc();
  void* block = static_cast<char*>(base) + lead;
  HeaderOf(block) = {sizeClass, 0, base};
  return block;
}

// A large block, with spares beside it as many as half the class's blocks so far (at least one):
// the arrays Bullet makes and frees every step then find theirs when a long-lived one took a block.
void* AllocateLarge(Pool& pool, std::size_t sizeClass) {
  std::size_t spares;
  {
    std::lock_guard lock(pool.mutex);
    spares = std::max<std::size_t>(1, pool.made[sizeClass] / 2);
    pool.made[sizeClass] += spares + 1;
  }
  const auto fresh = [&] {
    return AllocateFresh(BlockSize(sizeClass), sizeof(Header), static_cast<std::uint32_t>(sizeClass));
  };
  for (std::size_t i = 0; i < spares; ++i) {
    auto* spare = static_cast<FreeBlock*>(fresh());
    std::lock_guard lock(pool.mutex);
    spare->next = pool.lists[sizeClass];
    pool.lists[sizeClass] = spare;
  }
  return fresh();
}

// Under AddressSanitizer Bullet keeps its own allocator, so that the sanitizer sees every block.
#if !defined(__SANITIZE_ADDRESS__)
void* Allocate(size_t size, int alignment) { return detail::PoolAllocate(size, alignment); }
void Free(void* block) { detail::PoolFree(block); }
#endif

}  // namespace

namespace detail {

void* PoolAllocate(std::size_t size, int alignment) {
  const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
  const std::size_t sizeClass = size == 0 ? kUnpooled : ClassOf(size);
  if (align > sizeof(Header) || sizeClass == kUnpooled) return AllocateFresh(size, align, kUnpooled);
  Pool& pool = ThePool();
  {
    std::lock_guard lock(pool.mutex);
    // The smallest free block of at least the size and at most twice it (arrays sized by a count
    // come in every size), small blocks among the small ones, so objects never take the spare
    // blocks kept for the larger arrays.
    const std::size_t widest = ClassOf(size * 2);
    const std::size_t last = sizeClass > kSmallClasses ? sizeClass : std::min(widest, kSmallClasses);
    for (std::size_t c = sizeClass; c <= last; ++c)
      if (FreeBlock* block = pool.lists[c]) {
        pool.lists[c] = block->next;
        return block;
      }
  }
  if (sizeClass > kSmallClasses) return AllocateLarge(pool, sizeClass);
  // Small blocks come a slab at a time, each slab half as big as all the class's blocks so far: a
  // level with a few more objects than any before then finds spares.
  std::size_t blocks;
  {
    std::lock_guard lock(pool.mutex);
    blocks = std::max(kSlabBlocks, pool.made[sizeClass] / 2);
    pool.made[sizeClass] += blocks;
  }
  const std::size_t stride = sizeof(Header) + BlockSize(sizeClass);
  auto* slab = static_cast<char*>(AllocateFresh(stride * blocks - sizeof(Header), sizeof(Header), kUnpooled));
  for (std::size_t i = 0; i < blocks; ++i)
    HeaderOf(slab + i * stride) = {static_cast<std::uint32_t>(sizeClass), 0, nullptr};
  std::lock_guard lock(pool.mutex);
  for (std::size_t i = 1; i < blocks; ++i) {
    auto* spare = reinterpret_cast<FreeBlock*>(slab + i * stride);
    spare->next = pool.lists[sizeClass];
    pool.lists[sizeClass] = spare;
  }
  return slab;
}

void PoolFree(void* block) {
  if (!block) return;
  const Header header = HeaderOf(block);
  if (header.sizeClass == kUnpooled) {
    std::free(header.base);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.lists[header.sizeClass];
  pool.lists[header.sizeClass] = freed;
}

}  // namespace detail

void InstallBulletBlockPool() {
#if !defined(__SANITIZE_ADDRESS__)
  static const bool installed = [] {
    // Spare blocks of every power of two from 64 bytes to 256 KiB, so any request finds one at most
    // twice its size: the pair list Bullet sorts is made and freed every step, and a step that meets
    // more pairs than any before still finds a block.
    for (std::size_t size = 64; size <= (std::size_t{1} << 18); size *= 2) {
      void* spare = detail::PoolAllocate(size, 16);
      detail::PoolFree(spare);
    }
    // And a slab of every class up to 256 bytes, the sizes of Bullet's shapes, proxies and tree nodes.
    for (std::size_t size = kGranule; size <= 256; size += kGranule) detail::PoolFree(detail::PoolAllocate(size, 16));
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    return true;
  }();
  (void)installed;
#endif
}

namespace {
// Before main, so that no block Bullet made with its own allocator is ever handed to ours.
const bool kInstalledAtStart = (InstallBulletBlockPool(), true);
}  // namespace

}  // namespace engine::physics
