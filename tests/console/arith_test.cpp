/*
 * Tests the arithmetic helpers, both for the values they return and for the error codes they fail
 * with. A failing helper throws a RuntimeError, which ErrorOf turns into an optional code, so one
 * table can hold failing and succeeding calls alike. The remaining tests pin down exact results
 * where rounding, narrowing to a single or the sign of an operand decides the outcome.
 */
#include "platform/console/arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "platform/console/number_text.h"
#include "platform/machine/error.h"

namespace platform {
namespace {

// The error a computation ends with, or none.
std::optional<ErrorCode> ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    // Only RuntimeError is turned into a code; an exception of another type passes through to the
    // test framework.
    return e.code();
  }
  return std::nullopt;
}

TEST(ArithTest, FailuresEndWithTheirClassicErrors) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::function<void()> f;
    // No value means the call must finish without an error; such rows check their result inside
    // the lambda.
    std::optional<ErrorCode> error;
  } cases[] = {
      {"1 / 0", [] { DivideSingle(1, 0); }, ErrorCode::kDivisionByZero},
      {"-1 / 0", [] { DivideSingle(-1, 0); }, ErrorCode::kDivisionByZero},
      {"0 / 0", [] { DivideSingle(0, 0); }, ErrorCode::kOverflow},
      {"1 / 0 in double", [] { DivideDouble(1, 0); }, ErrorCode::kDivisionByZero},
      {"0 / 0 in double", [] { DivideDouble(0, 0); }, ErrorCode::kOverflow},
      {"1E30 * 1E30", [] { MultiplySingle(1e30f, 1e30f); }, ErrorCode::kOverflow},
      {"3E38 + 3E38", [] { AddSingle(3e38f, 3e38f); }, ErrorCode::kOverflow},
      {"-3E38 - 3E38", [] { SubtractSingle(-3e38f, 3e38f); }, ErrorCode::kOverflow},
      {"1 / 1E-39", [] { DivideSingle(1, 1e-39f); }, ErrorCode::kOverflow},
      {"10 ^ 39", [] { PowerSingle(10, 39); }, ErrorCode::kOverflow},
      {"-8 ^ (1/3)", [] { PowerSingle(-8, 1.0f / 3.0f); }, ErrorCode::kIllegalFunctionCall},
      {"-2 ^ .5", [] { PowerSingle(-2, 0.5f); }, ErrorCode::kIllegalFunctionCall},
      {"0 ^ -1", [] { PowerSingle(0, -1); }, ErrorCode::kDivisionByZero},
      {"-2 ^ 3", [] { EXPECT_EQ(PowerSingle(-2, 3), -8.0f); }, std::nullopt},
      {"0 ^ 0", [] { EXPECT_EQ(PowerSingle(0, 0), 1.0f); }, std::nullopt},
      {"store infinity", [inf] { StoreSingle(inf); }, ErrorCode::kOverflow},
      {"store not a number", [] { StoreSingle(std::nan("")); }, ErrorCode::kOverflow},
      {"store 1E39", [] { StoreSingle(1e39); }, ErrorCode::kOverflow},
      {"store the largest single", [] { EXPECT_EQ(StoreSingle(3.4028235e38), 3.4028235e38f); }, std::nullopt},
      {"double infinity", [inf] { StoreDouble(-inf); }, ErrorCode::kOverflow},
      {"1E300 * 1E300 in double", [] { StoreDouble(1e300 * 1e300); }, ErrorCode::kOverflow},
      {"square root of -1", [] { SquareRoot(-1); }, ErrorCode::kIllegalFunctionCall},
      {"logarithm of 0", [] { Logarithm(0); }, ErrorCode::kIllegalFunctionCall},
      {"7 \\ 0", [] { IntegerDivide(7, 0); }, ErrorCode::kDivisionByZero},
      {"7 MOD 0", [] { Modulo(7, 0); }, ErrorCode::kDivisionByZero},
      {"-32768 \\ -1", [] { IntegerDivide(-32768, -1); }, ErrorCode::kOverflow},
      {"40000 \\ 2", [] { IntegerDivide(40000, 2); }, ErrorCode::kOverflow},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.f), c.error) << c.what;
}

TEST(ArithTest, EachResultIsStoredAsASingle) {
  // A single has 24 significant bits, so 16777217 (2^24 + 1) cannot be held and the tie goes to
  // the even 16777216.
  EXPECT_EQ(AddSingle(16777216.0f, 1.0f), 16777216.0f);
  EXPECT_EQ(AddSingle(0.1f, 0.2f), 0.1f + 0.2f);
  EXPECT_EQ(DivideSingle(7, 2), 3.5f);
  EXPECT_EQ(DivideSingle(1, 3), 1.0f / 3.0f);
  EXPECT_EQ(MultiplySingle(3, 4), 12.0f);
  EXPECT_EQ(SubtractSingle(3, 5), -2.0f);
  EXPECT_EQ(PrintedNumber(PowerSingle(2, 10)), " 1024 ");
  EXPECT_EQ(PrintedNumber(PowerSingle(2, 0.5f)), " 1.414214 ");
  EXPECT_EQ(PrintedNumber(DivideSingle(1, 3)), " .3333333 ");
  // A value too small for a single becomes zero without an error, unlike one too large.
  EXPECT_EQ(StoreSingle(1e-50), 0.0f);
}

TEST(ArithTest, RoundingGoesToTheNearestAndAHalfToTheEvenNeighbour) {
  const struct {
    double value;
    int16_t rounded;
  } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
      {2.5001, 3}, {-0.4, 0}, {32767.4, 32767}, {-32768.5, -32768}, {-32767.6, -32768},
  };
  // -32768.5 is still in range because its even neighbour is -32768.
  for (const auto& c : cases) EXPECT_EQ(RoundToInteger(c.value), c.rounded) << c.value;
  // 32767.5 lies halfway between 32767 and 32768; the even one is 32768, which no longer fits 16
  // bits.
  for (double beyond : {32767.5, -32768.6, 1e10}) {
    EXPECT_EQ(ErrorOf([beyond] { RoundToInteger(beyond); }), ErrorCode::kOverflow) << beyond;
  }
  EXPECT_EQ(RoundToLong(2147483647.4), 2147483647);
  EXPECT_EQ(RoundToLong(70000.5), 70000);
  EXPECT_EQ(ErrorOf([] { RoundToLong(2147483647.5); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { RoundToLong(std::nan("")); }), ErrorCode::kOverflow);
}

TEST(ArithTest, FloorRoundsDownAndIntegerDivisionDropsTheFraction) {
  EXPECT_EQ(Floor(-1.5), -2.0);
  EXPECT_EQ(Floor(1.5), 1.0);
  EXPECT_EQ(Truncate(-1.5), -1.0);
  EXPECT_EQ(Truncate(1.9), 1.0);
  EXPECT_EQ(IntegerDivide(7, 2), 3);
  // -3.5 loses its fraction towards zero, giving -3, where Floor would give -4.
  EXPECT_EQ(IntegerDivide(-7, 2), -3);
  EXPECT_EQ(IntegerDivide(7.5, 2), 4);  // 7.5 rounds to 8 first
  EXPECT_EQ(Modulo(7, 3), 1);
  // The remainder takes the sign of the dividend: -7 = 2 * -3 - 1, and 7 = -2 * -3 + 1.
  EXPECT_EQ(Modulo(-7, 2), -1);
  EXPECT_EQ(Modulo(7, -2), 1);
}

TEST(ArithTest, AComparisonUsedAsANumberIsMinusOneOrZero) {
  EXPECT_EQ(Truth(3 < 4), -1);
  EXPECT_EQ(Truth(4 < 3), 0);
}

}  // namespace
}  // namespace platform
