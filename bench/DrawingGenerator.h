// Writes realistic host exchange files ("JWC_TEMP.TXT") of a chosen size for benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// What the entities of a generated file are like.
enum class DrawingShape {
  Drawing,        // a realistic drawing: the shares of DrawingOptions, coordinates of 15 digits
  TinyLines,      // only line entities of one-digit coordinates ("1 2 3 4"): most entities per byte
  OneCharTexts,   // only texts of one character with one-digit numbers: largest records per byte
  ShortTexts,     // only texts "ch x y 1 0 \"t12" with coordinates of up to four digits
  ShortestTexts,  // only the shortest text there is, "ch 0 0 1 0 \"": most text records per byte
  ShortestLines,  // only the shortest line there is, "0 0 1 1": most line records per byte
  Mixed,          // a line, a circle, a text and a point in turn, coordinates of 15 digits
  Points,         // only points "pt x y", coordinates of 15 digits
};

// The name of a shape on a benchmark's command line and in its file names ("drawing",
// "tiny-lines", ...); ShapeNamed gives the shape back and false for an unknown name.
const char* ShapeName(DrawingShape shape);
bool ShapeNamed(const std::string& name, DrawingShape& shape);

struct DrawingOptions {
  DrawingShape shape = DrawingShape::Drawing;
  std::size_t targetBytes = std::size_t{100} << 20;  // the file ends at the first entity past it
  // Shares of the entities (the rest are line entities). A polyline counts as one entity and
  // is written as "pl", polylineSegments four-number lines and "#".
  double textShare = 0.02;
  double circleShare = 0.03;
  double arcShare = 0.02;
  double polylineShare = 0.01;
  int32_t polylineSegments = 8;
  int32_t entitiesPerLayer = 500;  // a new layer (and colour, line type) after this many
  bool utf8 = false;               // UTF-8 with a byte-order mark; else the ANSI code page
  uint32_t seed = 820;             // the same options give the same file
};

struct DrawingSummary {
  std::size_t bytes = 0;
  std::size_t lines = 0;         // text lines in the file
  std::size_t lineEntities = 0;  // four-number lines, polyline segments included
  std::size_t texts = 0;
  std::size_t circles = 0;
  std::size_t arcs = 0;
  std::size_t polylines = 0;
  std::size_t points = 0;
};

// Writes the file at `path` (UTF-8 path, replaced if it exists): the header lines the host
// writes (scales, paper, text types, colours, area, current attributes, indicated points),
// then entities as the host writes them, mostly line entities with coordinates of up to 15
// significant digits, with texts (Japanese, blanks and quotes inside), circles, arcs and
// polylines mixed in. Returns false when the file cannot be written; `summary` (may be
// null) then holds what was written so far.
bool GenerateHostFile(const std::string& path, const DrawingOptions& options,
                      DrawingSummary* summary);

// The file a benchmark measures: `file` when it is given, else a file of `options` generated
// as /tmp/q820_<name>_<shape>_<size>_<encoding>.txt and described on stdout. Sets `megabytes` to
// its size in MiB. Returns the file's path, or an empty text (with a message on stderr) when it
// cannot be written or read.
std::string PrepareBenchmarkFile(const std::string& file, const std::string& name,
                                 const DrawingOptions& options, double& megabytes);

}  // namespace bench
