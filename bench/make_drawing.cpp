// Writes one generated exchange file, for the benchmark scripts:
//   make_drawing --shape=NAME [--size-mb=50] [--texts=S] [--circles=S] [--arcs=S]
//                [--polylines=S] [--per-layer=N] OUT
// NAME is a DrawingShape name ("drawing", "short-texts", "mixed", ...); the shares S (0 to 1)
// and the entities per layer only shape a "drawing".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/DrawingGenerator.h"

int main(int argc, char** argv) {
  bench::DrawingOptions options;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Returns what follows the prefix. Each caller has already matched that prefix, so an empty
    // result means nothing was typed after the equals sign, which atof, atoi and strtoull all read
    // as 0.
    const auto value = [&a](const char* prefix) {
      const std::string p = prefix;
      return a.starts_with(p) ? a.substr(p.size()) : std::string();
    };
    if (a.starts_with("--shape=")) {
      if (!bench::ShapeNamed(value("--shape="), options.shape)) {
        std::fprintf(stderr, "unknown shape: %s\n", a.c_str());
        return 64;
      }
    } else if (a.starts_with("--size-mb=")) {
      // The shift turns whole MiB into bytes, so 50 becomes 52,428,800. strtoull stops at the
      // first character that is not a digit: 1.5 counts as 1, and a value below one MiB, such as
      // 0.5, becomes 0.
      options.targetBytes = std::strtoull(value("--size-mb=").c_str(), nullptr, 10) << 20;
    } else if (a.starts_with("--texts=")) {
      options.textShare = std::atof(value("--texts=").c_str());
    } else if (a.starts_with("--circles=")) {
      options.circleShare = std::atof(value("--circles=").c_str());
    } else if (a.starts_with("--arcs=")) {
      options.arcShare = std::atof(value("--arcs=").c_str());
    } else if (a.starts_with("--polylines=")) {
      options.polylineShare = std::atof(value("--polylines=").c_str());
    } else if (a.starts_with("--per-layer=")) {
      options.entitiesPerLayer = std::atoi(value("--per-layer=").c_str());
    } else if (!a.starts_with("--") && out.empty()) {
      // Only the first bare argument becomes the output path; a second one falls through to the
      // error branch below.
      out = a;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
      return 64;
    }
  }
  // Checked after the loop because the path may stand anywhere among the options. Command-line
  // errors exit with 64 and a failed write with 1, so a calling script can tell them apart.
  if (out.empty()) {
    std::fprintf(stderr, "usage: make_drawing --shape=NAME [--size-mb=50] [options] OUT\n");
    return 64;
  }
  bench::DrawingSummary made;
  if (!bench::GenerateHostFile(out, options, &made)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %zu bytes, %zu lines\n", out.c_str(), made.bytes, made.lines);
  return 0;
}
