// a * b + c written as plain double arithmetic, compiled in a library of its own with the
// project's flags, so the call cannot be folded at compile time: a build that contracts it
// into a fused multiply-add gives another result (tests/common/contraction_test.cpp).
#pragma once

double ProductThenSum(double a, double b, double c);
