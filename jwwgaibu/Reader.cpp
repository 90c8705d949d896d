// Reading the exchange file: lines from the file (platform), tokens from a line (Tokenizer),
// and the line rules below, which turn tokens into header values, attribute state and
// stored entities.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/StoreEntity.h"
#include "jwwgaibu/EntityRules.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/Tokenizer.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

// One reading of a file. The records of entities not stored are reused from entity to entity:
// every rule sets every field of the record it makes, so nothing of an earlier entity is left,
// and their texts keep their buffers, so that handing on a text allocates nothing.
struct TJGdata::Reading {
  Reading(const jww::KeepOptions& keepOptions, const jww::EntitySink& entitySink)
      : keep(keepOptions), sink(entitySink) {}

  jww::LineTokenizer tokens;
  const jww::KeepOptions& keep;
  const jww::EntitySink& sink;  // may be empty
  std::tuple<TJwwEntLine, TJwwEntCircle, TJwwEntArc, TJwwEntText, TJwwEntPnt, TJwwEntMark,
             TJwwEntDim, TJwwEntBlk, TJwwEntSld2, TJwwEntSld3, TJwwEntSld4, TJwwEntSldC,
             TJwwEntSldD>
      passing;
  jww::ReadEntity entity{};  // what the line being read stored or passed on; record null if none
};

// The rules are tried in table order; the first whose word and token count both apply takes
// the line. Two rules stand outside the table: a token 0 containing "file=" is taken before
// any other, and a line that no rule took is a line entity when it has exactly four tokens.
// Lines that nothing takes are ignored.
struct TJGdata::ExchangeLineRules {
  using Tokens = jww::LineTokenizer;

  enum class Match { Exact, Prefix };  // token 0 equals the word, or starts with it
  // What a rule does to the polyline group and the one-shot values once it has been applied.
  enum class After {
    Nothing,
    ClosePolyline,  // w_CrvFl := false
    EndEntity,      // w_Attr, w_IPNo := 0; w_CrvFl, w_DimFl := false
  };
  using Apply = void (*)(TJGdata& jg, const Tokens& t, int32_t arg);

  struct Rule {
    std::u16string_view word;
    Match match;
    int32_t minCount;  // token count n, token 0 included
    int32_t maxCount;
    Apply apply;
    int32_t arg;  // a value the rule's function needs (a field, bit or command code)
    After after;
  };

  static constexpr int32_t kAny = INT_MAX;

  // ---- The reading report ----

  // Notes what the forgiving rules passed over on the line being read (ReadReport).
  static void Forgive(TJGdata& jg, jww::Forgiven what, int32_t token = -1) {
    jww::ReadingReport& report = jg.readReport_;
    ++report.forgivenCount;
    if (report.forgiven.size() < jww::ReadingReport::kMostListed) {
      report.forgiven.push_back({report.lines, what, token});
    }
  }

  // Whether `text` is a zero written out (blanks, a sign, zeros with an optional point, an
  // optional exponent), so that a 0 read from any other text was forgiven. Only a value of 0
  // is tested, which keeps the test off the reader's way.
  static bool IsWrittenZero(std::u16string_view text, bool integer) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (integer && i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
      ++i;
    } else if (integer && text.substr(i, 2) == u"0x") {
      i += 2;
    }
    bool zero = false;
    for (; i < text.size() && (text[i] == u'0' || (!integer && text[i] == u'.')); ++i) {
      zero = zero || text[i] == u'0';
    }
    if (!integer && zero && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
      ++i;
      if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
      const std::size_t digits = i;
      while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
      if (i == digits) return false;
    }
    return zero && i == text.size();
  }

  // ---- Token values ----

  // Token i's value; a 0 read from a text that is no written zero is noted as forgiven. Most
  // tokens of a drawing are numbers: reading one is inlined, and the note kept out of line.
  [[gnu::always_inline]] static double Num(TJGdata& jg, const Tokens& t, int32_t i) {
    const double v = StrToFloatZ(t.Token(i));
    if (v == 0) NoteZero(jg, t.Token(i), i, false);
    return v;
  }
  static int32_t Int(TJGdata& jg, const Tokens& t, int32_t i) {
    const int32_t v = StrToIntZ(t.Token(i));
    if (v == 0) NoteZero(jg, t.Token(i), i, true);
    return v;
  }
  // Notes a 0 read from `text`, part of token `token`, unless the text is a written zero.
  [[gnu::noinline]] static void NoteZero(TJGdata& jg, std::u16string_view text, int32_t token,
                                         bool integer) {
    if (!IsWrittenZero(text, integer)) Forgive(jg, jww::Forgiven::NumberReadAsZero, token);
  }

  // The integer of the rest of token 0 after a command word of `wordLength` characters.
  static int32_t IntAfterWord(TJGdata& jg, const Tokens& t, std::size_t wordLength) {
    const std::u16string_view text = t.Token(0).substr(wordLength);
    const int32_t v = StrToIntZ(text);
    if (v == 0) NoteZero(jg, text, 0, true);
    return v;
  }

  // Layer group and layer numbers are one hexadecimal digit after the word: the integer of "$"
  // followed by that character, 0 when it is missing or no hexadecimal digit.
  static int32_t HexDigitAfterWord(TJGdata& jg, const Tokens& t) {
    const std::u16string_view token = t.Token(0);
    const char16_t text[] = {u'$', token.size() > 2 ? token[2] : u'?'};
    const int32_t v = StrToIntZ(std::u16string_view(text, 2));
    if (v == 0 && text[1] != u'0') Forgive(jg, jww::Forgiven::NumberReadAsZero, 0);
    return v >= 0 && v <= 15 ? v : 0;
  }

  // Group and layer names and statuses are kept for groups and layers 0-15 only; the index
  // test keeps a state set outside that range (by a caller of the library) from writing
  // outside the tables.
  template <class T, class V>
  static void StoreAt(std::vector<T>& table, int64_t index, V&& value) {
    if (index >= 0 && index < static_cast<int64_t>(table.size())) {
      table[static_cast<std::size_t>(index)] = std::forward<V>(value);
    }
  }
  static int64_t LayerIndex(int32_t group, int32_t layer) {
    if (group < 0 || group > 15 || layer < 0 || layer > 15) return -1;
    return int64_t{group} * 16 + layer;
  }

  // ---- Header rules ----

  static void ReadZumenFile(TJGdata& jg, const Tokens& t) { jg.ZumenFile = t.Token(0).substr(5); }

  static void ReadJikukaku(TJGdata& jg, const Tokens& t, int32_t) { jg.Jikukaku = Num(jg, t, 1); }

  static void ReadScales(TJGdata& jg, const Tokens& t, int32_t) {
    for (int32_t g = 0; g < 16; ++g) jg.LGrpScale[g] = Num(jg, t, g + 1);
  }

  static void ReadPaperSize(TJGdata& jg, const Tokens& t, int32_t) {
    jg.ZumenXsize = Num(jg, t, 1);
    jg.ZumenYsize = Num(jg, t, 2);
  }

  enum TextTypeField { kTypeWidth, kTypeHeight, kTypeSpacing, kTypeColour };
  static void ReadTextTypes(TJGdata& jg, const Tokens& t, int32_t field) {
    for (int32_t k = 1; k <= 10; ++k) {
      TJwwMojisyu& type = jg.Mojisyu[k];
      switch (field) {
        case kTypeWidth: type.W = Num(jg, t, k); break;
        case kTypeHeight: type.H = Num(jg, t, k); break;
        case kTypeSpacing: type.D = Num(jg, t, k); break;
        default: type.C = Int(jg, t, k); break;
      }
    }
  }

  static void ReadZusun(TJGdata& jg, const Tokens&, int32_t) { jg.Zusun = true; }

  static void ReadArea(TJGdata& jg, const Tokens& t, int32_t) {
    jg.AreaX1 = Num(jg, t, 1);
    jg.AreaY1 = Num(jg, t, 2);
    jg.AreaX2 = Num(jg, t, 3);
    jg.AreaY2 = Num(jg, t, 4);
  }

  // RGB has entries 1-356; values after the 356th are ignored.
  static void ReadRGB(TJGdata& jg, const Tokens& t, int32_t) {
    const int32_t last = std::min(t.Count() - 1, 356);
    for (int32_t k = 1; k <= last; ++k) jg.RGB[k] = Int(jg, t, k);
  }

  // Token 0 after the three-letter word, then each further token after one blank.
  static std::u16string NameAfterWord(const Tokens& t) {
    std::u16string name(t.Token(0).substr(3));
    for (int32_t i = 1; i < t.Count(); ++i) {
      name += u' ';
      name += t.Token(i);
    }
    return name;
  }

  static void ReadGroupName(TJGdata& jg, const Tokens& t, int32_t) {
    StoreAt(jg.LGrpName, jg.w_LGrp, NameAfterWord(t));
  }

  static void ReadLayerName(TJGdata& jg, const Tokens& t, int32_t) {
    StoreAt(jg.LayName, LayerIndex(jg.w_LGrp, jg.w_Lay), NameAfterWord(t));
  }

  // ---- Attribute rules: the first line of each kind also sets the host's current value ----

  // Sets the working value, and the host's current value too while `first` says no line of
  // the kind has been read yet.
  static void SetAttribute(bool& first, int32_t& current, int32_t& working, int32_t value) {
    if (first) {
      current = value;
      first = false;
    }
    working = value;
  }

  static void ReadGroup(TJGdata& jg, const Tokens& t, int32_t) {
    const int32_t g = HexDigitAfterWord(jg, t);
    SetAttribute(jg.w_FlgLGrp, jg.CurLGrp, jg.w_LGrp, g);
    if (t.Count() >= 2) StoreAt(jg.LGrpStat, g, Int(jg, t, 1));
  }

  static void ReadLayer(TJGdata& jg, const Tokens& t, int32_t) {
    const int32_t l = HexDigitAfterWord(jg, t);
    SetAttribute(jg.w_FlgLay, jg.CurLay, jg.w_Lay, l);
    if (t.Count() >= 2) StoreAt(jg.LayStat, LayerIndex(jg.w_LGrp, l), Int(jg, t, 1));
  }

  static void ReadColour(TJGdata& jg, const Tokens& t, int32_t) {
    const int32_t v = IntAfterWord(jg, t, 2);
    SetAttribute(jg.w_FlgCol, jg.CurCol, jg.w_Col, v);
    // Colour 10 is the solid colour; its operand is the 24-bit colour value.
    if (v == 10 && t.Count() >= 2) jg.w_SlCol = Int(jg, t, 1);
  }

  static void ReadLineType(TJGdata& jg, const Tokens& t, int32_t) {
    SetAttribute(jg.w_FlgLtp, jg.CurLtp, jg.w_Ltp, IntAfterWord(jg, t, 2));
  }

  static void ReadWidth(TJGdata& jg, const Tokens& t, int32_t) {
    SetAttribute(jg.w_FlgWid, jg.CurWid, jg.w_Wid, IntAfterWord(jg, t, 2));
    jg.WidF = true;
  }

  static void ReadFont(TJGdata& jg, const Tokens& t, int32_t) {
    const std::u16string_view font = t.Token(0).substr(3);
    if (jg.CurFont.empty()) jg.CurFont = font;
    jg.w_Font = font;
  }

  // Text type 0 is the free type; its width, height, spacing and colour follow as operands.
  static void ReadTextType(TJGdata& jg, const Tokens& t, int32_t) {
    const int32_t v = IntAfterWord(jg, t, 2);
    const bool freeSizes = v == 0 && t.Count() >= 5;
    if (jg.w_FlgMjs) {
      jg.CurMjs = v;
      if (freeSizes) {
        jg.CurMjsW = Num(jg, t, 1);
        jg.CurMjsH = Num(jg, t, 2);
        jg.CurMjsD = Num(jg, t, 3);
        jg.CurMjsC = Int(jg, t, 4);
      }
      jg.w_FlgMjs = false;
    }
    jg.w_Mjs = v;
    if (freeSizes) {
      jg.w_MjsW = Num(jg, t, 1);
      jg.w_MjsH = Num(jg, t, 2);
      jg.w_MjsD = Num(jg, t, 3);
      jg.w_MjsC = Int(jg, t, 4);
    }
  }

  static void ReadTextSetting(TJGdata& jg, const Tokens& t, int32_t) {
    jg.w_Mbs = jww::TextSettingInRange(StrToIntZ(t.Token(0).substr(2, 1)));
  }

  static void ReadAttrBit(TJGdata& jg, const Tokens&, int32_t bit) { jg.w_Attr |= bit; }

  static void ReadPointColour(TJGdata& jg, const Tokens& t, int32_t) {
    jg.w_PtCol = IntAfterWord(jg, t, 2);
  }

  static void OpenPolyline(TJGdata& jg, const Tokens&, int32_t) {
    jg.w_CrvNo = jww::WrapAdd(jg.w_CrvNo, 1);
    jg.w_CrvFl = true;
    jg.w_DimFl = false;
  }

  static void AnnounceDimension(TJGdata& jg, const Tokens&, int32_t) {
    jg.w_DimFl = true;
    jg.w_CrvFl = false;
  }

  static void EndGroup(TJGdata& jg, const Tokens&, int32_t) {
    jg.w_CrvFl = false;
    jg.w_DimFl = false;
  }

  // "hp" + number, optionally followed by a mark of how the point was indicated ("-", "ln",
  // "ci", "ch"; the last of these found wins), then x and y.
  static void ReadIndicatedPoint(TJGdata& jg, const Tokens& t, int32_t) {
    static constexpr std::u16string_view kMarks[] = {u"-", u"ln", u"ci", u"ch"};
    const std::u16string_view token = t.Token(0);
    std::u16string_view number = token.substr(2);
    int32_t sta = 0;
    for (int32_t m = 0; m < 4; ++m) {
      const std::size_t at = token.find(kMarks[m]);
      if (at == std::u16string_view::npos) continue;
      number = token.substr(2, at - 2);  // the token starts with "hp", so at >= 2
      sta = m + 1;
    }
    const int32_t k = StrToIntZ(number);
    if (k < 1 || k > 99 || static_cast<std::size_t>(k) >= jg.IPoints.size()) {
      return Forgive(jg, jww::Forgiven::IgnoredLine);
    }
    jg.IPoints[static_cast<std::size_t>(k)] = TJwwIndPoint{true, Num(jg, t, 1), Num(jg, t, 2), sta};
    jg.IPointN = jww::WrapAdd(jg.IPointN, 1);
  }

  // "hhp" + the number of the indicated point the next entity belongs to, possibly followed
  // by "ln", "ci" or "ch".
  static void ReadAnnouncedPoint(TJGdata& jg, const Tokens& t, int32_t) {
    static constexpr std::u16string_view kMarks[] = {u"ln", u"ci", u"ch"};
    const std::u16string_view token = t.Token(0);
    std::u16string_view number = token.substr(3);
    for (const std::u16string_view mark : kMarks) {
      const std::size_t at = token.find(mark, 3);
      if (at != std::u16string_view::npos) number = token.substr(3, at - 3);
    }
    jg.w_IPNo = StrToIntZ(number);
  }

  // ---- Entity rules ----

  // The record of a new entity of kind `Code`, its attributes from the state in force: stored
  // (StoreEntity) while the options keep the kind's entities so far, else one of the reading's
  // own records. Either way it is the entity the line read, for the sink.
  template <TJwwKind Code>
  static typename jww::EntityKind<Code>::Record& NewEntity(TJGdata& jg) {
    using Record = typename jww::EntityKind<Code>::Record;
    Reading& reading = *jg.reading_;
    int64_t& before = jg.readReport_.entities[Code];
    Record* record = nullptr;
    if (reading.keep.Keeps(Code, before)) {
      record = &jg.StoreEntity<Code>();
    } else {
      record = &std::get<Record>(reading.passing);
      jg.SetNewRecordAttributes<Code>(*record);
    }
    ++before;
    reading.entity = jww::ReadEntity{Code, record};
    return *record;
  }

  // An entity whose operands follow the word one token each, in the kind's operand order:
  // numbers, integers and a closing name.
  template <TJwwKind Code>
  static void StoreOperands(TJGdata& jg, const Tokens& t, int32_t) {
    auto& e = NewEntity<Code>(jg);
    int32_t i = 1;
    jww::ForEachOperand<jww::EntityKind<Code>>(e, [&](auto& field) {
      using Field = std::remove_reference_t<decltype(field)>;
      if constexpr (std::is_same_v<Field, double>) {
        field = Num(jg, t, i);
      } else if constexpr (std::is_same_v<Field, int32_t>) {
        field = Int(jg, t, i);
      } else {
        field = t.Token(i);
      }
      ++i;
    });
  }

  // A "cs" text while a dimension is pending is the dimension's value; it stores the
  // dimension with the line read since "msg" (EntSunLine).
  static void StoreText(TJGdata& jg, const Tokens& t, int32_t no) {
    if (no == jww::kDimensionTextNo && jg.w_DimFl) {
      TJwwEntDim& d = NewEntity<kJwwDim>(jg);
      d.lin = jg.EntSunLine;
      d.lin.CrvNo = 0;
      jg.SetEntAttr(d.txt.att);
      jg.SetTextFields(d.txt, no, Num(jg, t, 1), Num(jg, t, 2), Num(jg, t, 3), Num(jg, t, 4),
                       t.Token(5));
      return;
    }
    TJwwEntText& e = NewEntity<kJwwText>(jg);
    jg.SetTextFields(e, no, Num(jg, t, 1), Num(jg, t, 2), Num(jg, t, 3), Num(jg, t, 4), t.Token(5));
  }

  // Solid corners as the host writes them: t1 t2 is the first point, t3 t4 the second, ...
  struct Point {
    double x, y;
  };
  static Point Corner(TJGdata& jg, const Tokens& t, int32_t k) {
    return {Num(jg, t, 2 * k - 1), Num(jg, t, 2 * k)};
  }

  // The host's solids carry corners that may coincide; two count as one when both coordinates
  // differ by at most 1e-12, the host's own test. That is finer than the writers' 1e-10 on
  // purpose: reading keeps every solid the host drew as the host drew it, while the writers'
  // tolerance only decides what a tool may send back (ReduceSolid4).
  static bool SameCorner(Point p, Point q) {
    return std::fabs(p.x - q.x) <= 1e-12 && std::fabs(p.y - q.y) <= 1e-12;
  }

  static void StoreSolid2(TJGdata& jg, Point p1, Point p2) {
    TJwwEntSld2& e = NewEntity<kJwwSolid2>(jg);
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
  }

  static void StoreSolid3(TJGdata& jg, Point p1, Point p2, Point p3) {
    TJwwEntSld3& e = NewEntity<kJwwSolid3>(jg);
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y, e.x3 = p3.x, e.y3 = p3.y;
  }

  static void StoreSolid4(TJGdata& jg, Point p1, Point p2, Point p3, Point p4) {
    TJwwEntSld4& e = NewEntity<kJwwSolid4>(jg);
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
    e.x3 = p3.x, e.y3 = p3.y, e.x4 = p4.x, e.y4 = p4.y;
  }

  static void ReadSolidOf2(TJGdata& jg, const Tokens& t, int32_t) {
    StoreSolid2(jg, Corner(jg, t, 1), Corner(jg, t, 2));
  }

  static void ReadSolidOf3(TJGdata& jg, const Tokens& t, int32_t) {
    const Point p1 = Corner(jg, t, 1), p2 = Corner(jg, t, 2), p3 = Corner(jg, t, 3);
    if (SameCorner(p1, p2)) return StoreSolid2(jg, p1, p3);
    if (SameCorner(p2, p3)) return StoreSolid2(jg, p1, p2);
    StoreSolid3(jg, p1, p2, p3);
  }

  static void ReadSolidOf4(TJGdata& jg, const Tokens& t, int32_t) {
    const Point p1 = Corner(jg, t, 1), p2 = Corner(jg, t, 2), p3 = Corner(jg, t, 3),
                p4 = Corner(jg, t, 4);
    if (SameCorner(p1, p2) && SameCorner(p1, p3)) return StoreSolid2(jg, p1, p4);
    if (SameCorner(p2, p3) && SameCorner(p2, p4)) return StoreSolid2(jg, p1, p2);
    if (SameCorner(p1, p2) && SameCorner(p3, p4)) return StoreSolid2(jg, p1, p3);
    if (SameCorner(p4, p1) || SameCorner(p4, p2) || SameCorner(p4, p3)) {
      return StoreSolid3(jg, p1, p2, p3);
    }
    if (SameCorner(p3, p1) || SameCorner(p3, p2)) return StoreSolid3(jg, p1, p2, p4);
    if (SameCorner(p2, p1)) return StoreSolid3(jg, p1, p3, p4);
    StoreSolid4(jg, p1, p2, p3, p4);
  }

  // Four numbers: a line entity, or the line of a pending dimension. An open polyline group
  // stays open, so the lines after "pl" share its number.
  static void ReadFourNumbers(TJGdata& jg, const Tokens& t) {
    TJwwEntLine* line = &jg.EntSunLine;
    if (jg.w_DimFl) {
      jg.SetEntAttr(line->att);
      line->CrvNo = 0;
    } else {
      line = &NewEntity<kJwwLine>(jg);
      line->CrvNo = jg.w_CrvFl ? jg.w_CrvNo : 0;
    }
    line->x1 = Num(jg, t, 0);
    line->y1 = Num(jg, t, 1);
    line->x2 = Num(jg, t, 2);
    line->y2 = Num(jg, t, 3);
    jg.w_Attr = 0;
    jg.w_IPNo = 0;
  }

  // ---- The table ----

  struct Count {
    int32_t min, max;
  };
  static constexpr Count Any() { return {1, kAny}; }
  static constexpr Count AtLeast(int32_t n) { return {n, kAny}; }
  static constexpr Count Exactly(int32_t n) { return {n, n}; }

  static constexpr Match E = Match::Exact;
  static constexpr Match P = Match::Prefix;
  static constexpr After Close = After::ClosePolyline;
  static constexpr After Entity = After::EndEntity;

  // An entity kind's command word, and the token count its row gives.
  template <TJwwKind Code>
  static constexpr std::u16string_view Word() {
    return jww::EntityKind<Code>::kWord;
  }
  template <TJwwKind Code>
  static constexpr Count TokensOf() {
    using Kind = jww::EntityKind<Code>;
    return Kind::kTokenRule == jww::TokenRule::Exactly ? Exactly(jww::kTokenCount<Kind>)
                                                       : AtLeast(jww::kTokenCount<Kind>);
  }

  static constexpr Rule Row(std::u16string_view word, Match match, Count count, Apply apply,
                            After after = After::Nothing, int32_t arg = 0) {
    return Rule{word, match, count.min, count.max, apply, arg, after};
  }

  // The rule of an entity line: the kind's word (or `word`, for a text's number) and token
  // count; storing the entity ends what the attributes and announcements before it began.
  template <TJwwKind Code>
  static constexpr Rule EntityRow(Apply apply, std::u16string_view word = Word<Code>(),
                                  int32_t arg = 0) {
    return Row(word, E, TokensOf<Code>(), apply, Entity, arg);
  }

  // The word rules, in the order they are tried (defined below the struct).
  static const Rule kRules[];
  static const int32_t kRuleCount;

  // Every word starts with an ASCII character, and rules of different first characters never
  // take the same line, so trying only the rules of token 0's first character keeps the table
  // order where it matters. Most lines of a drawing are four numbers, which no rule takes:
  // this index sends them to the four-number rule without comparing any word.
  struct FirstCharIndex {
    std::vector<int32_t> rules[128];  // rule positions, in table order
    FirstCharIndex() {
      for (int32_t r = 0; r < kRuleCount; ++r) rules[kRules[r].word[0]].push_back(r);
    }
  };

  static bool Takes(const Rule& rule, std::u16string_view token0, int32_t n) {
    if (n < rule.minCount || n > rule.maxCount) return false;
    return rule.match == Match::Exact ? token0 == rule.word : token0.starts_with(rule.word);
  }

  static void Interpret(TJGdata& jg, const Tokens& t) {
    const std::u16string_view token0 = t.Token(0);
    const int32_t n = t.Count();
    if (token0.empty()) return;  // an empty line, or blanks only
    // An "=" in token 0 ends splitting (or comes after a quote that did), so a token 0 that
    // contains "file=" is always the line's only token; other lines need no search.
    if (n == 1 && token0.find(u"file=") != std::u16string_view::npos) return ReadZumenFile(jg, t);

    static const FirstCharIndex index;
    if (token0[0] < 128) {
      for (const int32_t r : index.rules[token0[0]]) {
        const Rule& rule = kRules[r];
        if (!Takes(rule, token0, n)) continue;
        rule.apply(jg, t, rule.arg);
        FinishRule(jg, rule.after);
        return;
      }
    }
    if (n == jww::kTokenCount<jww::EntityKind<kJwwLine>>) return ReadFourNumbers(jg, t);
    // "h#" starts a comment (the host writes one first, S_Comment writes them): nothing forgiven.
    if (!token0.starts_with(u"h#")) Forgive(jg, jww::Forgiven::IgnoredLine);
  }

  static void FinishRule(TJGdata& jg, After after) {
    switch (after) {
      case After::Nothing: break;
      case After::ClosePolyline: jg.w_CrvFl = false; break;
      case After::EndEntity:
        jg.w_Attr = 0;
        jg.w_IPNo = 0;
        jg.w_CrvFl = false;
        jg.w_DimFl = false;
        break;
    }
  }
};

// The word rules, in the order they are tried. Words are case-sensitive; "BL" is the only
// upper-case one. A longer word comes before a shorter one it starts with ("lgn" before "lg",
// "cn$" before "cn").
const TJGdata::ExchangeLineRules::Rule TJGdata::ExchangeLineRules::kRules[] = {
    Row(u"hk", E, AtLeast(2), ReadJikukaku),
    Row(u"hs", E, AtLeast(17), ReadScales),
    Row(u"hzs", E, AtLeast(3), ReadPaperSize),
    Row(u"hcw", E, AtLeast(11), ReadTextTypes, After::Nothing, kTypeWidth),
    Row(u"hch", E, AtLeast(11), ReadTextTypes, After::Nothing, kTypeHeight),
    Row(u"hcd", E, AtLeast(11), ReadTextTypes, After::Nothing, kTypeSpacing),
    Row(u"hcc", E, AtLeast(11), ReadTextTypes, After::Nothing, kTypeColour),
    Row(u"bz", E, Any(), ReadZusun),
    Row(u"hn", E, AtLeast(5), ReadArea),
    Row(u"hrgb", E, AtLeast(9), ReadRGB),
    Row(u"lgn", P, Any(), ReadGroupName),
    Row(u"lyn", P, Any(), ReadLayerName),
    Row(u"lg", P, Any(), ReadGroup, Close),
    Row(u"ly", P, Any(), ReadLayer, Close),
    Row(u"lc", P, Any(), ReadColour, Close),
    Row(u"lt", P, Any(), ReadLineType, Close),
    Row(u"lw", P, Any(), ReadWidth, Close),
    Row(u"cn$", P, Any(), ReadFont, Close),
    Row(u"cn", P, Any(), ReadTextType, Close),
    Row(u"cc", P, Any(), ReadTextSetting, Close),
    Row(u"z1", E, Any(), ReadAttrBit, After::Nothing, 1),
    Row(u"z2", E, Any(), ReadAttrBit, After::Nothing, 2),
    Row(u"z3", E, Any(), ReadAttrBit, After::Nothing, 4),
    Row(u"z4", E, Any(), ReadAttrBit, After::Nothing, 8),
    Row(u"z5", E, Any(), ReadAttrBit, After::Nothing, 16),
    Row(u"pn", P, Any(), ReadPointColour, Close),
    Row(u"pl", E, Any(), OpenPolyline),
    Row(Word<kJwwDim>(), E, TokensOf<kJwwDim>(), AnnounceDimension),
    Row(u"#", E, Any(), EndGroup),
    Row(u"hp", P, AtLeast(3), ReadIndicatedPoint),
    Row(u"hhp", P, Any(), ReadAnnouncedPoint),
    EntityRow<kJwwCircle>(StoreOperands<kJwwCircle>),
    EntityRow<kJwwArc>(StoreOperands<kJwwArc>),
    // A text's number is its word; four numbers and the text follow.
    EntityRow<kJwwText>(StoreText, jww::kTextWords[0], 0),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[1], 1),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[2], 2),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[3], 3),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[4], 4),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[5], 5),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[6], 6),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[7], 7),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[8], 8),
    EntityRow<kJwwText>(StoreText, jww::kTextWords[9], 9),
    EntityRow<kJwwPoint>(StoreOperands<kJwwPoint>),
    EntityRow<kJwwMark>(StoreOperands<kJwwMark>),
    EntityRow<kJwwBlock>(StoreOperands<kJwwBlock>),
    // Two, three or four corners; corners that coincide make a solid of fewer.
    EntityRow<kJwwSolid2>(ReadSolidOf2),
    EntityRow<kJwwSolid3>(ReadSolidOf3),
    EntityRow<kJwwSolid4>(ReadSolidOf4),
    EntityRow<kJwwSolidC>(StoreOperands<kJwwSolidC>),
    EntityRow<kJwwSolidE>(StoreOperands<kJwwSolidE>),
    EntityRow<kJwwSolidO>(StoreOperands<kJwwSolidO>),
    EntityRow<kJwwSolidG>(StoreOperands<kJwwSolidG>),
};
const int32_t TJGdata::ExchangeLineRules::kRuleCount = static_cast<int32_t>(std::size(kRules));

void TJGdata::ParseTempLine(std::u16string_view line) {
  Reading& reading = *reading_;
  reading.tokens.Split(line);
  ++readReport_.lines;
  // Anything on any line makes the file more than empty.
  if (!reading.tokens.Token(0).empty() && readReport_.result == jww::ReadResult::Empty) {
    readReport_.result = jww::ReadResult::Read;
  }
  ExchangeLineRules::Interpret(*this, reading.tokens);
  if (reading.entity.record == nullptr) return;
  if (reading.sink) reading.sink(reading.entity);
  reading.entity.record = nullptr;
}

namespace {

// Makes `reading` the reading of `jg` until it goes out of scope (a sink may throw).
template <class Reading>
class ReadingScope {
 public:
  ReadingScope(Reading*& current, Reading& reading) : current_(current) { current_ = &reading; }
  ~ReadingScope() { current_ = nullptr; }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  Reading*& current_;
};

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn, const jww::KeepOptions& keep) {
  return StreamTempFile(fn, {}, keep);
}

void TJGdata::OpenTempData(std::string_view bytes, const jww::KeepOptions& keep) {
  StreamTempData(bytes, {}, keep);
}

bool TJGdata::StreamTempFile(const std::u16string& fn, const jww::EntitySink& sink,
                             const jww::KeepOptions& keep) {
  MojiCode = false;
  readReport_ = jww::ReadingReport{};
  // A name that exists is read or told unreadable, never missing: a folder, a FIFO, a device
  // or a file that cannot be examined.
  const platform::PathKind kind =
      fn.empty() ? platform::PathKind::Missing : platform::KindOfPath(fn);
  if (kind == platform::PathKind::Missing) {
    readReport_.result = jww::ReadResult::Missing;
    return false;
  }
  if (kind == platform::PathKind::Folder) {
    readReport_.result = jww::ReadResult::Unreadable;
    return false;
  }
  readReport_.result = jww::ReadResult::Empty;  // until a line with something on it
  platform::TextEncoding found = platform::TextEncoding::Ansi;
  bool loaded = false;
  {
    Reading reading(keep, sink);
    const ReadingScope<Reading> scope(reading_, reading);
    loaded = platform::ReadTextLines(
        fn, [this](std::u16string_view line) { ParseTempLine(line); }, found);
  }
  if (!loaded) readReport_.result = jww::ReadResult::Unreadable;
  if (loaded && found == platform::TextEncoding::Utf8) MojiCode = true;
  return false;
}

void TJGdata::StreamTempData(std::string_view bytes, const jww::EntitySink& sink,
                             const jww::KeepOptions& keep) {
  readReport_ = jww::ReadingReport{};
  readReport_.result = jww::ReadResult::Empty;
  platform::TextEncoding found = platform::TextEncoding::Ansi;
  {
    Reading reading(keep, sink);
    const ReadingScope<Reading> scope(reading_, reading);
    platform::ReadTextLines(
        bytes, [this](std::u16string_view line) { ParseTempLine(line); }, found);
  }
  MojiCode = found == platform::TextEncoding::Utf8;
}
