// The cached world pose: recomputed only for what moved, told through changeCount, and bit for bit
// what walking the parents on every read gives.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/engine.h"

using engine::Engine;
using engine::Transform;

namespace {

// The world matrix as it was computed before it was cached: through every parent, on each read.
glm::mat4 Walked(const Transform& t) {
  // For a grandchild this groups as (root * child) * grandchild. Float products depend on their
  // grouping, so the cache has to multiply in the same order to match bit for bit.
  return t.parent() ? Walked(*t.parent()) * t.localMatrix() : t.localMatrix();
}

// Stricter than ==, since it tells 0.0 from -0.0. It compares raw bytes, so T must be trivially
// copyable and free of padding.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The counter is static and shared by all transforms, so just the difference across the reads
// means anything.
std::uint64_t RecomputesOf(const std::function<void()>& reads) {
  const std::uint64_t before = Transform::worldRecomputes();
  reads();
  return Transform::worldRecomputes() - before;
}

// Holds references into the engine, valid while the objects live. A const Chain still lets the
// tests move them, because const does not reach through a reference.
struct Chain {
  engine::GameObject& root;
  engine::GameObject& child;
  engine::GameObject& grandchild;
  engine::GameObject& bystander;
};

Chain MakeChain(Engine& e) {
  auto& root = e.CreateObject("root");
  auto& child = root.CreateChild("child");
  auto& grandchild = child.CreateChild("grandchild");
  auto& bystander = e.CreateObject("bystander");
  // Uneven scale and tilted rotation make a wrong order of factors show up, which plain
  // translations would hide.
  root.transform().SetLocalPosition({1.1f, 2.3f, -0.7f});
  root.transform().SetLocalEulerAngles({12.5f, 33.0f, -7.0f});
  root.transform().SetLocalScale({1.3f, 0.9f, 2.1f});
  child.transform().SetLocalPosition({0.37f, -1.9f, 4.2f});
  child.transform().SetLocalEulerAngles({-40.0f, 5.0f, 61.0f});
  grandchild.transform().SetLocalPosition({3.3f, 0.01f, -2.2f});
  grandchild.transform().SetLocalScale({0.5f, 0.5f, 0.25f});
  bystander.transform().SetLocalPosition({9, 9, 9});
  return {root, child, grandchild, bystander};
}

void ReadAll(const Chain& c) {
  // The values are dropped; asking for the matrix is what brings a cached pose up to date.
  for (auto* g : {&c.root, &c.child, &c.grandchild, &c.bystander}) (void)g->transform().localToWorldMatrix();
}

TEST(TransformCache, OnlyWhatMovedIsRecomputed) {
  Engine e;
  const Chain c = MakeChain(e);
  // Fills the caches first, so that the counts below measure changes and not first reads.
  ReadAll(c);
  EXPECT_EQ(RecomputesOf([&] { ReadAll(c); }), 0u) << "a still scene";

  c.root.transform().SetLocalPosition({5, 0, 0});
  EXPECT_EQ(RecomputesOf([&] { ReadAll(c); }), 3u) << "the root and the two under it";
  c.grandchild.transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_EQ(RecomputesOf([&] { ReadAll(c); }), 1u) << "a leaf alone";
  // The setter has to notice an equal value; marking the pose as changed regardless would cost two
  // recomputes here.
  c.child.transform().SetLocalPosition(c.child.transform().localPosition());
  EXPECT_EQ(RecomputesOf([&] { ReadAll(c); }), 0u) << "writing the same value back moves nothing";

  // Several changes before a read cost one recompute each.
  c.root.transform().SetLocalPosition({6, 0, 0});
  c.root.transform().SetLocalScale({2, 2, 2});
  c.child.transform().SetLocalPosition({1, 1, 1});
  // Root was written twice and child once, yet root, child and grandchild are each recomputed a
  // single time, and the bystander not at all.
  EXPECT_EQ(RecomputesOf([&] { ReadAll(c); }), 3u);
}

TEST(TransformCache, CachedPoseIsBitForBitTheWalkedOne) {
  Engine e;
  const Chain c = MakeChain(e);
  auto check = [&](const char* when) {
    for (auto* g : {&c.root, &c.child, &c.grandchild, &c.bystander}) {
      const Transform& t = g->transform();
      const glm::mat4 walked = Walked(t);
      EXPECT_TRUE(SameBits(t.localToWorldMatrix(), walked)) << when << ": " << g->name();
      // The inverse has to be taken from the finished world matrix; multiplying inverted local
      // matrices would round differently.
      EXPECT_TRUE(SameBits(t.worldToLocalMatrix(), glm::inverse(walked))) << when << ": " << g->name();
      // The expected position is the parent's matrix applied to the local position, and for a root
      // the local position itself, with no arithmetic that could round.
      const glm::vec3 position = t.parent() ? glm::vec3(Walked(*t.parent()) * glm::vec4(t.localPosition(), 1.0f))
                                            : t.localPosition();
      EXPECT_TRUE(SameBits(t.position(), position)) << when << ": " << g->name();
    }
  };
  check("built");
  // SetPosition takes a world position and converts it through the parent. Rotating the root
  // afterwards moves the child again, so its cache must not keep the value just set.
  c.child.transform().SetPosition({-3.1f, 0.2f, 8.8f});
  c.root.transform().SetRotation(engine::QuatFromEuler({0, 170, 3}));
  check("moved");
  // Covers both ways of changing parent: the grandchild keeps its world pose, while the child
  // becomes a root and keeps its local values.
  c.grandchild.transform().SetParent(&c.bystander.transform(), true);
  c.child.transform().SetParent(nullptr, false);
  check("reparented");
}

TEST(TransformCache, ChangeCountGrowsWithEveryPossibleMoveOfTheWorldPose) {
  Engine e;
  const Chain c = MakeChain(e);
  const Transform& leaf = c.grandchild.transform();
  struct Step {
    const char* what;
    std::function<void()> act;
    // Whether the count must change. It can change without a visible move: a new parent that
    // preserves the world pose still counts, so a reader may refresh needlessly but does not miss
    // a move.
    bool moves;
  };
  const Step steps[] = {
      {"its own position", [&] { c.grandchild.transform().SetLocalPosition({0, 1, 0}); }, true},
      {"a grandparent's rotation", [&] { c.root.transform().SetLocalEulerAngles({0, 45, 0}); }, true},
      {"the same value again", [&] { c.root.transform().SetLocalEulerAngles({0, 45, 0}); }, false},
      {"an unrelated object", [&] { c.bystander.transform().SetLocalPosition({0, 0, 1}); }, false},
      {"a sibling reorder", [&] { c.child.transform().SetAsFirstSibling(); }, false},
      {"a parent keeping the world pose", [&] { c.child.transform().SetParent(&c.bystander.transform()); }, true},
      {"a parent keeping local values", [&] { c.child.transform().SetParent(&c.root.transform(), false); }, true},
      {"its new grandparent's scale", [&] { c.root.transform().SetLocalScale({3, 3, 3}); }, true},
  };
  // The steps build on one another and must run in this order: the repeated value relies on the
  // rotation before it, and the last scale on child being back under root.
  for (const Step& s : steps) {
    const std::uint32_t before = leaf.changeCount();
    s.act();
    // Compares for inequality because the size of the increase is not part of the rule.
    EXPECT_EQ(leaf.changeCount() != before, s.moves) << s.what;
  }
}

TEST(TransformCache, AReaderIsToldOfAMoveThatFollowsAnUnreadOne) {
  Engine e;
  const Chain c = MakeChain(e);
  c.root.transform().SetLocalPosition({1, 0, 0});
  (void)c.root.transform().position();  // the root is clean again, the leaf is not
  // Taken while the leaf's own pose is still out of date from the first move.
  const std::uint32_t seen = c.grandchild.transform().changeCount();
  c.root.transform().SetLocalPosition({2, 0, 0});
  // Marking may not stop silently at a leaf that is already out of date, or a reader holding this
  // count would miss the second move.
  EXPECT_NE(c.grandchild.transform().changeCount(), seen);
  EXPECT_TRUE(SameBits(c.grandchild.transform().localToWorldMatrix(), Walked(c.grandchild.transform())));
}

}  // namespace
