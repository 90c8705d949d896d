// Where the dialog opens for a saved position, and at which scale: the rules on plain
// rectangles (screen pixels), apart from the window so that they can be tested as a table.
#pragma once

#include <algorithm>

#include "app/win32/DialogLayout.h"

namespace q820win {

// The dpi to lay the dialog out at on a monitor of `monitorDpi` whose work area is
// `workArea`: the monitor's own when the whole window fits there (its client area at that dpi
// plus `frameWidth` and `frameHeight`, what the frame and title bar add), else the largest
// below it at which it fits, so that OK and Cancel are on the screen; never below the table's
// own 96 dpi, where the text would be smaller than the system's.
inline int FittingDpi(int monitorDpi, int frameWidth, int frameHeight, Rect workArea) {
  int dpi = monitorDpi;
  while (dpi > kLayoutDpi && (ScaleToDpi(kClientWidth, dpi) + frameWidth > workArea.width ||
                              ScaleToDpi(kClientHeight, dpi) + frameHeight > workArea.height))
    --dpi;
  return dpi;
}

// `window` moved the shortest way into `workArea`, across and down each on its own: a place
// already inside is kept exactly. Along a direction in which it is larger than the work area
// its top or left edge is on it (and so its title bar).
inline Rect MovedInside(Rect window, Rect workArea) {
  const int left =
      std::max(workArea.left, std::min(window.left, workArea.left + workArea.width - window.width));
  const int top =
      std::max(workArea.top, std::min(window.top, workArea.top + workArea.height - window.height));
  return {left, top, window.width, window.height};
}

}  // namespace q820win
