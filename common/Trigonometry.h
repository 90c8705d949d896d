// Sine, cosine and arc tangent correctly rounded to the format a step works in: the exact
// function of the argument, rounded once, with the same bits on every platform and
// independent of the C library. The project's own code on quadruple-precision arithmetic:
// an evaluation to 113 bits whose proven error bound shows when its rounding is the correct
// one; where it lies too near a rounding boundary to decide, a slower evaluation with twice
// the precision decides. Any finite argument is reduced exactly.
#pragma once

namespace trig {

// Rounded to double.
double Sin(double radians);
double Cos(double radians);

// Rounded to x87 extended precision (64-bit mantissa).
long double SinExtended(long double radians);
long double CosExtended(long double radians);
// The angle of (x, y) in [-pi, pi], with the signed-zero rules of atan2 (-pi only for y = -0).
long double Atan2Extended(long double y, long double x);

namespace detail {
// The same results through the slower evaluation alone, whatever the quadruple result says
// (tests check that path against the reference, since it is rarely taken).
long double SinExtendedSlow(long double radians);
long double CosExtendedSlow(long double radians);
long double Atan2ExtendedSlow(long double y, long double x);
}  // namespace detail

}  // namespace trig
