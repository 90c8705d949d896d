// Sine, cosine and arc tangent correctly rounded to the format a step works in: the exact
// function of the argument, rounded once, with the same bits on every platform and
// independent of the C library. The project's own code on quadruple-precision arithmetic:
// an evaluation to 113 bits whose proven error bound shows when its rounding is the correct
// one; where it lies too near a rounding boundary to decide, a slower evaluation with twice
// the precision decides. Any finite argument is reduced exactly.
#pragma once

#include "common/ExactFloat.h"

namespace trig {

// Rounded to double.
double Sin(double radians);
double Cos(double radians);

// Rounded to the x87 extended format (64-bit significand).
arith::Extended SinExtended(arith::Extended radians);
arith::Extended CosExtended(arith::Extended radians);
// The angle of (x, y) in [-pi, pi], with the signed-zero rules of atan2 (-pi only for y = -0).
arith::Extended Atan2Extended(arith::Extended y, arith::Extended x);

namespace detail {
// The same results through the slower evaluation alone, whatever the quadruple result says
// (tests check that path against the reference, since it is rarely taken).
arith::Extended SinExtendedSlow(arith::Extended radians);
arith::Extended CosExtendedSlow(arith::Extended radians);
arith::Extended Atan2ExtendedSlow(arith::Extended y, arith::Extended x);
}  // namespace detail

}  // namespace trig
