// Where the pieces of a dimension go as they are computed. A dimension is drawn twice: first
// into a check that every number it would write is finite, then, only if so, into the
// command buffer. A refused dimension therefore queues nothing, and the refusal rests on the
// computed numbers themselves rather than on how they would be spelled.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

class DrawingSink {
 public:
  virtual ~DrawingSink() = default;
  // A line with the attributes in force.
  virtual void Line(TPointD from, TPointD to) = 0;
  // A point marker of host code `code`: the host scales it by `scale` itself.
  virtual void Marker(TPointD at, double scale, double angle, int32_t code) = 0;
  // The text type that the following texts (and dimension entities) are written with.
  virtual void TextType(int32_t mjs, const TJwwMojisyu& type) = 0;
  // A text starting at `at`, along `direction` (its length is ignored by the host).
  virtual void Text(TPointD at, TPointD direction, const std::u16string& text) = 0;
  // A dimension entity: its line from `d1` to `d2`, its value as a text at `at`.
  virtual void DimensionEntity(TPointD d1, TPointD d2, TPointD at, TPointD direction,
                               const std::u16string& text) = 0;
};

// Queues every piece as host commands into `jg`: each line, marker and text preceded by its
// own entity flag "z3" (S_Attr), the value text as text number 2 (the "cs" text).
class CommandSink final : public DrawingSink {
 public:
  explicit CommandSink(TJGdata& jg) : jg_(jg) {}
  void Line(TPointD from, TPointD to) override;
  void Marker(TPointD at, double scale, double angle, int32_t code) override;
  void TextType(int32_t mjs, const TJwwMojisyu& type) override;
  void Text(TPointD at, TPointD direction, const std::u16string& text) override;
  void DimensionEntity(TPointD d1, TPointD d2, TPointD at, TPointD direction,
                       const std::u16string& text) override;

 private:
  TJGdata& jg_;
};

// Writes nothing; remembers whether every number handed over was finite.
class FiniteCheck final : public DrawingSink {
 public:
  bool AllFinite() const { return allFinite_; }
  void Line(TPointD from, TPointD to) override { Check({from.x, from.y, to.x, to.y}); }
  void Marker(TPointD at, double scale, double angle, int32_t) override {
    Check({at.x, at.y, scale, angle});
  }
  void TextType(int32_t, const TJwwMojisyu& type) override { Check({type.W, type.H, type.D}); }
  void Text(TPointD at, TPointD direction, const std::u16string&) override {
    Check({at.x, at.y, direction.x, direction.y});
  }
  void DimensionEntity(TPointD d1, TPointD d2, TPointD at, TPointD direction,
                       const std::u16string&) override {
    Check({d1.x, d1.y, d2.x, d2.y, at.x, at.y, direction.x, direction.y});
  }

 private:
  void Check(std::initializer_list<double> numbers);
  bool allFinite_ = true;
};
