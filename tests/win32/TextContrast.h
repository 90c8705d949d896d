// Whether the settings dialog's texts can be read in a picture of it: in every place a text is
// drawn, each run of touching pixels that differ from that place's background (its commonest
// colour), a stroke of the text, must reach the contrast WCAG AA asks of normal text,
// 4.5 : 1, at its strongest pixel (the softened pixels at a stroke's edge are paler). Used
// in-process by dialog_window_test and from outside the program by dialog_inspector, which
// reads a screenshot.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/win32/DialogLayout.h"

namespace text_contrast {

inline constexpr double kMinimum = 4.5;

// WCAG relative luminance and contrast ratio of two sRGB colours.
inline double Luminance(COLORREF colour) {
  const auto linear = [](int value) {
    const double s = value / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
         0.0722 * linear(GetBValue(colour));
}
inline double Contrast(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The dialog's client area, one colour per pixel, row by row.
struct Image {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A place where the dialog draws one text, in client coordinates, without the parts other
// controls cover (a label widened to its caption, a neighbour's check box).
struct Area {
  std::string name;
  RECT place;
  std::vector<RECT> covered;
  // A group box's caption strip: the frame's top line crosses it and its sides run on below,
  // so every stroke that reaches the strip's last row is frame (or text joined to it).
  bool frameBelow = false;
};

inline RECT ClientPlace(HWND dialog, HWND child, bool clientOnly) {
  RECT rect{};
  if (clientOnly) {
    GetClientRect(child, &rect);
    MapWindowPoints(child, dialog, reinterpret_cast<POINT*>(&rect), 2);
  } else {
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  }
  return rect;
}

// Every text the dialog shows outside the drop-down lists and buttons: the labels and text
// fields that hold a text, the captions of the check boxes and radio choices (right of their
// box) and the caption strips of the group boxes.
inline std::vector<Area> TextAreas(HWND dialog, int dpi) {
  std::vector<Area> areas;
  const int boxWidth = q820win::ScaleToDpi(15, dpi);
  const int captionStrip = q820win::ScaleToDpi(18, dpi);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t windowClass[32] = L"";
    GetClassNameW(child, windowClass, 32);
    RECT size{};
    GetClientRect(child, &size);
    if (GetWindowTextLengthW(child) == 0 || IsRectEmpty(&size)) continue;  // nothing shown
    char name[64];
    std::snprintf(name, sizeof name, "control %d", GetDlgCtrlID(child));
    const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
    if (lstrcmpiW(windowClass, L"Static") == 0 || lstrcmpiW(windowClass, L"Edit") == 0) {
      areas.push_back({name, ClientPlace(dialog, child, true), {}});
    } else if (lstrcmpiW(windowClass, L"Button") == 0) {
      RECT place = ClientPlace(dialog, child, false);
      const bool groupBox = type == BS_GROUPBOX;
      if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON) {
        place.left += boxWidth;
      } else if (groupBox) {
        place.bottom = place.top + captionStrip;
      } else {
        continue;  // push buttons
      }
      areas.push_back({name, place, {}, groupBox});
    }
  }
  for (Area& area : areas) {
    for (HWND other = GetWindow(dialog, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
      const LONG_PTR type = GetWindowLongPtrW(other, GWL_STYLE) & BS_TYPEMASK;
      wchar_t windowClass[32] = L"";
      GetClassNameW(other, windowClass, 32);
      // A group box frames its choices rather than covering them.
      if (lstrcmpiW(windowClass, L"Button") == 0 && type == BS_GROUPBOX) continue;
      RECT place = ClientPlace(dialog, other, false), overlap{};
      char name[64];
      std::snprintf(name, sizeof name, "control %d", GetDlgCtrlID(other));
      if (area.name != name && IntersectRect(&overlap, &place, &area.place))
        area.covered.push_back(overlap);
    }
  }
  return areas;
}

// What one area shows: its background, how many strokes it holds, and the contrast of the
// weakest stroke.
struct Finding {
  std::string name;
  COLORREF background = 0;
  int runs = 0;
  double weakest = 0;
  bool Readable() const { return runs > 0 && weakest >= kMinimum; }
};

inline Finding Measure(const Image& image, const Area& area) {
  Finding finding{area.name};
  const int left = std::max<int>(area.place.left, 0), top = std::max<int>(area.place.top, 0);
  const int right = std::min<int>(area.place.right, image.width);
  const int bottom = std::min<int>(area.place.bottom, image.height);
  if (left >= right || top >= bottom) return finding;
  const auto isCovered = [&](int x, int y) {
    const POINT p{x, y};
    return std::any_of(area.covered.begin(), area.covered.end(),
                       [&](const RECT& rect) { return PtInRect(&rect, p) != 0; });
  };
  std::map<COLORREF, int> counts;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (!isCovered(x, y)) ++counts[image.At(x, y)];
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) most = count, finding.background = colour;
  // Strokes: pixels off the background, joined when they touch (also at a corner).
  const int width = right - left;
  std::vector<bool> seen(static_cast<std::size_t>(width) * (bottom - top), false);
  const auto index = [&](int x, int y) {
    return static_cast<std::size_t>(y - top) * width + (x - left);
  };
  const auto isText = [&](int x, int y) {
    return image.At(x, y) != finding.background && !isCovered(x, y);
  };
  finding.weakest = 1e9;
  std::vector<POINT> pending;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (seen[index(x, y)] || !isText(x, y)) continue;
      double strongest = 0;
      bool reachesLastRow = false;
      seen[index(x, y)] = true;
      pending.push_back({x, y});
      while (!pending.empty()) {
        const POINT p = pending.back();
        pending.pop_back();
        strongest = std::max(strongest, Contrast(image.At(p.x, p.y), finding.background));
        reachesLastRow = reachesLastRow || p.y == bottom - 1;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = p.x + dx, ny = p.y + dy;
            if (nx < left || nx >= right || ny < top || ny >= bottom) continue;
            if (seen[index(nx, ny)] || !isText(nx, ny)) continue;
            seen[index(nx, ny)] = true;
            pending.push_back({nx, ny});
          }
      }
      if (area.frameBelow && reachesLastRow) continue;
      ++finding.runs;
      finding.weakest = std::min(finding.weakest, strongest);
    }
  }
  if (finding.runs == 0) finding.weakest = 0;
  return finding;
}

inline std::vector<Finding> CheckDialog(HWND dialog, int dpi, const Image& image) {
  std::vector<Finding> findings;
  for (const Area& area : TextAreas(dialog, dpi)) findings.push_back(Measure(image, area));
  return findings;
}

inline std::string Describe(const Finding& finding) {
  char line[160];
  std::snprintf(line, sizeof line, "%s background %02X%02X%02X strokes %d weakest %.2f %s",
                finding.name.c_str(), GetRValue(finding.background), GetGValue(finding.background),
                GetBValue(finding.background), finding.runs, finding.weakest,
                finding.Readable() ? "ok" : "UNREADABLE");
  return line;
}

}  // namespace text_contrast
