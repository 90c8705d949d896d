// Echo throughput: reading a generated host file, writing every entity back with the
// polylines regrouped (S_EntAllp), and saving the commands, against the read alone.
//
//   echo_bench [--size-mb=100] [--polylines=100000] [--utf8] [--repeat=3] [--file=PATH]
//
// Every figure is from the same run, each time the best of --repeat runs, sizes in MiB
// (2^20 bytes) of the input file:
//   read   - TJGdata::OpenTempFile
//   walk   - S_Init and S_EntAllp on the data read (S_EntAll, in index order, for comparison)
//   write  - SaveTempFile of the commands queued by the walk
//   echo   - the three in one go, as `jwtool echo --regroup` does them
// The file is read once before timing, so each pass finds it in the page cache.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "bench/DrawingGenerator.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/CodePage.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Options {
  double sizeMiB = 100;
  double polylines = 100000;
  bool utf8 = false;
  int repeat = 3;
  std::string file;  // empty: generate one
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--size-mb=", 0) == 0) {
      o.sizeMiB = std::atof(a.c_str() + 10);
    } else if (a.rfind("--polylines=", 0) == 0) {
      o.polylines = std::atof(a.c_str() + 12);
    } else if (a == "--utf8") {
      o.utf8 = true;
    } else if (a.rfind("--repeat=", 0) == 0) {
      o.repeat = std::max(1, std::atoi(a.c_str() + 9));
    } else if (a.rfind("--file=", 0) == 0) {
      o.file = a.substr(7);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--size-mb=N] [--polylines=N] [--utf8] [--repeat=N] "
                   "[--file=PATH]\n",
                   argv[0]);
      return false;
    }
  }
  return o.sizeMiB > 0 && o.polylines >= 0;
}

// Seconds of the fastest of `repeat` runs of `pass`.
double BestSeconds(int repeat, const std::function<void()>& pass) {
  double best = 1e300;
  for (int i = 0; i < repeat; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// The polyline share that gives about `polylinesPerMiB`: polylines are larger than the other
// entities, so the share is refined on small samples until the count per MiB fits.
double PolylineShareFor(double polylinesPerMiB, const std::string& samplePath) {
  constexpr double kSampleMiB = 16;
  bench::DrawingOptions sample;
  sample.targetBytes = static_cast<std::size_t>(kSampleMiB * kMiB);
  sample.polylineShare = 0.05;
  for (int step = 0; step < 4; ++step) {
    bench::DrawingSummary made;
    if (!bench::GenerateHostFile(samplePath, sample, &made) || made.polylines == 0) break;
    const double perMiB = made.polylines / (made.bytes / kMiB);
    sample.polylineShare = std::min(0.9, sample.polylineShare * polylinesPerMiB / perMiB);
  }
  std::remove(samplePath.c_str());
  return sample.polylineShare;
}

void Report(const char* name, double fileMiB, double seconds, double readSeconds) {
  std::printf("%-12s %8.1f MiB/s  (%.3f s)  %.2f x the read\n", name, fileMiB / seconds, seconds,
              seconds / readSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;

  bench::DrawingOptions drawing;
  drawing.targetBytes = static_cast<std::size_t>(o.sizeMiB * kMiB);
  drawing.utf8 = o.utf8;
  if (o.file.empty()) {
    drawing.polylineShare =
        PolylineShareFor(o.polylines / o.sizeMiB, "/tmp/q820_echo_bench_sample.txt");
  }
  double fileMiB = 0;
  const std::string path = bench::PrepareBenchmarkFile(o.file, "echo_bench", drawing, fileMiB);
  if (path.empty()) return 1;
  const std::u16string in = platform::Utf8ToUtf16(path);
  const std::string outPath = path + ".echo";
  const std::u16string out = platform::Utf8ToUtf16(outPath);

  TJGdata jg;
  jg.OpenTempFile(in);  // also brings the file into the page cache
  const double readSeconds = BestSeconds(o.repeat, [&] {
    TJGdata fresh;
    fresh.OpenTempFile(in);
  });

  auto walk = [&](bool regroup) {
    jg.StopJwwGaibu();
    jg.S_Init();
    if (regroup) {
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
      jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
  };
  const double plainWalkSeconds = BestSeconds(o.repeat, [&] { walk(false); });
  const double walkSeconds = BestSeconds(o.repeat, [&] { walk(true); });
  const int commands = jg.t_MemN;
  const double writeSeconds = BestSeconds(o.repeat, [&] { jg.SaveTempFile(out); });

  const double echoSeconds = BestSeconds(o.repeat, [&] {
    TJGdata echo;
    echo.OpenTempFile(in);
    echo.S_Init();
    echo.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    echo.SaveTempFile(out);
  });

  int curves = 0;
  for (int32_t k = 0; k < jg.EntLineN; ++k) curves = std::max(curves, jg.EntLine[k].CrvNo);
  std::ifstream written(outPath, std::ios::binary | std::ios::ate);
  const double outMiB = static_cast<double>(written.tellg()) / kMiB;
  std::printf("file         %.1f MiB in, %d entities, %d polylines; %.1f MiB out, %d commands\n",
              fileMiB, jg.EntN, curves, outMiB, commands);
  Report("read", fileMiB, readSeconds, readSeconds);
  Report("walk", fileMiB, walkSeconds, readSeconds);
  Report("walk (plain)", fileMiB, plainWalkSeconds, readSeconds);
  Report("write", fileMiB, writeSeconds, readSeconds);
  Report("echo", fileMiB, echoSeconds, readSeconds);
  std::remove(outPath.c_str());
  return 0;
}
