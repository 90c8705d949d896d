// The ellipse an arc record lies on, as the host's arc line gives it.
#pragma once

#include <cmath>

#include "jwwgaibu/JwwGaibu.h"

namespace jww {

// An arc ("ci x y r sa ea he ka") lies on an ellipse centred at (cx, cy): `cr` is its
// semi-axis along the ellipse's own x axis and `cr * he` the one along its y axis (he, the
// flatness, is 1 for a circle; a negative he mirrors the arc in that x axis); the ellipse's x
// axis is turned `ka` degrees counter-clockwise from the drawing's. `sa` and `ea` are angles
// in the ellipse's own frame, before it is flattened and turned, and the arc runs
// counter-clockwise from sa to ea: its point at angle t is the circle's point (cr cos t,
// cr sin t) with y scaled by he, then turned by ka about the centre and moved to (cx, cy).
struct ArcAxes {
  double xSemiAxis;    // cr, along the ellipse's own x axis
  double ySemiAxis;    // |cr * he|, along its y axis
  double tiltDegrees;  // ka: the ellipse's x axis against the drawing's
  bool elliptic;       // |he| is not 1: the two semi-axes differ
};

inline ArcAxes AxesOf(const TJwwEntArc& arc) {
  return {arc.cr, std::fabs(arc.cr * arc.he), arc.ka, std::fabs(arc.he) != 1};
}

}  // namespace jww
