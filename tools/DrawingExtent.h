// The rectangle a drawing covers, for the picture's view box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"
#include "tools/EntityWalk.h"

namespace tools {

// The rectangle a drawing covers.
class Extent {
 public:
  void Include(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  void IncludeCircle(double cx, double cy, double r) {
    Include(cx - r, cy - r);
    Include(cx + r, cy + r);
  }
  // The box a text covers: along its direction as long as the text, across it as high as
  // its characters.
  void IncludeText(const jww::TextPlacement& p) {
    Include(p.x, p.y);
    Include(p.x + p.ux * p.length, p.y + p.uy * p.length);
    Include(p.x - p.uy * p.height, p.y + p.ux * p.height);
    Include(p.x + p.ux * p.length - p.uy * p.height, p.y + p.uy * p.length + p.ux * p.height);
  }

  // Every entity of `jg`: circular entities as their whole circle, the others by their
  // points; markers count as their position, as their size is set in pixels.
  void IncludeEntities(const TJGdata& jg) {
    ForEachEntity(jg, [&](auto kind, const auto& e) { IncludeEntity<decltype(kind)>(jg, e); });
  }

  void IncludeIndicatedPoints(const TJGdata& jg) {
    for (std::size_t k = 1; k < jg.IPoints.size(); ++k) {
      if (jg.IPoints[k].flg) Include(jg.IPoints[k].x, jg.IPoints[k].y);
    }
  }

  // A drawing without extent gets a small empty sheet, a single point or a straight line an
  // area around it.
  void Settle() {
    if (!(minX <= maxX)) {
      minX = minY = 0;
      maxX = maxY = 100;
    }
    const double least = std::max({Width(), Height(), 1.0}) * 0.05;
    if (maxX - minX < least) minX -= least, maxX += least;
    if (maxY - minY < least) minY -= least, maxY += least;
  }

  double Width() const { return std::max(maxX - minX, 1e-9); }
  double Height() const { return std::max(maxY - minY, 1e-9); }

  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

 private:
  // As far as the kind's outline reaches.
  template <class Kind>
  void IncludeEntity(const TJGdata& jg, const typename Kind::Record& e) {
    using jww::Outline;
    if constexpr (Kind::kOutline == Outline::Corners) {
      double x = 0;
      bool haveX = false;  // the operands are the corners' x and y in turn
      jww::ForEachOperand<Kind>(e, [&](double v) {
        if (haveX) Include(x, v);
        x = v;
        haveX = !haveX;
      });
    } else if constexpr (Kind::kOutline == Outline::Round) {
      IncludeCircle(e.cx, e.cy, e.cr);
    } else if constexpr (Kind::kOutline == Outline::Text) {
      IncludeText(jww::PlaceText(jg, e));
    } else if constexpr (Kind::kOutline == Outline::Dimension) {
      IncludeEntity<jww::EntityKind<kJwwLine>>(jg, e.lin);
      IncludeEntity<jww::EntityKind<kJwwText>>(jg, e.txt);
    } else {
      static_assert(Kind::kOutline == Outline::Spot);
      Include(e.px, e.py);
    }
  }
};

}  // namespace tools
