// The terminal marks at the two ends of the dimension line: a line arrow drawn as two
// strokes, or a point marker handed to the host as one marker command. When the two marks
// together reach farther than the dimension line is long, both stand outside its ends and
// the line is prolonged outward at each end.
#pragma once

#include <cstdint>

#include "app/DrawingSink.h"
#include "common/MyFunc.h"

// Mark kinds: the item index of the start and end lists. Kinds 1 to 11 are point markers
// whose kind is also the host's marker code.
inline constexpr int32_t kLineArrow = 0;
inline constexpr int32_t kLastMarkKind = 11;

// The mark settings, in paper units; the defaults are those of a fresh dialog.
struct TerminalMarkSettings {
  int32_t startKind = kLineArrow;  // 0 to 11
  int32_t endKind = kLineArrow;    // 0 to 11
  double markerScale = 1;          // point markers only: size factor, > 0
  double arrowLength = 3;          // line arrow: stroke length, paper mm
  double arrowAngle = 15;          // line arrow: stroke angle against the line, degrees
  double reverseExtension = 2;     // outward prolongation when flipped, paper mm
};

// How far a mark of `kind` reaches along the dimension line, in paper mm; the flip test
// adds the two ends' extents. A line arrow reaches cos(angle) * length (negative for an
// angle above 90); a point marker's extent is already multiplied by the marker scale.
double MarkExtent(int32_t kind, const TerminalMarkSettings& settings);

// True when the marks must stand outside the ends: their extents, scaled by `scale`
// (drawing units per paper mm), together exceed the line's length. Equality does not flip.
bool MarksFlipped(TPointD d1, TPointD d2, const TerminalMarkSettings& settings, double scale);

// Draws the marks of the dimension line from `d1` to `d2` (drawing units) into `sink`: the
// whole start end (prolongation if any, then strokes or marker), then the end end. `scale`
// is the current layer group's scale factor.
void DrawTerminalMarks(DrawingSink& sink, TPointD d1, TPointD d2,
                       const TerminalMarkSettings& settings, double scale);
