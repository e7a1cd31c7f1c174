#pragma once
// Arithmetic as the platform does it: each stored real result rounded to its type, and
// the failures as run-time errors: a non-zero number divided by zero "Division by zero";
// zero by zero and any result beyond its type's range (a non-finite one included)
// "Overflow"; an undefined power "Illegal function call".

#include <cstdint>

namespace platform {

// A double result stored as a single: Overflow when it is not finite or beyond the
// single range.
float StoreSingle(double value);
// A double result checked for the double range: Overflow when it is not finite.
double StoreDouble(double value);

// Single-precision operations, each computed in double and stored as a single.
float AddSingle(float a, float b);
float SubtractSingle(float a, float b);
float MultiplySingle(float a, float b);
float DivideSingle(float a, float b);
float PowerSingle(float base, float exponent);
// Double-precision operations: the division with the errors above.
double DivideDouble(double a, double b);
// A power: Illegal function call for a negative base with a fractional exponent,
// Division by zero for zero to a negative power, Overflow beyond the double range.
double PowerDouble(double base, double exponent);
// The square root and the natural logarithm (SQR, LOG): Illegal function call for a
// negative number (and for the logarithm of zero).
double SquareRoot(double value);
double Logarithm(double value);

// Rounding of a real to an integer: to the nearest, a half going to the even neighbour
// (CINT, CLNG); Overflow beyond the type.
int16_t RoundToInteger(double value);
int32_t RoundToLong(double value);
// Rounds down (INT) and drops the fraction (FIX), as reals.
double Floor(double value);
double Truncate(double value);
// Integer division (\) and MOD on 16-bit operands after rounding; Division by zero.
int16_t IntegerDivide(double a, double b);
int16_t Modulo(double a, double b);

// A comparison used as a number: -1 when it holds, 0 when it fails.
inline int16_t Truth(bool holds) { return holds ? -1 : 0; }

}  // namespace platform
