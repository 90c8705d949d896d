// The SVG pictures' XML text: written in pieces to a stream, numbers in fixed notation with
// "." whatever the locale, text escaped.
#pragma once

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/TextCodec.h"

namespace tools {

// The document as UTF-8 bytes, handed to the stream in pieces as it grows, so that memory
// stays small whatever the drawing's size.
class XmlOut {
 public:
  explicit XmlOut(std::ostream& out) : out_(out) { buffer_.reserve(kPieceBytes + 4096); }

  XmlOut& operator<<(std::string_view s) {
    buffer_ += s;
    if (buffer_.size() >= kPieceBytes) Flush();
    return *this;
  }
  XmlOut& operator<<(char c) {
    buffer_ += c;
    return *this;
  }

  // Fixed notation with at most `decimals` decimals (trailing zeros dropped). "." whatever the
  // locale: std::to_chars never looks at it. Rounding away the last digits also keeps the
  // picture the same where the platforms' arithmetic differs in the last bit.
  void Fixed(double v, int decimals) {
    char digits[400];  // room for the 309 digits of the largest double
    const auto result = std::isfinite(v) ? std::to_chars(digits, digits + sizeof digits, v,
                                                         std::chars_format::fixed, decimals)
                                         : std::to_chars_result{digits, std::errc::value_too_large};
    if (result.ec != std::errc()) {
      *this << '0';
      return;
    }
    std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    if (text.find('.') != std::string_view::npos) {
      text = text.substr(0, text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.remove_suffix(1);
    }
    *this << (text == "-0" ? std::string_view("0") : text);
  }

  // Text content or an attribute value: the five XML specials escaped, and every character
  // XML 1.0 does not allow replaced (control characters by a blank; U+FFFE, U+FFFF and
  // surrogates without their partner by U+FFFD), so any text the host sends gives a
  // well-formed document.
  void Text(std::u16string_view text) {
    std::size_t run = 0;  // the start of the characters taken as they are
    const auto escape = [&](std::size_t k, std::string_view replacement) {
      platform::codec::AppendUtf8Bytes(text.substr(run, k - run), buffer_);
      *this << replacement;
      run = k + 1;
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
      switch (const char16_t c = text[k]) {
        case u'&': escape(k, "&amp;"); break;
        case u'<': escape(k, "&lt;"); break;
        case u'>': escape(k, "&gt;"); break;
        case u'"': escape(k, "&quot;"); break;
        case u'\'': escape(k, "&apos;"); break;
        case u'\uFFFE':
        case u'\uFFFF': escape(k, "\xEF\xBF\xBD"); break;  // U+FFFD
        default:
          if (c < 0x20) escape(k, " ");
          break;
      }
    }
    // The UTF-8 encoder puts U+FFFD for a surrogate without its partner.
    platform::codec::AppendUtf8Bytes(text.substr(run), buffer_);
    if (buffer_.size() >= kPieceBytes) Flush();
  }

  // Hands the rest to the stream; false when the stream failed at any point.
  bool Finish() {
    Flush();
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  static constexpr std::size_t kPieceBytes = 64 * 1024;

  void Flush() {
    if (!buffer_.empty()) out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  std::ostream& out_;
  std::string buffer_;
};

}  // namespace tools
