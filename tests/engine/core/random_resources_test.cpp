/*
 * Checks that equal seeds or a restored state give equal sequences, that drawn values stay in
 * range, and that failed resource loads return nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  // a and b must make the same calls in the same order to stay in step, so b also draws values
  // that are thrown away.
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(20, 44);
    EXPECT_EQ(x, b.Range(20, 44));
    differs |= x != c.Range(20, 44);
    EXPECT_GE(x, 20);
    // The integer upper bound is excluded, giving 20 to 43, while the float bound below may be
    // reached.
    EXPECT_LT(x, 44);
    const float f = a.Range(-1.5f, 2.5f);
    b.Range(-1.5f, 2.5f);
    EXPECT_GE(f, -1.5f);
    EXPECT_LE(f, 2.5f);
    EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
    b.InsideUnitSphere();
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Random, StateCarriesTheSequenceOnAndBadTextChangesNothing) {
  engine::Random a(7);
  for (int i = 0; i < 10; ++i) a.Range(0, 100);
  const std::string state = a.State();
  engine::Random b(99);
  ASSERT_TRUE(b.SetState(state));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1 << 30), b.Range(0, 1 << 30));

  engine::Random c(5), d(5);
  EXPECT_FALSE(c.SetState(""));
  EXPECT_FALSE(c.SetState("not a state"));
  // Equal draws show that the two refused texts left c's state untouched.
  EXPECT_EQ(c.Range(0, 1 << 30), d.Range(0, 1 << 30));
}

TEST(Resources, MissingOrEscapingPathsGiveNothingAndNameThePath) {
  engine::LogCapture log;
  engine::Resources r(testing::TempDir());
  EXPECT_FALSE(r.LoadText("Levels/Level_99"));
  EXPECT_TRUE(log.Contains("Levels/Level_99"));
  EXPECT_FALSE(r.LoadText("../etc/passwd", ""));
}
