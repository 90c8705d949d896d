// libFuzzer target for the streaming reader: each input is read from memory three ways, and
// any difference stops the fuzzer (abort):
// - StreamTempData, storing nothing: the records handed to the sink, in order;
// - OpenTempData, storing everything: the stored records in EntNo order must be the same
//   records, and the report, the header, the attributes left in force, the indicated points
//   and the names the same;
// - OpenTempData keeping the first few entities of one kind only (the kind and the number
//   taken from the input's size): those records must be the first of that kind streamed, and
//   nothing else is stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// Records and state as bytes: numbers bit for bit (a NaN equals itself), texts with their
// lengths.
class Bytes {
 public:
  template <class... T>
  Bytes& Put(const T&... values) {
    (Add(values), ...);
    return *this;
  }
  const std::string& Text() const { return bytes_; }

 private:
  void Raw(const void* p, std::size_t n) { bytes_.append(static_cast<const char*>(p), n); }
  void Add(bool v) { Raw(&v, sizeof v); }
  void Add(int32_t v) { Raw(&v, sizeof v); }
  void Add(int64_t v) { Raw(&v, sizeof v); }
  void Add(double v) { Raw(&v, sizeof v); }
  void Add(const std::u16string& s) {
    Add(static_cast<int64_t>(s.size()));
    Raw(s.data(), s.size() * sizeof(char16_t));
  }
  void Add(const TJwwEntAttr& a) { Put(a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr); }
  void Add(const TJwwEntLine& e) { Put(e.att, e.CrvNo, e.x1, e.y1, e.x2, e.y2); }
  void Add(const TJwwEntCircle& e) { Put(e.att, e.cx, e.cy, e.cr); }
  void Add(const TJwwEntArc& e) { Put(e.att, e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); }
  void Add(const TJwwEntText& e) {
    Put(e.att, e.no, e.cc, e.cn, e.mw, e.mh, e.md, e.x1, e.y1, e.x2, e.y2, e.fo, e.st);
  }
  void Add(const TJwwEntPnt& e) { Put(e.att, e.px, e.py); }
  void Add(const TJwwEntMark& e) { Put(e.att, e.px, e.py, e.bai, e.ang, e.cod); }
  void Add(const TJwwEntDim& e) { Put(e.att, e.lin, e.txt); }
  void Add(const TJwwEntBlk& e) { Put(e.att, e.px, e.py, e.nam); }
  void Add(const TJwwEntSld2& e) { Put(e.att, e.Color, e.x1, e.y1, e.x2, e.y2); }
  void Add(const TJwwEntSld3& e) { Put(e.att, e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); }
  void Add(const TJwwEntSld4& e) {
    Put(e.att, e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
  }
  void Add(const TJwwEntSldC& e) {
    Put(e.att, e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
  }
  void Add(const TJwwEntSldD& e) {
    Put(e.att, e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
  }
  void Add(const TJwwIndPoint& p) { Put(p.flg, p.x, p.y, p.sta); }
  void Add(const jww::ForgivenOnLine& f) { Put(f.line, static_cast<int32_t>(f.what), f.token); }
  template <class T>
  void Add(const std::vector<T>& list) {
    Add(static_cast<int64_t>(list.size()));
    for (const T& item : list) Add(item);
  }

  std::string bytes_;
};

// One entity as bytes, its kind first.
std::string EntityBytes(int32_t code, const void* record) {
  std::string bytes;
  jww::VisitKind(code, [&](auto kind) {
    using Kind = decltype(kind);
    bytes = Bytes().Put(code, *static_cast<const typename Kind::Record*>(record)).Text();
  });
  return bytes;
}

// Everything reading leaves in the object but the entities.
std::string StateBytes(const TJGdata& jg) {
  const jww::ReadingReport& r = jg.ReadReport();
  const jww::WorkingState w = jg.WorkingState();
  Bytes b;
  b.Put(static_cast<int32_t>(r.result), r.lines, r.forgiven, r.forgivenCount);
  for (const int64_t count : r.entities) b.Put(count);
  b.Put(jg.MojiCode, jg.Jikukaku, jg.ZumenFile, jg.ZumenXsize, jg.ZumenYsize, jg.Zusun);
  for (const double scale : jg.LGrpScale) b.Put(scale);
  for (int32_t i = 1; i <= 10; ++i)
    b.Put(jg.Mojisyu[i].W, jg.Mojisyu[i].H, jg.Mojisyu[i].D, jg.Mojisyu[i].C);
  for (const int32_t rgb : jg.RGB) b.Put(rgb);
  b.Put(jg.AreaX1, jg.AreaY1, jg.AreaX2, jg.AreaY2, jg.CurLGrp, jg.CurLay, jg.CurCol, jg.CurLtp,
        jg.CurWid, jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC, jg.CurFont);
  b.Put(jg.IPoints, jg.IPointN, jg.WidF, jg.LGrpStat, jg.LGrpName, jg.LayStat, jg.LayName);
  b.Put(w.w_IPNo, w.w_LGrp, w.w_Lay, w.w_Col, w.w_Ltp, w.w_Wid, w.w_Mjs, w.w_MjsW, w.w_MjsH,
        w.w_MjsD, w.w_MjsC, w.w_Mbs, w.w_Font, w.w_Attr, w.w_CrvNo, w.w_CrvFl, w.w_DimFl, w.w_PtCol,
        w.w_SlCol);
  return b.Text();
}

void Require(bool same) {
  if (!same) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  TJGdata streamed;
  std::vector<std::string> passed;
  streamed.StreamTempData(bytes, [&passed](const jww::ReadEntity& e) {
    passed.push_back(EntityBytes(e.kind, e.record));
  });
  Require(streamed.EntN == 0);

  TJGdata full;
  full.OpenTempData(bytes);
  Require(StateBytes(full) == StateBytes(streamed));
  Require(static_cast<std::size_t>(full.EntN) == passed.size());
  for (int32_t i = 0; i < full.EntN; ++i) {
    const TJwwEntNo entry = full.EntNo[i];
    jww::VisitKind(entry.yn, [&](auto kind) {
      using Kind = decltype(kind);
      Require(EntityBytes(entry.yn, &jww::ListOf<Kind>(full)[entry.no]) ==
              passed[static_cast<std::size_t>(i)]);
    });
  }

  const auto only = static_cast<TJwwKind>(jww::kFirstKind + size % 15);
  const auto most = static_cast<int32_t>(size % 4);
  TJGdata some;
  some.OpenTempData(bytes, jww::KeepOptions::Nothing().Keep(only, most));
  Require(StateBytes(some) == StateBytes(full));
  std::vector<std::string> kept;
  for (const std::string& entity : passed) {
    int32_t code = 0;
    std::memcpy(&code, entity.data(), sizeof code);
    if (code == only && kept.size() < static_cast<std::size_t>(most)) kept.push_back(entity);
  }
  Require(static_cast<std::size_t>(some.EntN) == kept.size());
  for (int32_t i = 0; i < some.EntN; ++i) {
    const TJwwEntNo entry = some.EntNo[i];
    jww::VisitKind(entry.yn, [&](auto kind) {
      using Kind = decltype(kind);
      Require(EntityBytes(entry.yn, &jww::ListOf<Kind>(some)[entry.no]) ==
              kept[static_cast<std::size_t>(i)]);
    });
  }
  return 0;
}
