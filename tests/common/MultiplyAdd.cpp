/*
 * Multiplies, then adds, rounding after each step unless the compiler contracts them.
 */
#include "MultiplyAdd.h"

double ProductThenSum(double a, double b, double c) { return a * b + c; }
