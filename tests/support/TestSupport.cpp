/*
 * Feeds lines into exchange data and turns the data back into text for tests to compare. Input
 * goes through an in-memory UTF-16 file. Entities come out in drawing order, each dispatched by
 * kind code to the header's DescribeRecord, which calls the two detail writers here.
 */
#include "TestSupport.h"

#include <sstream>

#include "TestFiles.h"
#include "platform/CodePage.h"

namespace testsupport {

void ReadLines(TJGdata& jg, const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  jg.OpenTempData(Utf16LE(text));
}

std::vector<std::u16string> Queued(const TJGdata& jg) {
  std::vector<std::u16string> lines;
  for (int32_t k = 0; k < jg.t_MemN; ++k) lines.emplace_back(jg.t_Mem[k]);
  return lines;
}

namespace detail {

void DescribeText(std::ostream& out, const std::u16string& text) {
  out << '[' << platform::Utf16ToUtf8(text) << ']';
}

void DescribeAttributes(std::ostream& out, const TJwwEntAttr& att) {
  out << "att(ip" << att.IPNo << " lg" << att.LGrp << " ly" << att.Lay << " col" << att.Col << " lt"
      << att.Ltp << " lw" << att.Wid << " z" << att.Attr << ')';
}

}  // namespace detail

std::string DescribeEntities(const TJGdata& jg) {
  std::ostringstream out;
  // Set once for the whole text, as DescribeRecord writes with the stream's precision: 0.1 shows
  // as 0.10000000000000001.
  out.precision(17);
  int32_t position = 0;
  for (const TJwwEntNo& entry : jww::EntityOrder(jg)) {
    out << '#' << position++ << " at " << entry.no << ": ";
    const bool known = jww::VisitKind(entry.yn, [&](auto kind) {
      using Kind = decltype(kind);
      const auto& list = jww::ListOf<Kind>(jg);
      // Checked before indexing, so a broken order is described, not read out of bounds: index 3
      // in a list of 3 takes the else branch.
      if (entry.no >= 0 && entry.no < list.Length()) {
        DescribeRecord<Kind>(out, list[entry.no]);
      } else {
        out << Kind::kName << " outside its list of " << list.Length();
      }
    });
    if (!known) out << "kind " << entry.yn << " names no kind";
    out << '\n';
  }
  return out.str();
}

}  // namespace testsupport
