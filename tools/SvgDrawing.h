// Draws the contents of an exchange file as an SVG picture, so that a person can see what
// the host sent or what a tool drew without the host program.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

class TJGdata;

namespace tools {

// Reads a tool's output file `path` into `output` (a new object) the way the host applies
// it to the drawing that `input` was read from: the output adds its entities to that
// drawing, so they take the input's layer-group scales and text types, and start from the
// input's current attributes (layer group, layer, colour, line type, width, text type,
// font) until the output sets its own. A missing or unreadable file reads nothing.
void ReadToolOutput(const TJGdata& input, const std::u16string& path, TJGdata& output);

// Writes the SVG document of every entity stored in `drawing` (lines, circles, arcs and
// ellipse arcs, texts, points and point markers, dimensions, filled solids, block insertion
// points) to `out` as UTF-8, in the host's colours on a white background, with the indicated
// points marked and numbered; y points up and the view fits the drawing with a margin.
// `title` becomes the document's title. The document is written while it is produced, never
// held whole: one pass over the entities measures the drawing, a second one draws it.
// Characters that XML does not allow never reach the document. Returns false when writing to
// `out` failed.
bool WriteSvgDrawing(const TJGdata& drawing, std::u16string_view title, std::ostream& out);

// The same picture of `input` with the entities of `output` (read with ReadToolOutput) drawn
// over it as the drawing looks after the host has added them; the view fits both. An output
// entity that equals an input entity (same kind, coordinates and the attributes its kind
// carries) is drawn as the input draws it; only the new or changed ones are drawn in one
// colour of their own, with wider strokes, on top. A legend in the top left corner gives
// both looks and their counts. The indicated points are the input's.
bool WriteSvgDrawingOver(const TJGdata& input, const TJGdata& output, std::u16string_view title,
                         std::ostream& out);

}  // namespace tools
