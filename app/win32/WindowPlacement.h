// Where the dialog opens for a saved position: the rules on plain rectangles (screen pixels),
// apart from the window so that they can be tested as a table.
#pragma once

#include <algorithm>
#include <vector>

#include "app/win32/DialogLayout.h"

namespace q820win {

// The part of the title bar that must lie on one work area for the user to see the window
// and drag it: this wide (or the whole bar when it is narrower) and half the bar's height.
inline constexpr int kTitleBarGripWidth = 48;  // layout pixels, scaled to the dpi

// True when at least `gripWidth` pixels of `titleBar`'s width and half its height lie on one
// of `workAreas`. A saved position on a monitor left of or above the primary one has negative
// coordinates and is visible all the same.
inline bool TitleBarShows(Rect titleBar, const std::vector<Rect>& workAreas, int gripWidth) {
  const int wantWidth = std::min(gripWidth, titleBar.width);
  const int wantHeight = (titleBar.height + 1) / 2;
  for (const Rect& area : workAreas) {
    const int width = std::min(titleBar.left + titleBar.width, area.left + area.width) -
                      std::max(titleBar.left, area.left);
    const int height = std::min(titleBar.top + titleBar.height, area.top + area.height) -
                       std::max(titleBar.top, area.top);
    if (width >= wantWidth && height >= wantHeight) return true;
  }
  return false;
}

// `window` moved the shortest way into `workArea`; a window larger than the work area keeps
// its top left corner (and so its title bar) on it.
inline Rect MovedInside(Rect window, Rect workArea) {
  const int left =
      std::max(workArea.left, std::min(window.left, workArea.left + workArea.width - window.width));
  const int top =
      std::max(workArea.top, std::min(window.top, workArea.top + workArea.height - window.height));
  return {left, top, window.width, window.height};
}

// The place for `window` at its saved position. When it fits on `nearestWorkArea` (the work
// area of the monitor nearest to it) it is moved the shortest way so that all of it lies
// there, and OK and Cancel can be reached; a place already inside is kept exactly. A window
// larger than that work area keeps its place while `titleBarHeight` of its top shows on one
// of `workAreas` (see TitleBarShows), else it goes onto the nearest work area.
inline Rect PlacedWindow(Rect window, int titleBarHeight, const std::vector<Rect>& workAreas,
                         Rect nearestWorkArea, int gripWidth) {
  const bool fits =
      window.width <= nearestWorkArea.width && window.height <= nearestWorkArea.height;
  const Rect titleBar{window.left, window.top, window.width, titleBarHeight};
  if (fits || !TitleBarShows(titleBar, workAreas, gripWidth))
    return MovedInside(window, nearestWorkArea);
  return window;
}

}  // namespace q820win
