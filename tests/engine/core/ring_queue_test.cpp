// The ring queue keeps first-in first-out order through wrapping and growth.
#include "engine/core/ring_queue.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

std::vector<int> Contents(const engine::RingQueue<int>& q) {
  std::vector<int> out;
  for (int v : q) out.push_back(v);
  return out;
}

TEST(RingQueue, KeepsOrderWhenItGrowsWhileWrapped) {
  engine::RingQueue<int> q;
  for (int i = 0; i < 16; ++i) q.push_back(i);
  for (int i = 0; i < 10; ++i) q.pop_front();  // head well inside the ring
  for (int i = 16; i < 40; ++i) q.push_back(i);  // wraps, then grows
  std::vector<int> expected;
  for (int i = 10; i < 40; ++i) expected.push_back(i);
  EXPECT_EQ(Contents(q), expected);
  EXPECT_EQ(q.front(), 10);
  EXPECT_EQ(q.back(), 39);
  EXPECT_EQ(q[5], 15);
}

}  // namespace
