/*
 * Links a form to a recording screen and a temporary folder, and turns queued host commands into
 * UTF-8 lines that tests can compare with a numeric tolerance. A comparison goes from the whole
 * list to single lines and then to fields, so rounding differences pass while a changed command
 * word or text does not.
 */
#include "AppTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "TestSupport.h"
#include "platform/CodePage.h"

namespace apptest {

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

// The callbacks capture this harness by address, so a copied or moved harness would still call
// into the old one. The folder is declared before the form and therefore exists when the form is
// constructed.
FormHarness::FormHarness() : form(screen, [this] { return folder.ProgramFolder(); }) {
  screen.onClose = [this] { form.FormClose(); };
  screen.status = [this] { return form.LabelM.Caption; };
}

void FormHarness::Show(const std::string& exchangeFile, const std::string* settingsFile) {
  folder.Write("JWC_TEMP.TXT", exchangeFile);
  // With a null pointer nothing is written here, so the form is shown without settings from the
  // caller.
  if (settingsFile != nullptr) folder.Write("q731.dat", *settingsFile);
  form.FormShow();
}

std::vector<std::string> Commands(const TJGdata& jg) {
  std::vector<std::string> lines;
  for (const std::u16string& line : testsupport::Queued(jg)) lines.push_back(Utf8(line));
  return lines;
}

namespace {

// The blank-separated fields before the first double quote, then the rest as one field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  const std::size_t quote = line.find('"');
  std::istringstream head(line.substr(0, quote));
  for (std::string field; head >> field;) fields.push_back(field);
  // The quote stays on the field, which makes AsNumber reject it: cs 60 40 "100 gives cs, 60, 40
  // and "100, and the last is compared as text.
  if (quote != std::string::npos) fields.push_back(line.substr(quote));
  return fields;
}

bool AsNumber(const std::string& field, double& value) {
  if (field.empty() || field[0] == '"') return false;
  char* end = nullptr;
  value = std::strtod(field.c_str(), &end);
  // The whole field must be consumed, so z3 or 12a is no number.
  return end == field.c_str() + field.size();
}

bool FieldsNear(const std::string& actual, const std::string& expected, double tolerance) {
  const std::vector<std::string> a = Fields(actual);
  const std::vector<std::string> e = Fields(expected);
  if (a.size() != e.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    double av = 0;
    double ev = 0;
    if (AsNumber(a[i], av) && AsNumber(e[i], ev)) {
      // Written as a negated <= so that a NaN difference fails too, including that of two equal
      // infinities.
      if (!(std::abs(av - ev) <= tolerance)) return false;
    } else if (a[i] != e[i]) {
      return false;
    }
  }
  return true;
}

std::string Listing(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "    " + line + "\n";
  return text;
}

}  // namespace

::testing::AssertionResult CommandsNear(const std::vector<std::string>& actual,
                                        const std::vector<std::string>& expected,
                                        double tolerance) {
  bool same = actual.size() == expected.size();
  // Unequal sizes skip the loop, which keeps expected[i] in range.
  for (std::size_t i = 0; same && i < actual.size(); ++i) {
    same = FieldsNear(actual[i], expected[i], tolerance);
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "commands differ\n  actual:\n"
                                       << Listing(actual) << "  expected:\n"
                                       << Listing(expected);
}

std::string CrLfFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string Utf8BomFile(const std::vector<std::string>& lines) {
  return "\xEF\xBB\xBF" + CrLfFile(lines);
}

}  // namespace apptest
