// The entity-kind rows drive the reader, the writers and the appenders: a line of a kind is
// read when it has the row's token count, and a writer queues nothing exactly when the row
// says it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>

#include "TestSupport.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// A line of the kind's word followed by `operands` tokens "1", "2", ... (a block's name and a
// text's text too), so that no corners coincide; a text is written with its first word.
template <class Kind>
std::u16string KindLine(int32_t operands) {
  std::u16string line(Kind::kWord);
  for (int32_t i = 1; i <= operands; ++i) {
    if (!line.empty()) line += u' ';
    for (const char c : std::to_string(i)) line += static_cast<char16_t>(c);
  }
  return line;
}

template <class Kind>
int32_t StoredAfterReading(const std::u16string& line) {
  TJGdata jg;
  jg.DataInit();
  std::string bytes;
  for (const char16_t c : line) bytes += static_cast<char>(c);
  jg.OpenTempData(bytes + "\r\n");
  return jww::CountOf<Kind>(jg);
}

TEST(EntityKindRows, EachKindIsReadWithTheTokenCountItsRowGives) {
  jww::ForEachKind([](auto kind) {
    using Kind = decltype(kind);
    if constexpr (Kind::kCode != kJwwDim) {  // a dimension is announced, then read from two lines
      SCOPED_TRACE(std::string(Kind::kName));
      const int32_t operands = jww::kTokenCount<Kind> - (Kind::kWord.empty() ? 0 : 1);
      EXPECT_EQ(StoredAfterReading<Kind>(KindLine<Kind>(operands)), 1);
      EXPECT_EQ(StoredAfterReading<Kind>(KindLine<Kind>(operands - 1)), 0);
      const bool atLeast = Kind::kTokenRule == jww::TokenRule::AtLeast;
      EXPECT_EQ(StoredAfterReading<Kind>(KindLine<Kind>(operands + 1)), atLeast ? 1 : 0);
    }
  });
}

// Operand values to write: the numbers base, base + step, base + 2 step, ... in operand
// order, a text's number and an integer code `code`, a text's text `text`.
struct Sample {
  double base, step;
  int32_t code;
  const char16_t* text;
};

template <class Kind>
typename Kind::Record RecordOf(const Sample& s) {
  typename Kind::Record record{};
  int32_t i = 0;
  jww::ForEachOperand<Kind>(record, [&](auto& field) {
    using Field = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, double>) {
      field = s.base + i++ * s.step;
    } else if constexpr (std::is_same_v<Field, int32_t>) {
      field = s.code;
    } else {
      field = s.text;
    }
  });
  return record;
}

template <class Kind>
bool RowRefuses(const typename Kind::Record& record) {
  return std::apply([&](auto... field) { return Kind::Refuses(record.*field...); },
                    Kind::kOperands);
}

TEST(EntityKindRows, EachWriterRefusesExactlyWhatItsRowRefuses) {
  // Coinciding and distinct points, radii and flatness of zero, within the tolerance, negative
  // or not, inner radii inside and outside the outer one, codes taken or not, texts visible
  // or not.
  const Sample samples[] = {{0, 0, 0, u"a"},     {1, 0, 0, u"a"},     {1, 1, 5, u"a"},
                            {10, -1, 100, u"a"}, {1, 1, 7, u"a"},     {1, 1, -1, u" "},
                            {5e-11, 0, 0, u"a"}, {1, 1e-11, 0, u"a"}, {-10, 1, 0, u"a"},
                            {10, -1, 3, u"a"}};
  jww::ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    if constexpr (jww::HasWriter<Kind>) {
      SCOPED_TRACE(std::string(Kind::kName));
      int32_t refused = 0;
      for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.base << " + k * " << s.step << ", code " << s.code);
        const auto record = RecordOf<Kind>(s);
        TJGdata jg;
        jg.S_Init();
        jww::WriteEntity<Kind>(jg, record);
        const bool refuses = RowRefuses<Kind>(record);
        EXPECT_EQ(testsupport::Queued(jg).empty(), refuses);
        refused += refuses ? 1 : 0;
      }
      EXPECT_LT(refused, static_cast<int32_t>(std::size(samples)));  // some are written
    }
  });
}

}  // namespace
