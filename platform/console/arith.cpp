#include "platform/console/arith.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/machine/error.h"

namespace platform {

// Each real operation must round to its own type, with no wider intermediate results
// (as on the x87 unit without SSE): the build flags see to it on every processor.
static_assert(FLT_EVAL_METHOD == 0, "reals must be computed in their own precision (see CMakeLists.txt)");

float StoreSingle(double value) {
  if (!std::isfinite(value)) Fail(ErrorCode::kOverflow);
  // A double just above the largest single may still round to it; only a result that
  // rounds beyond it is out of range.
  const auto stored = static_cast<float>(value);
  if (std::isinf(stored)) Fail(ErrorCode::kOverflow);
  return stored;
}

double StoreDouble(double value) {
  if (!std::isfinite(value)) Fail(ErrorCode::kOverflow);
  return value;
}

float AddSingle(float a, float b) { return StoreSingle(static_cast<double>(a) + static_cast<double>(b)); }
float SubtractSingle(float a, float b) { return StoreSingle(static_cast<double>(a) - static_cast<double>(b)); }
float MultiplySingle(float a, float b) { return StoreSingle(static_cast<double>(a) * static_cast<double>(b)); }

float DivideSingle(float a, float b) { return StoreSingle(DivideDouble(a, b)); }

double DivideDouble(double a, double b) {
  if (b == 0.0) {
    // Zero by zero has no value at all; anything else by zero is the classic error.
    Fail(a == 0.0 ? ErrorCode::kOverflow : ErrorCode::kDivisionByZero);
  }
  return StoreDouble(a / b);
}

float PowerSingle(float base, float exponent) { return StoreSingle(PowerDouble(base, exponent)); }

double PowerDouble(double base, double exponent) {
  // A negative number has no real power with a fraction in the exponent.
  if (base < 0.0 && exponent != std::trunc(exponent)) Fail(ErrorCode::kIllegalFunctionCall);
  // Zero to a negative power is a division by zero in disguise (1 / 0^n).
  if (base == 0.0 && exponent < 0.0) Fail(ErrorCode::kDivisionByZero);
  return StoreDouble(std::pow(base, exponent));
}

double SquareRoot(double value) {
  if (value < 0.0) Fail(ErrorCode::kIllegalFunctionCall);
  return std::sqrt(value);
}

double Logarithm(double value) {
  if (value <= 0.0) Fail(ErrorCode::kIllegalFunctionCall);
  return std::log(value);
}

int16_t RoundToInteger(double value) {
  const double rounded = std::nearbyint(value);  // the default mode: a half to the even neighbour
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) Fail(ErrorCode::kOverflow);
  return static_cast<int16_t>(rounded);
}

int32_t RoundToLong(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) Fail(ErrorCode::kOverflow);
  return static_cast<int32_t>(rounded);
}

double Floor(double value) { return std::floor(value); }
double Truncate(double value) { return std::trunc(value); }

int16_t IntegerDivide(double a, double b) {
  const int32_t dividend = RoundToInteger(a);
  const int32_t divisor = RoundToInteger(b);
  if (divisor == 0) Fail(ErrorCode::kDivisionByZero);
  const int32_t quotient = dividend / divisor;  // the fraction is dropped
  // -32768 \ -1 is the one quotient beyond the 16-bit range.
  if (quotient > 32767) Fail(ErrorCode::kOverflow);
  return static_cast<int16_t>(quotient);
}

int16_t Modulo(double a, double b) {
  const int32_t dividend = RoundToInteger(a);
  const int32_t divisor = RoundToInteger(b);
  if (divisor == 0) Fail(ErrorCode::kDivisionByZero);
  return static_cast<int16_t>(dividend % divisor);  // the sign of the dividend
}

}  // namespace platform
