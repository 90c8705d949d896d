// TJGdata: construction, initial values, the writers' start (S_Init), release, and
// the bookkeeping every stored entity goes through (order list, attributes), plus the colour
// and line-type lookups.
#include <cstdint>
#include <vector>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/EntityRules.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

constexpr int32_t kIPointsLength = 100;  // indicated points 1-99; entry 0 is never used
constexpr int32_t kGroupCount = 16;
constexpr int32_t kLayerCount = 256;  // group * 16 + layer

// Releases a vector's storage, not just its elements.
template <class T>
void Release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

// A vector of `length` value-initialised entries (zero numbers, empty strings).
template <class T>
void ResetTo(std::vector<T>& v, int32_t length) {
  v.assign(static_cast<std::size_t>(length), T{});
}

struct DisplayColour {
  int32_t col;
  int32_t r, g, b;
};

// The screen colours of the host's colour numbers 1-9 and 101-116.
// clang-format off
constexpr DisplayColour kDisplayColours[] = {
    {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
    {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
    {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
    {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
    {116, 128, 128, 128},
};
// clang-format on

}  // namespace

TJGdata::TJGdata() { DataInit(); }

// The attribute state in force as the writers start from it, every first-use flag set (the
// values are WriterState's own).
void TJGdata::S_Init() { static_cast<jww::WriterState&>(*this) = jww::WriterState{}; }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
  DataFree();  // every list empty; the fixed-size tables get their lengths back below

  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  for (double& scale : LGrpScale) scale = 1.0;
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  for (int32_t i = 1; i <= 10; ++i) Mojisyu[i] = TJwwMojisyu{3.0, 3.0, 0.0, 2};

  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();

  ResetTo(LGrpStat, kGroupCount);
  ResetTo(LGrpName, kGroupCount);
  ResetTo(LayStat, kLayerCount);
  ResetTo(LayName, kLayerCount);

  ResetTo(IPoints, kIPointsLength);
  IPointN = 0;
  WidF = false;

  // The reader starts from the writers' attribute state, nothing pending.
  static_cast<jww::WorkingState&>(*this) = jww::WorkingState{};

  EntSunLine = TJwwEntLine{};
  EntSunLine.att.Col = 1;
  EntSunLine.att.Ltp = 1;
  EntSunLine.x2 = 1.0;

  EntN = 0;
  jww::ForEachKind([this](auto kind) { jww::CountOf<decltype(kind)>(*this) = 0; });
  t_MemN = 0;
  t_PLineN = 0;
  aCol = 0;
  aSCol = 0;
}

void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  EntNo.Clear();
  jww::ForEachKind([this](auto kind) { jww::ListOf<decltype(kind)>(*this).Clear(); });
  t_Mem.Clear();
  Release(t_PLine);
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
  EntNo[jww::AddToCount(EntNo, EntN)] = TJwwEntNo{a_yn, a_no};
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}

jww::WorkingState TJGdata::WorkingState() const { return *this; }

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

void TJGdata::SetTextFields(TJwwEntText& t, int32_t no, double x1, double y1, double x2, double y2,
                            std::u16string_view st) {
  t.no = no;
  t.cc = w_Mbs;
  t.cn = w_Mjs;
  if (t.cn >= 1 && t.cn <= 10) {
    const TJwwMojisyu& type = Mojisyu[t.cn];
    t.mw = type.W;
    t.mh = type.H;
    t.md = type.D;
    t.att.Col = type.C;
  } else {
    t.mw = w_MjsW;
    t.mh = w_MjsH;
    t.md = w_MjsD;
    t.att.Col = w_MjsC;
  }
  t.x1 = x1;
  t.y1 = y1;
  t.x2 = x2;
  t.y2 = y2;
  t.fo = w_Font;
  t.st = st;
}

// Colour-list items 1-9 are colours 1-9; items from 10 on are the host's extra colours,
// numbered from 101.
int32_t TJGdata::GetColorItems(int32_t col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return jww::WrapAdd(col, 91);
}

// Line-type items 1-9 are types 1-9, items 10-18 types 11-19, items from 19 on types from 31.
int32_t TJGdata::GetLtypeItems(int32_t ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return jww::WrapAdd(ltp, 12);
}

int32_t TJGdata::WidthOrCurrent(int32_t wid) const {
  return jww::WidthInRange(wid == -1 ? CurWid : wid);
}

const std::u16string& TJGdata::FontOrCurrent(const std::u16string& fnt) const {
  return fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

TJGdata::TextTypeArgs TJGdata::TextTypeOrCurrent(int32_t mjs, double mw, double mh, double md,
                                                 int32_t col, int32_t mode) const {
  if (mode == 1) col = GetColorItems(col);
  if (mjs >= 0 && mjs <= 10) return {mjs, mw, mh, md, col};
  if (CurMjs == 0) return {0, CurMjsW, CurMjsH, CurMjsD, CurMjsC};
  return {CurMjs, mw, mh, md, col};
}

int32_t TJGdata::GetColorDisp(int32_t col) const {
  for (const DisplayColour& c : kDisplayColours) {
    if (c.col == col) return RGBValue(c.r, c.g, c.b);
  }
  return 0;
}
