/*
 * Checks the random generator's range, spread and dependence on its seed. Sequences are compared
 * by drawing from two generators in step, so the tests do not depend on particular output values.
 */
#include "platform/console/random.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

TEST(RandomTest, ValuesLieInZeroToOneAndNeverReachOne) {
  Random random;
  random.Seed(43200.0f);
  std::array<int, 10> buckets{};
  constexpr int kDraws = 200000;
  for (int i = 0; i < kDraws; ++i) {
    const float v = random.Next();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // A value of 0.37 falls in bucket 3; the assertions above keep the index between 0 and 9.
    ++buckets[static_cast<size_t>(v * 10)];
  }
  // Roughly even: every tenth of the range gets its share.
  for (int count : buckets) {
    // A bucket expects 20000 of the 200000 draws and may be off by less than a tenth, so from
    // 18001 to 21999 passes.
    EXPECT_GT(count, kDraws / 10 * 9 / 10);
    EXPECT_LT(count, kDraws / 10 * 11 / 10);
  }
}

TEST(RandomTest, TheSameSeedRepeatsTheSequence) {
  Random a;
  Random b;
  a.Seed(45296.5);
  b.Seed(45296.5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
}

TEST(RandomTest, SeedsOneTickApartStartDifferently) {
  Random a;
  Random b;
  a.Seed(43200.0);
  // 0.0549 seconds is about one tick of the PC's 18.2 Hz timer.
  b.Seed(43200.0549);
  int same = 0;
  for (int i = 0; i < 20; ++i) same += a.Next() == b.Next() ? 1 : 0;
  // One chance match among the 20 draws is tolerated.
  EXPECT_LT(same, 2);
}

TEST(RandomTest, AnUnseededGeneratorStartsFromAFixedState) {
  Random a;
  Random b;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
  Random c;
  c.Seed(0.0);
  Random d;
  // Seeding with 0 must differ from not seeding at all.
  EXPECT_NE(c.Next(), d.Next());
}

TEST(RandomTest, GuessTargetsCoverOneToAHundred) {
  Random random;
  random.Seed(1234.0);
  // Slot 0 stays unused so that a target can serve as the index directly.
  std::array<bool, 101> seen{};
  for (int i = 0; i < 5000; ++i) {
    const int target = static_cast<int>(random.Next() * 100.0f) + 1;
    ASSERT_GE(target, 1);
    ASSERT_LE(target, 100);
    seen[static_cast<size_t>(target)] = true;
  }
  for (int t = 1; t <= 100; ++t) EXPECT_TRUE(seen[static_cast<size_t>(t)]) << t;
}

}  // namespace
}  // namespace platform
