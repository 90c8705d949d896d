// The exchange library: one exchange with the host CAD program through "JWC_TEMP.TXT".
//
// TJGdata holds what the host wrote (header values, the attributes in force when it started
// the tool, the indicated points, the selected entities in one list per kind plus the order
// list EntNo), the reading and writing state, and the queue of output command lines.
//
// Typical use:  TJGdata jg;  jg.OpenTempFile(path);  jg.S_Init();  jg.S_Line(...);
//               jg.SaveTempFile(path);
// (jwwgaibu/README.md is the guide: units, the command words, what fails and how it shows.)
//
// Text is UTF-16 (std::u16string); positions and lengths count code units. Integers are
// 32-bit, reals are doubles. Only running out of memory throws (std::bad_alloc); otherwise
// readers and writers are forgiving (malformed numbers read as 0, unknown lines are ignored,
// degenerate entities are dropped; ReadReport lists what reading forgave).
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/CommandStore.h"
#include "jwwgaibu/JwwList.h"

// ---- Records -------------------------------------------------------------------------------

// One indicated point.
struct TJwwIndPoint {
  bool flg = false;  // an "hp" line gave this point
  double x = 0;
  double y = 0;
  int32_t sta = 0;  // after the number: 0 nothing, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// One entry of the entity order list: kind code and index within that kind's list.
struct TJwwEntNo {
  int32_t yn = 0;
  int32_t no = 0;
};

// Attributes carried by every entity.
struct TJwwEntAttr {
  int32_t IPNo = 0;  // indicated-point number announced by "hhp" before the entity
  int32_t LGrp = 0;
  int32_t Lay = 0;
  int32_t Col = 0;
  int32_t Ltp = 0;
  int32_t Wid = 0;
  int32_t Attr = 0;  // bits 1, 2, 4, 8, 16 from "z1".."z5"
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;  // polyline group number, 0 for none
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no =
      0;  // command: 0 "ch", 1 "cv", 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8 "cz", 9 "c2"
  int32_t cc = 0;  // "cc" value in force, 0-8
  int32_t cn = 0;  // text type in force; outside 1-10 the free type
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0;  // position
  double x2 = 0, y2 = 0;  // direction vector, not necessarily of unit length
  std::u16string fo;      // font name
  std::u16string st;      // the text
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;
  double bai = 0, ang = 0;
  int32_t cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  std::u16string nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;  // RGB value
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// Solids "sc" and "se".
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int32_t fl = 0;
};

// Solids "so" and "sg".
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;
};

// One buffered polyline segment.
struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// One text type: character width, height, spacing, colour number.
struct TJwwMojisyu {
  double W = 0;
  double H = 0;
  double D = 0;
  int32_t C = 0;
};

// Entity kind codes (TJwwEntNo::yn).
enum TJwwKind : int32_t {
  kJwwLine = 1,
  kJwwCircle = 2,
  kJwwArc = 3,
  kJwwText = 4,
  kJwwPoint = 5,
  kJwwMark = 6,
  kJwwDim = 7,
  kJwwBlock = 8,
  kJwwSolid2 = 9,
  kJwwSolid3 = 10,
  kJwwSolid4 = 11,
  kJwwSolidC = 12,  // "sc"
  kJwwSolidE = 13,  // "se"
  kJwwSolidO = 14,  // "so"
  kJwwSolidG = 15,  // "sg"
};

namespace jww {

// The facts of each entity kind (its list, count, command word, attributes and operands);
// defined in jwwgaibu/EntityKinds.h.
template <TJwwKind Code>
struct EntityKind;

// What the last OpenTempFile (or OpenTempData) found; TJGdata::ReadReport gives it.
enum class ReadResult : int32_t {
  NotRead,     // nothing was read yet
  Read,        // the file was read and held at least one line with something on it
  Missing,     // nothing of that name (or an empty name)
  Unreadable,  // the name exists but could not be read (no rights, held, a folder, a FIFO or
               // device, a link that loops, an error part-way)
  Empty,       // the file was read and held nothing but blanks and line breaks
};

// An override argument of the echo writers that keeps the stored attribute (for the layer
// group and the layer, anything outside 0-15 keeps it too).
inline constexpr int32_t kKeep = -1;

// How S_EchoSelection ended.
enum class EchoResult : int32_t {
  Echoed,     // every entity it gives back is queued
  Cancelled,  // the user held Escape: the whole queue was emptied (t_MemN is 0)
};

// Which point of a text S_TextAt puts at the given position: left, centre or right along the
// text's direction, and its bottom, middle or top across it.
enum class TextAlign : int32_t {
  BottomLeft,
  BottomCentre,
  BottomRight,
  MiddleLeft,
  MiddleCentre,
  MiddleRight,
  TopLeft,
  TopCentre,
  TopRight,
};

// What the reader forgave on one line; the values it stored are those the forgiving rules give.
enum class Forgiven : int32_t {
  IgnoredLine,       // no rule took the line (an unknown word, too few values), or its rule
                     // refused it (an indicated point numbered outside 1-99): nothing stored
  NumberReadAsZero,  // a malformed or out-of-range number, or one missing after its word, read as 0
};

struct ForgivenOnLine {
  int32_t line = 0;  // 1 for the first line of the file
  Forgiven what = Forgiven::IgnoredLine;
  int32_t token = -1;  // the token holding the number (0 for the word itself); -1 for a line
};

struct ReadingReport {
  static constexpr std::size_t kMostListed = 1000;

  ReadResult result = ReadResult::NotRead;
  int32_t lines = 0;                     // lines read, blank ones included
  std::vector<ForgivenOnLine> forgiven;  // the first kMostListed, in file order
  int64_t forgivenCount = 0;             // all of them, also those past the list
  // Entities read, by kind code (entities[kJwwLine] ...; entry 0 unused), stored or not: what
  // a reading that keeps only some kinds (KeepOptions) passed by is counted here too.
  std::array<int64_t, 16> entities = {};
};

// Which entities reading stores in the object (OpenTempFile, OpenTempData and the streaming
// readers take one): for each kind, how many of the file's entities of that kind, the first
// ones, become records in its list with their EntNo entries. Everything else is read and
// checked the same whatever is kept: the header, the attributes in force, the indicated
// points, the group and layer names, the report (with the entities of each kind counted).
class KeepOptions {
 public:
  static constexpr int32_t kAll = INT32_MAX;

  // Every entity of every kind: what reading stores when no options are given.
  KeepOptions() { most_.fill(kAll); }
  // No entity at all; Keep then names the kinds to store.
  static KeepOptions Nothing() {
    KeepOptions none;
    none.most_.fill(0);
    return none;
  }
  // Stores the first `most` entities of kind `kind` (every one by default); a code that is no
  // kind is ignored.
  KeepOptions& Keep(TJwwKind kind, int32_t most = kAll) {
    if (kind >= kJwwLine && kind <= kJwwSolidG) most_[static_cast<std::size_t>(kind)] = most;
    return *this;
  }
  // Whether the entity of kind `kind` after `before` others of its kind in the file is stored.
  bool Keeps(TJwwKind kind, int64_t before) const {
    return before < most_[static_cast<std::size_t>(kind)];
  }

 private:
  std::array<int32_t, 16> most_;
};

// One entity as the reader has just read it: its kind code and the record OpenTempFile would
// store for it, attributes, polyline number (CrvNo) and announced point (att.IPNo) included.
// The record is valid only during the call that hands it over.
struct ReadEntity {
  TJwwKind kind;
  const void* record;  // an EntityKind<kind>::Record

  // The record when the entity is of kind `Code`, else null (jwwgaibu/EntityKinds.h gives
  // EntityKind).
  template <TJwwKind Code>
  const typename EntityKind<Code>::Record* If() const {
    return kind == Code ? static_cast<const typename EntityKind<Code>::Record*>(record) : nullptr;
  }
};

// Receives each entity the streaming readers read, in file order.
using EntitySink = std::function<void(const ReadEntity& entity)>;

// The attribute state the writers start from, with the values S_Init gives it: for each
// attribute a first-use flag and the value last written (or read, or given to an appender).
// A set flag has the next command of its attribute queued whatever its value. While reading,
// the first "lg", "ly", "lc", "lt", "lw" and "cn" line also sets the matching Cur field and
// clears its flag; the other four flags serve the writers only.
struct WriterState {
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
       w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int32_t w_LGrp = 0, w_Lay = 0, w_Col = 1, w_Ltp = 1, w_Wid = 0;
  int32_t w_Mjs = 1;                                // text type
  double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;  // sizes of a text type outside 1-10
  int32_t w_MjsC = 1;                               // and its colour
  int32_t w_Mbs = 0;                                // "cc" value, 0-8
  // Nine characters: the angle brackets belong to it, Ｍ and Ｓ are full-width letters and
  // the blank before ゴシック is an ordinary one.
  std::u16string w_Font = u"<ＭＳ ゴシック>";
  int32_t w_PtCol = 1;  // point colour ("pn")
  int32_t w_SlCol = 0;  // solid colour, an RGB value ("lc10")
};

// The reading and writing state of a TJGdata (the private w_ fields), as a new object has it:
// the attribute state in force, which the reader and the appenders give each entity they store
// and the attribute commands compare with, and what is pending for the next entity.
struct WorkingState : WriterState {
  int32_t w_IPNo = 0;    // indicated-point number of the next entity ("hhp")
  int32_t w_Attr = 0;    // entity flag bits of the next entity ("z1".."z5")
  int32_t w_CrvNo = 0;   // the polyline group last opened by "pl"
  bool w_CrvFl = false;  // a polyline group is open
  bool w_DimFl = false;  // a dimension is pending (after "msg")
};
}  // namespace jww

// ---- TJGdata -------------------------------------------------------------------------------

class TJGdata : private jww::WorkingState {
 public:
  // Create: every field at its initial value (DataInit); RGB all 0.
  TJGdata();
  // Destroy: DataFree.
  virtual ~TJGdata();
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // -- Data and bookkeeping --
  void DataInit();      // every field to its initial value, except RGB
  void DataFree();      // releases the 23 growable arrays; counts stay as they are
  void StopJwwGaibu();  // discards every queued command and releases the buffer's storage
  // Appends (a_yn, a_no) to EntNo, which grows to EntN + 999 when EntN reaches 1 mod 1000.
  void SetEntNo(int32_t a_yn, int32_t a_no);
  // Fills `at` from the attributes in force (the w_ state), not from the Cur fields.
  void SetEntAttr(TJwwEntAttr& at);
  // A copy of the reading and writing state (the w_ state): after reading, the attributes the
  // file left in force; S_Init, the attribute commands and the A_ setters change them.
  jww::WorkingState WorkingState() const;

  // Reads the exchange file `fn` into this object, line by line as the file is read, so
  // memory stays bounded by what is stored. The encoding comes from a byte-order mark (UTF-8,
  // UTF-16 LE or BE), else the ANSI code page (CP932 on Linux, a platform setting); MojiCode
  // becomes true exactly when the file was UTF-8. Each line is split into at most 400 tokens
  // (blanks and tabs separate; a double quote or "=" ends splitting and the rest of the line
  // is one token; control characters are dropped); the tokens after the 400th are dropped.
  // An "hrgb" line with more than 356 values sets RGB 1-356 and ignores the rest. Input the
  // host never writes (binary bytes, NULs, undecodable or truncated text, lines of any
  // length, numbers out of range) is read by the same forgiving rules: undecodable bytes
  // become U+FFFD, malformed and out-of-range numbers read as 0. An empty name or a missing
  // or unreadable file reads nothing; should reading fail part-way, the lines before stay
  // read. A file another program holds without read sharing is tried again for about a
  // second. Returns false on every path; ReadReport tells what was found.
  // `keep` says which entities are stored (every one by default); the others are read and
  // checked as well, and counted in ReadReport().entities, but not stored.
  bool OpenTempFile(const std::u16string& fn, const jww::KeepOptions& keep = {});
  // True when the last OpenTempFile found its file but could not read it (no permission,
  // held by another program): the object then holds nothing of it.
  bool ReadFailed() const { return readReport_.result == jww::ReadResult::Unreadable; }
  // Reads `bytes`, the contents of an exchange file already in memory, by exactly the rules
  // of OpenTempFile (for tools that receive the file another way, and for fuzzing).
  void OpenTempData(std::string_view bytes, const jww::KeepOptions& keep = {});
  // The streaming readers: read `fn` (or `bytes`) exactly as OpenTempFile (OpenTempData)
  // does and hand every entity to `sink` as it is read, in file order, each as the record
  // OpenTempFile would store. By default nothing is stored, so memory does not grow with the
  // file: the file is read in pieces of at most a megabyte, one line held at a time (the
  // reader's buffers grow to the longest line), and the object keeps the header,
  // the attributes in force, the indicated points and the names. ReadReport() tells what was
  // found once the call returns; `keep` stores entities as OpenTempFile does. OpenTempFile
  // and OpenTempData are these readers without a sink. Returns false on every path.
  bool StreamTempFile(const std::u16string& fn, const jww::EntitySink& sink,
                      const jww::KeepOptions& keep = jww::KeepOptions::Nothing());
  void StreamTempData(std::string_view bytes, const jww::EntitySink& sink,
                      const jww::KeepOptions& keep = jww::KeepOptions::Nothing());
  // Writes the queued commands over `fn`, each followed by CR LF ("hq" alone when nothing is
  // queued), in UTF-8 with a byte-order mark when MojiCode, else in the ANSI code page,
  // through platform::SaveFile: `fn` is never left half-written. When saving fails, a
  // complete `fn` is kept as it was (the host then reads its own input back, as after
  // Cancel); only a file that a write over it left half-written is deleted. Nothing is
  // reported; SaveFailed tells callers that want to know. The buffer is left as it was.
  // Returns false on every path.
  bool SaveTempFile(const std::u16string& fn);
  // The bytes SaveTempFile would write, in memory (the counterpart of OpenTempData): for
  // tests, and for tools that hand the answer on another way. SaveFailed is not changed.
  std::string SaveTempData() const;
  // True when the last SaveTempFile did not leave its file holding the queued commands.
  bool SaveFailed() const { return saveFailed_; }
  // What the last OpenTempFile or OpenTempData found: whether the file was read, missing,
  // unreadable or empty, and what the forgiving rules passed over (line and reason). Reading
  // stores exactly the same values whatever this says.
  const jww::ReadingReport& ReadReport() const { return readReport_; }
  // Colour-list item to colour number: <= 0 CurCol, 1-9 unchanged, >= 10 plus 91 (wrapping
  // like 32-bit arithmetic).
  int32_t GetColorItems(int32_t col) const;
  // Line-type item to line type: <= 0 CurLtp, 1-9 unchanged, 10-18 plus 1, >= 19 plus 12.
  int32_t GetLtypeItems(int32_t ltp) const;
  // Colour number (1-9, 101-116) to its screen colour r + 256 g + 65536 b; 0 for any other.
  int32_t GetColorDisp(int32_t col) const;
  void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // -- Command buffer and attribute commands --
  // Numbers are written with FloatToText, integers with IntToText, layer groups and layers in
  // upper-case hexadecimal (a negative value as eight digits of its two's complement). Each
  // attribute command is queued on its first use after S_Init and afterwards only when its
  // value changes; the entity flags (S_Attr) are queued every time.

  // The writer state to its start: every first-use flag set, the attributes at their
  // defaults. The buffer is not touched.
  void S_Init();
  // Queues `s` as one command line; the buffer grows to t_MemN + 999 when t_MemN reaches
  // 1 mod 1000. CR and LF inside `s` are dropped: a line break would end the command early
  // and make the rest a command of its own.
  void SendMem(const std::u16string& s);
  void S_Comment(const std::u16string& s);  // "h#" + s
  void S_Area();                            // "hn" and the area rectangle
  void S_LGrp(int32_t lgrp);
  void S_Lay(int32_t lay);
  void S_Col(int32_t col, int32_t mode);
  void S_Ltp(int32_t ltp, int32_t mode);
  void S_Wid(int32_t wid);
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  // The text type alone: "cn" + mjs for a numbered type 1-10 (its sizes and colour are the
  // host's); the free type 0 with the host's current free-type sizes and colour (CurMjsW,
  // CurMjsH, CurMjsD, CurMjsC); any other value means CurMjs, as in the full form.
  void S_Mjs(int32_t mjs);
  void S_Mbs(int32_t mbs);
  void S_Font(const std::u16string& fnt);
  void S_PCol(int32_t col, int32_t mode);
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  void S_Attr(int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

  // -- Primitive writers --
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLine();
  void S_PLineReset();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  // The text `m` along the direction `angle` degrees counter-clockwise from +x, placed so that
  // its `align` point lies at (x, y): S_Text(no, ...) with the unit direction (cos, sin) and
  // the position (the left end of the text's baseline) moved back from (x, y) by the text's
  // size as jww::PlaceText measures it, in the text type and layer group in force (queue
  // S_LGrp and S_Mjs first). Refused as S_Text refuses (an empty text).
  void S_TextAt(double x, double y, double angle, jww::TextAlign align, const std::u16string& m,
                int32_t no = 0);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // -- Echo writers: queue the attribute commands of a stored entity (only where they change)
  //    and then its entity command. An override of -1 (layer group and layer: anything
  //    outside 0-15) keeps the stored value; the stored entity flags are always echoed.
  //    `i` is the position in the kind's list, as EntNo gives it; a position outside the
  //    list queues nothing (and leaves `cn` alone). S_Init must have run. --
  void S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  // Polyline-aware: `j` is a position in EntNo, `cn` the open polyline group (0 for none),
  // carried from call to call by the caller. Opens the group ("pl") at its first line and
  // closes it ("#") unless index entry j + 1 is a line of the same group.
  void S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                 int32_t a5);
  void S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                int32_t a7);
  void S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  // Record writers: the entity `e` (any record of its kind: a stored one, a copy with new
  // coordinates, one built by hand) at its own coordinates, with its own attribute record,
  // exactly as the echo writers above write a stored entity with every override -1: the
  // layer group, layer and the attributes its kind carries through the change-only attribute
  // commands, its entity flags, then its entity command. A line is written as a plain line
  // (CrvNo is not read); a refused entity (see the primitive writers) queues its attribute
  // commands only. S_Init must have run.
  void S_EntLine(const TJwwEntLine& e);
  void S_EntCircle(const TJwwEntCircle& e);
  void S_EntArc(const TJwwEntArc& e);
  void S_EntTen(const TJwwEntPnt& e);
  void S_EntMark(const TJwwEntMark& e);
  void S_EntText(const TJwwEntText& e);
  void S_EntDim(const TJwwEntDim& e);
  void S_EntSolid2(const TJwwEntSld2& e);
  void S_EntSolid3(const TJwwEntSld3& e);
  void S_EntSolid4(const TJwwEntSld4& e);
  void S_EntSolidC(const TJwwEntSldC& e);  // an "sc" solid
  void S_EntSolidD(const TJwwEntSldC& e);  // an "se" solid
  void S_EntSolidO(const TJwwEntSldD& e);
  void S_EntSolidG(const TJwwEntSldD& e);
  // Every entity in index order ("bz" first when Zusun; blocks are skipped), then the current
  // layer group and layer. Escape, polled at every 100th index position, empties the buffer
  // and ends the walk.
  void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                int32_t a8);
  // As S_EntAll, but the lines of each polyline group are written together, framed by "pl"
  // and "#", in curve-number order after every other entity; Escape is also polled once per
  // curve number. Takes time in proportion to the entities (and curve numbers), not their
  // product.
  void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                 int32_t a8);

  // The whole selection given back unchanged, in one call: "bz" when Zusun, then every
  // entity in the order the host wrote it, each with its own attributes and flags, the lines
  // of a polyline framed by "pl" and "#" where they stand (a group whose lines are not next to
  // each other in EntNo, which no host file gives, is framed once per run of lines), then the
  // host's current layer group and layer. Blocks are never given back. Escape, polled at
  // every 100th entity, empties the whole queue and ends the call: Cancelled (save nothing,
  // and the host reads its own file back). S_Init must have run.
  jww::EchoResult S_EchoSelection();

  // -- Appenders: set the current attributes, or add an entity with them to the in-memory
  //    store the way the reader stores one (its list and an EntNo entry); nothing is queued.
  //    The overloads with a leading `at` give the new record these seven attributes instead
  //    (a four-point solid stored as three points too); a refused entity changes nothing. --
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(const std::u16string& fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int32_t acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, const std::u16string& m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);

  // -- Public data --
  bool MojiCode = false;  // the exchange file was read as UTF-8 and is written back so
  double Jikukaku = 0;
  std::u16string ZumenFile;
  double LGrpScale[16] = {};
  // LGrpScale[lgrp] for a layer group 0-15; 0 (no scale known) for any other number, which
  // only a caller (A_LGrp, a field set by hand) can give.
  double GroupScale(int32_t lgrp) const { return lgrp >= 0 && lgrp < 16 ? LGrpScale[lgrp] : 0; }
  double ZumenXsize = 0, ZumenYsize = 0;
  TJwwMojisyu Mojisyu[11] = {};  // indexes 1-10 are used
  int32_t RGB[357] = {};         // indexes 1-356 are used; DataInit leaves them alone
  bool Zusun = false;
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
  int32_t CurLGrp = 0, CurLay = 0;
  int32_t CurCol = 0, CurLtp = 0, CurWid = 0;
  int32_t CurMjs = 0;
  double CurMjsW = 0, CurMjsH = 0, CurMjsD = 0;
  int32_t CurMjsC = 0;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // length 100; entries 1-99 are used
  int32_t IPointN = 0;
  bool WidF = false;
  std::vector<int32_t> LGrpStat;         // length 16
  std::vector<std::u16string> LGrpName;  // length 16
  std::vector<int32_t> LayStat;          // length 256, index group * 16 + layer
  std::vector<std::u16string> LayName;   // length 256
  int32_t EntN = 0;
  jww::BlockList<TJwwEntNo> EntNo;
  int32_t EntLineN = 0;
  jww::BlockList<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // the line of the dimension being read; not an entity
  int32_t EntCircN = 0;
  jww::BlockList<TJwwEntCircle> EntCirc;
  int32_t EntArcN = 0;
  jww::BlockList<TJwwEntArc> EntArc;
  int32_t EntTextN = 0;
  jww::BlockList<TJwwEntText> EntText;
  int32_t EntPntN = 0;
  jww::BlockList<TJwwEntPnt> EntPnt;
  int32_t EntMarkN = 0;
  jww::BlockList<TJwwEntMark> EntMark;
  int32_t EntDimN = 0;
  jww::BlockList<TJwwEntDim> EntDim;
  int32_t EntBlkN = 0;
  jww::BlockList<TJwwEntBlk> EntBlk;
  int32_t EntSld2N = 0;
  jww::BlockList<TJwwEntSld2> EntSld2;
  int32_t EntSld3N = 0;
  jww::BlockList<TJwwEntSld3> EntSld3;
  int32_t EntSld4N = 0;
  jww::BlockList<TJwwEntSld4> EntSld4;
  int32_t EntSldCN = 0;
  jww::BlockList<TJwwEntSldC> EntSldC;
  int32_t EntSldEN = 0;
  jww::BlockList<TJwwEntSldC> EntSldE;
  int32_t EntSldON = 0;
  jww::BlockList<TJwwEntSldD> EntSldO;
  int32_t EntSldGN = 0;
  jww::BlockList<TJwwEntSldD> EntSldG;
  int32_t t_MemN = 0;
  // Queued output command lines: t_Mem[i] reads command i and t_Mem[i] = s sets it (line
  // breaks left out); positions from t_MemN on are spare and never saved.
  jww::CommandStore t_Mem;
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;  // grows by exactly one per S_PLineSet
  int32_t aCol = 0;                // display colour of the colour last set by an appender
  // Display colour of the solid colour last set by an appender: the 24-bit value itself, after
  // A_SCol (clamped as there) as after A_SColRGB. Nothing in the library reads it.
  int32_t aSCol = 0;

 private:
  struct ExchangeLineRules;  // the reader's line rules (Reader.cpp)

  // SendMem for any text: the writers build their commands in `line_` and queue them from there.
  void QueueCommand(std::u16string_view s);
  // The same for a command of ASCII characters without line breaks (a word and numbers).
  void QueueAsciiCommand(std::string_view s);
  std::u16string line_;  // the text command being built; reused so that building allocates nothing
  // Queues the command of kind `Code` with `operands`, its operands in command order, unless
  // the kind refuses them (defined with the primitive writers).
  template <TJwwKind Code, class... Operands>
  void QueueEntity(Operands... operands);

  // Splits one line of the exchange file into tokens and applies the first rule that takes it.
  void ParseTempLine(std::u16string_view line);

  // Stores a new entity of kind `Code` (defined in the library's own jwwgaibu/StoreEntity.h,
  // which says how).
  template <TJwwKind Code>
  typename jww::EntityKind<Code>::Record& StoreEntity();
  // Gives a new record of kind `Code` the attributes in force, as StoreEntity does.
  template <TJwwKind Code>
  void SetNewRecordAttributes(typename jww::EntityKind<Code>::Record& record);

  // Fills a text record from the text state in force: `no`, `cc` (w_Mbs), `cn` (w_Mjs), the
  // sizes and att.Col of that text type (of the free type outside 1-10), the position and
  // direction, `fo` (w_Font) and `st`. The other fields of `att` are left alone.
  void SetTextFields(TJwwEntText& t, int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view st);

  // The argument rules of the attribute commands and setters that fall back on the host's
  // current attributes:
  // A width of -1 means CurWid; then anything outside 0-30000 is width 0.
  int32_t WidthOrCurrent(int32_t wid) const;
  // An empty font name, or exactly "<>", means CurFont. Returns `fnt` or CurFont (owned by this
  // object), valid while neither changes.
  const std::u16string& FontOrCurrent(const std::u16string& fnt) const;
  // A text type with its free-type sizes and colour, as S_Mjs and A_Mjs give it effect.
  struct TextTypeArgs {
    int32_t mjs;
    double mw, mh, md;
    int32_t col;
  };
  // Mode 1 turns `col` from a colour-list item into a colour; a type outside 0-10 means CurMjs,
  // and when that is the free type 0, the sizes and colour become CurMjsW, CurMjsH, CurMjsD and
  // CurMjsC.
  TextTypeArgs TextTypeOrCurrent(int32_t mjs, double mw, double mh, double md, int32_t col,
                                 int32_t mode) const;

  // What one reading of a file needs besides this object: the token slots, the options and
  // the sink, the records of entities not stored (Reader.cpp). It lives while the file is
  // read, so that reading allocates nothing per line, and is released when it ends.
  struct Reading;
  Reading* reading_ = nullptr;
  bool saveFailed_ = false;
  jww::ReadingReport readReport_;
};

namespace jww {

// Where a text lies, in drawing units: (x, y) the left end of its baseline, (ux, uy) its
// direction as a unit vector ((1, 0) for a zero direction), `height` the height of its
// characters and `length` its estimated length along the direction. Sizes are paper
// millimetres times the scale of the text's layer group (1 when that scale is not a positive
// number); a text type without a height counts as 2.5 mm high; the length is TextWidthUnits
// (width + spacing per full-width character, half of both per half-width one). jwtool svg
// draws texts by it; it estimates, as the host's fonts are its own.
struct TextPlacement {
  double x, y, ux, uy, height, length;
};
TextPlacement PlaceText(const TJGdata& jg, const TJwwEntText& t);

// The exchange file a tool is to read and write: argument 1 when the command line gives one
// (a test, or a tool run by hand), else "JWC_TEMP.TXT" in the program's folder, where the
// host puts it (the host starts its tools without arguments). The arguments are read as
// platform::CommandLineArguments reads them: on Windows from the wide command line, so any
// file name survives; elsewhere `argv` as UTF-8.
std::u16string ExchangeFilePath(int argc, char** argv);

// `value` with exactly `digits` decimals (clamped to 0-18), rounded half away from zero as
// FormatFixed rounds, with "." as the decimal point whatever the locale and no grouping: for
// numbers that go into a file a program reads back (the exchange file, a settings file).
// FormatFixed (common/MyFunc.h) is for text shown to a person and uses the locale's separator.
std::u16string FormatFixedDot(int32_t digits, double value);

}  // namespace jww
