// Reading throughput and peak memory of OpenTempFile on a generated host file.
//
//   reader_bench [--size-mb=100] [--utf8] [--repeat=3] [--file=PATH]
//
// A plain program rather than Google Benchmark: the peak memory of one read is measured in
// a forked child (its high-water mark minus its resident size before the read), which a
// benchmark loop inside one process cannot give. Every figure is from the same run:
//   count  - a plain pass that only counts the file's line breaks (1 MiB reads, memchr)
//   decode - platform::ReadTextLines with a sink that only counts lines
//   read   - TJGdata::OpenTempFile, the whole reader
// The file is read once before timing, so each pass finds it in the page cache. Sizes are
// MiB (2^20 bytes); each time is the best of --repeat runs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/DrawingGenerator.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Options {
  double sizeMiB = 100;
  bool utf8 = false;
  int repeat = 3;
  std::string file;  // empty: generate one
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--size-mb=", 0) == 0) {
      o.sizeMiB = std::atof(a.c_str() + 10);
    } else if (a == "--utf8") {
      o.utf8 = true;
    } else if (a.rfind("--repeat=", 0) == 0) {
      o.repeat = std::max(1, std::atoi(a.c_str() + 9));
    } else if (a.rfind("--file=", 0) == 0) {
      o.file = a.substr(7);
    } else {
      std::fprintf(stderr, "usage: %s [--size-mb=N] [--utf8] [--repeat=N] [--file=PATH]\n",
                   argv[0]);
      return false;
    }
  }
  return o.sizeMiB > 0;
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

std::size_t CountLineBreaks(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::vector<char> piece(1 << 20);
  std::size_t breaks = 0;
  std::size_t got;
  while ((got = std::fread(piece.data(), 1, piece.size(), f)) > 0) {
    const char* p = piece.data();
    const char* end = p + got;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
      ++breaks;
      ++p;
    }
  }
  std::fclose(f);
  return breaks;
}

// A kB figure from /proc/self/status ("VmRSS", "VmHWM"); -1 when missing.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return -1;
}

struct MemoryResult {
  long baselineKiB = -1;
  long peakKiB = -1;
  int entities = 0;
};

// Reads the file once in a child process and reports its memory high-water mark.
MemoryResult MeasurePeakMemory(const std::u16string& path) {
  MemoryResult result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    {
      // "5" resets the high-water mark to the present resident size (Linux 4.0 and later).
      std::ofstream("/proc/self/clear_refs") << "5";
    }
    MemoryResult r;
    r.baselineKiB = StatusKiB("VmRSS");
    {
      TJGdata jg;
      jg.OpenTempFile(path);
      r.entities = jg.EntN;
      r.peakKiB = StatusKiB("VmHWM");
    }
    const ssize_t written = ::write(fds[1], &r, sizeof r);
    ::_exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
  }
  ::close(fds[1]);
  if (child > 0) {
    if (::read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) {
      result = MemoryResult{};
    }
    ::waitpid(child, nullptr, 0);
  }
  ::close(fds[0]);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;

  std::string path = o.file;
  if (path.empty()) {
    path = "/tmp/q820_reader_bench_" + std::to_string(static_cast<long>(o.sizeMiB)) +
           (o.utf8 ? "_utf8" : "_ansi") + ".txt";
    bench::DrawingOptions drawing;
    drawing.targetBytes = static_cast<std::size_t>(o.sizeMiB * kMiB);
    drawing.utf8 = o.utf8;
    bench::DrawingSummary made;
    if (!bench::GenerateHostFile(path, drawing, &made)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("generated %s: %.1f MiB, %zu lines (%zu line entities, %zu texts, %zu circles, "
                "%zu arcs, %zu polylines)\n",
                path.c_str(), made.bytes / kMiB, made.lines, made.lineEntities, made.texts,
                made.circles, made.arcs, made.polylines);
  }
  const std::u16string path16 = platform::Utf8ToUtf16(path);

  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  const double fileMiB = static_cast<double>(probe.tellg()) / kMiB;
  if (fileMiB <= 0) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }

  // Memory first, while this process is still small.
  const MemoryResult memory = MeasurePeakMemory(path16);

  std::size_t breaks = CountLineBreaks(path);  // also brings the file into the page cache
  const double countSeconds = BestSeconds(o.repeat, [&] { breaks = CountLineBreaks(path); });

  std::size_t decodedLines = 0;
  const double decodeSeconds = BestSeconds(o.repeat, [&] {
    decodedLines = 0;
    platform::TextEncoding found;
    platform::ReadTextLines(path16, [&](std::u16string_view) { ++decodedLines; }, found);
  });

  int entities = 0;
  const double readSeconds = BestSeconds(o.repeat, [&] {
    TJGdata jg;
    jg.OpenTempFile(path16);
    entities = jg.EntN;
  });

  std::printf("file     %.1f MiB, %zu line breaks, %zu lines decoded, %d entities read\n",
              fileMiB, breaks, decodedLines, entities);
  std::printf("count    %8.1f MiB/s  (%.3f s)\n", fileMiB / countSeconds, countSeconds);
  std::printf("decode   %8.1f MiB/s  (%.3f s)\n", fileMiB / decodeSeconds, decodeSeconds);
  std::printf("read     %8.1f MiB/s  (%.3f s)  %.2f x the count pass, %.2f x the decode pass\n",
              fileMiB / readSeconds, readSeconds, readSeconds / countSeconds,
              readSeconds / decodeSeconds);
  if (memory.peakKiB >= 0 && memory.baselineKiB >= 0) {
    const double peakMiB = (memory.peakKiB - memory.baselineKiB) / 1024.0;
    std::printf("memory   %.1f MiB peak above the baseline of %.1f MiB = %.2f x the file size "
                "(%d entities)\n",
                peakMiB, memory.baselineKiB / 1024.0, peakMiB / fileMiB, memory.entities);
  } else {
    std::printf("memory   not measured (no /proc/self/status)\n");
  }
  return 0;
}
