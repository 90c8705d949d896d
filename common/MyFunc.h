// The tool's helper functions, by topic: text <-> number conversion and the colour value
// (common/NumberText.h), zero-based text access, character classes, full-width conversion and
// the thin file and keyboard wrappers (common/TextHelpers.h), rounding and plane geometry
// (common/Geometry.h). Including this header gives all of them; code that needs one topic
// may include its header alone. No state; the formatting functions read the locale's
// separators.
#pragma once

#include "common/Geometry.h"
#include "common/NumberText.h"
#include "common/TextHelpers.h"
