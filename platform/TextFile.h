// Whole-file text input and output with byte-order-mark detection.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The encoding a text file was read in, or is to be written in.
enum class TextEncoding {
  Ansi,     // the ANSI code page (see CodePage.h); no byte-order mark
  Utf8,     // UTF-8 with the mark EF BB BF
  Utf16LE,  // UTF-16 little-endian with the mark FF FE
  Utf16BE,  // UTF-16 big-endian with the mark FE FF
};

// Receives one line of text, without its line break. The view is valid only during the call.
using LineSink = std::function<void(std::u16string_view line)>;

// Reads the file at `path`, taking the encoding from its byte-order mark (UTF-8, UTF-16 LE,
// UTF-16 BE), else the ANSI code page; the mark is not part of the text. The text is split at
// CR LF, CR or LF, and a final line break makes no extra line. Each line goes to `sink` in
// file order while the file is read in pieces, so memory stays bounded whatever its size.
// Undecodable bytes become U+FFFD; an odd trailing byte of a UTF-16 file becomes U+FFFD.
// A file that another program holds without sharing it for reading is tried again for about
// a second; one that a program of the project is writing in place (or putting right) is
// waited for, about twenty seconds at most, and the old bytes of such a save cut short are
// put back first: never torn bytes. Returns false when the file cannot be opened or read (a folder,
// say): the sink is not called, unless reading fails in the middle of the file, and `found` is left
// unchanged.
bool ReadTextLines(const std::u16string& path, const LineSink& sink, TextEncoding& found);

// The same reading of text already in memory (`bytes` holds what the file would): the
// encoding is detected, decoded and split by the same rules, a piece at a time, and `found`
// is always set.
void ReadTextLines(std::string_view bytes, const LineSink& sink, TextEncoding& found);

// Convenience form of ReadTextLines that collects every line into `lines` (replaced only on
// success).
bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& found);

// Supplies the line at a position from 0 to the count given to SaveTextLines minus one.
using LineSource = std::function<std::u16string_view(std::size_t index)>;

// A line to save, given either as ASCII bytes (every byte below 0x80), which are its bytes in
// the ANSI code page and in UTF-8 alike and so are copied as they are, or as UTF-16 text.
struct SavedLine {
  bool ascii;
  std::string_view bytes;    // when ascii
  std::u16string_view text;  // otherwise
};
using SavedLineSource = std::function<SavedLine(std::size_t index)>;

// Receives the next piece of a file's bytes, valid only during the call; returns false to
// stop.
using EncodedPieceSink = std::function<bool(std::string_view piece)>;

// Encodes `count` lines, each followed by CR LF, in `encoding` (a UTF encoding gets its
// byte-order mark first) and hands the bytes to `sink` in pieces of about a megabyte, so
// only one piece is held at a time. Characters the ANSI code page cannot hold become '?'
// (CodePage.h). False when the sink stopped.
bool EncodeLines(std::size_t count, const SavedLineSource& line, TextEncoding encoding,
                 const EncodedPieceSink& sink);

// Writes the bytes EncodeLines gives for these lines through SaveFile (FileSystem.h), piece
// by piece as they are encoded: true exactly when `path` then holds them; on failure `path`
// is never left half-written and a complete file is kept.
bool SaveTextLines(const std::u16string& path, std::size_t count, const LineSource& line,
                   TextEncoding encoding);
bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding);

// SaveTextLines for lines given either way.
bool SaveLines(const std::u16string& path, std::size_t count, const SavedLineSource& line,
               TextEncoding encoding);

}  // namespace platform
