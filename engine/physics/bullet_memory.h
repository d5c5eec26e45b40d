#pragma once
#include <cstddef>

namespace engine::physics {

// Bullet allocates a broadphase entry for every object that comes into the world and frees it when
// the object leaves; pooled objects come and go every shot. This routes Bullet's allocations through
// free lists by size, so a block once freed is handed out again and steady play allocates nothing.
// Installed before main; sanitizer builds keep Bullet's own allocator, so they still see its misuse.
void InstallBulletBlockPool();

namespace detail {
void* PoolAllocate(std::size_t size, int alignment);
void PoolFree(void* block);
}  // namespace detail

}  // namespace engine::physics
