// Reading throughput and peak memory of OpenTempFile on a generated host file.
//
//   reader_bench [--size-mb=100] [--utf8] [--repeat=3] [--file=PATH]
//
// A plain program rather than Google Benchmark: one read is measured in a forked child, as
// the tool reads the file once in a fresh process (its time, and its memory high-water mark
// minus its resident size before the read), which a benchmark loop inside one process cannot
// give. Every figure is from the same run:
//   count  - a plain pass that only counts the file's line breaks (1 MiB reads, memchr)
//   decode - platform::ReadTextLines with a sink that only counts lines
//   read   - TJGdata::OpenTempFile in a fresh process: the whole reader, including the first
//            touch of the memory its records need
//   warm   - the same read repeated in one process that keeps freed heap memory: the reader's
//            own work without most page faults (the entity lists' large chunks are still
//            mapped afresh, in huge pages where the kernel has them)
//   touch  - first touch of fresh memory as large as the read's peak, the part of the
//            read's time that the machine's page faults take
// The file is read once before timing, so each pass finds it in the page cache. Sizes are
// MiB (2^20 bytes); each time in the parent is the best of --repeat runs.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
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

// Processor time (user and system) of this process so far. On a machine shared with other
// work the wall-clock time of a pass includes waiting for a processor; this does not.
double CpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Timing {
  double wall = 1e300;
  double cpu = 1e300;
};

// Wall-clock and processor seconds of the fastest of `repeat` runs of `pass`.
Timing Best(int repeat, const std::function<void()>& pass) {
  Timing best;
  for (int i = 0; i < repeat; ++i) {
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    pass();
    best.wall = std::min(best.wall, SecondsSince(start));
    best.cpu = std::min(best.cpu, CpuSeconds() - cpuStart);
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

struct FreshReadResult {
  long baselineKiB = -1;
  long peakKiB = -1;
  int entities = 0;
  Timing read;
  double touchSeconds = 0;  // first touch of as much fresh memory as the read's peak
};

// Reads the file once in a child process: its time, its memory high-water mark, and the time
// the same amount of fresh memory takes to touch.
FreshReadResult ReadInFreshProcess(const std::u16string& path) {
  FreshReadResult result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    {
      // "5" resets the high-water mark to the present resident size (Linux 4.0 and later).
      std::ofstream("/proc/self/clear_refs") << "5";
    }
    FreshReadResult r;
    r.baselineKiB = StatusKiB("VmRSS");
    {
      TJGdata jg;
      r.read = Best(1, [&] { jg.OpenTempFile(path); });
      r.entities = jg.EntN;
      r.peakKiB = StatusKiB("VmHWM");
    }
    if (r.peakKiB > r.baselineKiB) {
      const std::size_t bytes = static_cast<std::size_t>(r.peakKiB - r.baselineKiB) * 1024;
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<char[]> fresh(new char[bytes]);
      for (std::size_t k = 0; k < bytes; k += 4096) fresh[k] = 1;
      r.touchSeconds = SecondsSince(start);
    }
    const ssize_t written = ::write(fds[1], &r, sizeof r);
    ::_exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
  }
  ::close(fds[1]);
  if (child > 0) {
    if (::read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) {
      result = FreshReadResult{};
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

  bench::DrawingOptions drawing;
  drawing.targetBytes = static_cast<std::size_t>(o.sizeMiB * kMiB);
  drawing.utf8 = o.utf8;
  double fileMiB = 0;
  const std::string path = bench::PrepareBenchmarkFile(o.file, "reader_bench", drawing, fileMiB);
  if (path.empty()) return 1;
  const std::u16string path16 = platform::Utf8ToUtf16(path);

  // The fresh read first, while this process is still small.
  const FreshReadResult fresh = ReadInFreshProcess(path16);

  std::size_t breaks = CountLineBreaks(path);  // also brings the file into the page cache
  const Timing count = Best(o.repeat, [&] { breaks = CountLineBreaks(path); });

  std::size_t decodedLines = 0;
  const Timing decode = Best(o.repeat, [&] {
    decodedLines = 0;
    platform::TextEncoding found;
    platform::ReadTextLines(
        path16, [&](std::u16string_view) { ++decodedLines; }, found);
  });

  // Freed memory stays in the process from here on, so repeated reads reuse mapped pages.
  ::mallopt(M_TRIM_THRESHOLD, INT32_MAX);
  ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
  int entities = 0;
  const Timing warm = Best(o.repeat + 1, [&] {
    TJGdata jg;
    jg.OpenTempFile(path16);
    entities = jg.EntN;
  });

  std::printf("file     %.1f MiB, %zu line breaks, %zu lines decoded, %d entities read\n", fileMiB,
              breaks, decodedLines, entities);
  const auto show = [&](const char* name, const Timing& t, const char* note) {
    std::printf("%-8s %7.1f MiB/s (%.3f s)   processor time: %7.1f MiB/s (%.3f s)%s\n", name,
                fileMiB / t.wall, t.wall, fileMiB / t.cpu, t.cpu, note);
  };
  show("count", count, "");
  show("decode", decode, "");
  show("read", fresh.read, "   in a fresh process");
  show("warm", warm, "   memory already mapped");
  std::printf(
      "ratios   read / count %.1f (processor time %.1f), warm / count %.1f (%.1f), "
      "warm / decode %.1f (%.1f)\n",
      fresh.read.wall / count.wall, fresh.read.cpu / count.cpu, warm.wall / count.wall,
      warm.cpu / count.cpu, warm.wall / decode.wall, warm.cpu / decode.cpu);
  if (fresh.peakKiB >= 0 && fresh.baselineKiB >= 0) {
    const double peakMiB = (fresh.peakKiB - fresh.baselineKiB) / 1024.0;
    std::printf(
        "memory   %.1f MiB peak above the baseline of %.1f MiB = %.2f x the file size "
        "(%d entities)\n",
        peakMiB, fresh.baselineKiB / 1024.0, peakMiB / fileMiB, fresh.entities);
    std::printf("touch    %.3f s to first touch %.1f MiB of fresh memory (%.0f MiB/s)\n",
                fresh.touchSeconds, peakMiB, peakMiB / fresh.touchSeconds);
  } else {
    std::printf("memory   not measured (no /proc/self/status)\n");
  }
  return 0;
}
