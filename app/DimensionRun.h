// The construction of the line-length dimension: the measured line (the first line entity),
// the dimension line moved sideways through indicated point 2, the value at indicated
// point 3 with its underline and a leader from the middle of the dimension line, the
// extension lines and the terminal marks, queued as host commands.
#pragma once

#include <cstdint>
#include <string>

#include "app/TerminalMarks.h"
#include "app/ValueText.h"
#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

// Everything the run takes from the dialog; lengths in paper mm.
struct DimensionSettings {
  int32_t textTypeChoice = 0;  // 0 the drawing's current text type, 1 to 10 that text type
  ValueTextSettings value;
  TerminalMarkSettings marks;
  bool dimensionEntity = false;    // dimension line and value as one dimension entity
  double underlineDistance = 0.5;  // between the value and its underline; also its margin
  double extensionGap = 2;         // between the measured end and the extension line
  double extensionOvershoot = 2;   // of the extension line beyond the dimension line
};

// The text type the value is written with.
struct TextTypeChoice {
  int32_t mjs = 1;
  TJwwMojisyu type;  // width, height, spacing, colour
};

// `choice` is the list entry, 0 to 10. Entry 0 is the drawing's current text type: the
// free type's own sizes when that is 0, text type 1 when it lies outside 1 to 10.
TextTypeChoice ChooseTextType(const TJGdata& jg, int32_t choice);

// The value's angle for a measured line at `lineAngle` degrees: parallel to the line and
// reading from left to right, in [0, 90.0000000001] or (270.0000000001, 360); a vertical
// line gives 90 whichever way it was drawn.
double TextAngle(double lineAngle);

// Why the dimension cannot be drawn. Each refusal is shown like the zero-length one, queues
// nothing and leaves the exchange file as the host wrote it; the settings are saved as usual.
enum class DimensionRefusal {
  None,
  NoLine,          // the exchange data holds no line entity
  ZeroGroupScale,  // the measured line's layer group has scale 0: it cannot be converted
  ZeroLength,      // the dimension line's ends coincide (also as the line writer sees them)
  NotFinite,       // a length or coordinate to be written is infinite or not a number
};

// The message shown for a refusal (empty for None), in a box captioned kRefusalCaption.
std::u16string RefusalMessage(DimensionRefusal refusal);
inline constexpr char16_t kRefusalCaption[] = u"確認";

// The measured line brought into the current layer group and the dimension line derived
// from it, in drawing units.
struct DimensionGeometry {
  double scale = 1;         // s: the current layer group's scale factor
  TPointD p1, p2;           // the measured line's start and end
  double lineAngle = 0;     // A: its direction, degrees
  double x2w = 0, y2w = 0;  // its end in the working frame (turned about p1 by -A)
  double qy = 0;            // indicated point 2's offset coordinate in the working frame
  TPointD d1, d2;           // the dimension line's start and end
  double length = 0;        // L: the dimension line's length, unrounded
};

// Measures the first line entity of `jg` against indicated point 2. Returns the refusal
// that stops the run, if any; `geometry` is complete only when it returns None.
DimensionRefusal MeasureDimension(const TJGdata& jg, DimensionGeometry& geometry);

// True when every length and coordinate the dimension would write is finite, so that
// QueueDimension queues it.
bool DimensionIsFinite(const TJGdata& jg, const DimensionSettings& settings,
                       const DimensionGeometry& geometry);

// Queues the whole dimension into `jg`: the current attributes, the extension lines, the
// dimension line and value (or one dimension entity), the leader, the underline, the
// terminal marks, and finally the drawing's current text type again. Returns NotFinite,
// and queues nothing, when a number to be written would be infinite or not a number.
DimensionRefusal QueueDimension(TJGdata& jg, const DimensionSettings& settings,
                                const DimensionGeometry& geometry);
