// Draws the contents of an exchange file as an SVG picture, so that a person can see what
// the host sent or what a tool drew without the host program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TJGdata;

namespace tools {

// The SVG document of every entity stored in `jg` (lines, circles, arcs and ellipse arcs,
// texts, points and point markers, dimensions, filled solids, block insertion points) in the
// host's colours on a white background, with the indicated points marked and numbered; y
// points up and the view fits the drawing with a margin. `title` becomes the document's
// title. Returns the document's lines (without line breaks), owned by the caller. `jg` is not
// changed; it is taken as non-const only because the colour lookup is a non-const member.
std::vector<std::u16string> SvgDrawing(TJGdata& jg, std::u16string_view title);

}  // namespace tools
