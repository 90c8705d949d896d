// The exchange library's figures from one run on one file: read, walk, write, whole echo,
// peak memory, and a whole q820-batch run against an awk token split of the same file.
//
//   echo_bench [--size-mb=100] [--polylines=100000] [--shape=drawing|tiny-lines|one-char-texts]
//              [--utf8] [--repeat=3] [--file=PATH] [--batch=PATH]
//
// Times are processor time (user + system), the best of --repeat runs: the machine may be
// shared with other work, and waiting for a processor is not the program's time.
//   read   - TJGdata::OpenTempFile in a fresh process (forked; the child's whole processor
//            time, so the first touch of its memory and its exit count too)
//   read, small pages - the same with transparent huge pages refused for the process, as on a
//            machine that gives none
//   walk   - S_Init and S_EntAllp on the data read (S_EntAll, in index order, for comparison),
//            in this process
//   write  - SaveTempFile of the commands queued by the walk, in this process
//   echo   - read, S_EntAllp and write in a fresh process, as `jwtool echo --regroup` does them
//   batch  - q820-batch on a folder holding the file as JWC_TEMP.TXT: the tool's whole run
//   awk    - awk '{n+=NF} END {print n}' on the file: a plain token split, for comparison
// Peak memory is the fresh process's high-water mark minus that of a fresh process that does
// nothing, over the file size. The file is read once before timing, so each pass finds it in
// the page cache. Sizes are MiB (2^20 bytes).
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/DrawingGenerator.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/CodePage.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Options {
  double sizeMiB = 100;
  double polylines = 100000;
  bench::DrawingShape shape = bench::DrawingShape::Drawing;
  bool utf8 = false;
  int repeat = 3;
  std::string file;   // empty: generate one
  std::string batch;  // empty: the q820-batch built beside this program
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--size-mb=", 0) == 0) {
      o.sizeMiB = std::atof(a.c_str() + 10);
    } else if (a.rfind("--polylines=", 0) == 0) {
      o.polylines = std::atof(a.c_str() + 12);
    } else if (a == "--shape=drawing") {
      o.shape = bench::DrawingShape::Drawing;
    } else if (a == "--shape=tiny-lines") {
      o.shape = bench::DrawingShape::TinyLines;
    } else if (a == "--shape=one-char-texts") {
      o.shape = bench::DrawingShape::OneCharTexts;
    } else if (a == "--utf8") {
      o.utf8 = true;
    } else if (a.rfind("--repeat=", 0) == 0) {
      o.repeat = std::max(1, std::atoi(a.c_str() + 9));
    } else if (a.rfind("--file=", 0) == 0) {
      o.file = a.substr(7);
    } else if (a.rfind("--batch=", 0) == 0) {
      o.batch = a.substr(8);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--size-mb=N] [--polylines=N] "
                   "[--shape=drawing|tiny-lines|one-char-texts] [--utf8] [--repeat=N] "
                   "[--file=PATH] [--batch=PATH]\n",
                   argv[0]);
      return false;
    }
  }
  return o.sizeMiB > 0 && o.polylines >= 0;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

// Processor time (user and system) of this process so far.
double CpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One child process: its processor time and its memory high-water mark.
struct Run {
  double cpu = 1e300;
  double peakMiB = 0;
  bool ok = false;
};

// Runs `body` in a forked child (exit status 0 when it returns) and measures the child.
Run InChild(const std::function<void()>& body) {
  Run run;
  std::fflush(nullptr);  // else the child's stdout would print what is buffered once more
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return run;
  run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.peakMiB = usage.ru_maxrss / 1024.0;
  run.ok = WIFEXITED(status);
  return run;
}

// Runs the program `argv` with stdout and stderr sent to /dev/null.
Run Program(const std::vector<std::string>& argv) {
  return InChild([&] {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(126);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(126);
    ::execvp(args[0], args.data());
    ::_exit(127);
  });
}

// The fastest of `repeat` runs, with the largest peak among them; `prepare` runs untimed
// before each.
Run Best(
    int repeat, const std::function<Run()>& measure, const std::function<void()>& prepare = [] {}) {
  Run best;
  for (int i = 0; i < repeat; ++i) {
    prepare();
    const Run r = measure();
    best.ok = r.ok;
    best.cpu = std::min(best.cpu, r.cpu);
    best.peakMiB = std::max(best.peakMiB, r.peakMiB);
  }
  return best;
}

double BestInProcess(int repeat, const std::function<void()>& pass) {
  double best = 1e300;
  for (int i = 0; i < repeat; ++i) {
    const double start = CpuSeconds();
    pass();
    best = std::min(best, CpuSeconds() - start);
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

std::string BesideThisProgram(const std::string& relative) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? relative : (self.parent_path() / relative).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;

  bench::DrawingOptions drawing;
  drawing.targetBytes = static_cast<std::size_t>(o.sizeMiB * kMiB);
  drawing.utf8 = o.utf8;
  drawing.shape = o.shape;
  if (o.file.empty() && o.shape == bench::DrawingShape::Drawing) {
    drawing.polylineShare =
        PolylineShareFor(o.polylines / o.sizeMiB, "/tmp/q820_echo_bench_sample.txt");
  }
  double fileMiB = 0;
  const std::string path = bench::PrepareBenchmarkFile(o.file, "echo_bench", drawing, fileMiB);
  if (path.empty()) return 1;
  const std::u16string in = platform::Utf8ToUtf16(path);
  const std::string outPath = path + ".echo";
  const std::u16string out = platform::Utf8ToUtf16(outPath);
  const std::string batch = o.batch.empty() ? BesideThisProgram("../tools/q820-batch") : o.batch;
  const std::filesystem::path batchFolder = "/tmp/q820_echo_bench_batch";
  std::filesystem::create_directories(batchFolder);
  std::ifstream(path, std::ios::binary).ignore(INT64_MAX);  // into the page cache

  // The fresh processes first, while this process is still small.
  const Run idle = Best(o.repeat, [] { return InChild([] {}); });
  const Run read = Best(o.repeat, [&] {
    return InChild([&] {
      TJGdata jg;
      jg.OpenTempFile(in);
    });
  });
  const Run readSmallPages = Best(o.repeat, [&] {
    return InChild([&] {
      ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
      TJGdata jg;
      jg.OpenTempFile(in);
    });
  });
  const Run echo = Best(o.repeat, [&] {
    return InChild([&] {
      TJGdata jg;
      jg.OpenTempFile(in);
      jg.S_Init();
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
      jg.SaveTempFile(out);
    });
  });
  const Run tool = Best(
      o.repeat,
      [&] {
        return Program({batch, batchFolder.string()});
      },
      [&] {
        std::filesystem::copy_file(path, batchFolder / "JWC_TEMP.TXT",
                                   std::filesystem::copy_options::overwrite_existing);
      });
  const Run awk = Best(o.repeat, [&] { return Program({"awk", "{n+=NF} END {print n}", path}); });
  std::filesystem::remove_all(batchFolder);

  TJGdata jg;
  jg.OpenTempFile(in);
  auto walk = [&](bool regroup) {
    jg.StopJwwGaibu();
    jg.S_Init();
    if (regroup) {
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
      jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
  };
  const double plainWalk = BestInProcess(o.repeat, [&] { walk(false); });
  const double regroupWalk = BestInProcess(o.repeat, [&] { walk(true); });
  const int commands = jg.t_MemN;
  const double write = BestInProcess(o.repeat, [&] { jg.SaveTempFile(out); });

  int curves = 0;
  for (int32_t k = 0; k < jg.EntLineN; ++k) curves = std::max(curves, jg.EntLine[k].CrvNo);
  std::ifstream written(outPath, std::ios::binary | std::ios::ate);
  const double outMiB = static_cast<double>(written.tellg()) / kMiB;
  std::remove(outPath.c_str());

  std::printf(
      "file         %.1f MiB in, %d entities (%d lines, %d texts), %d polylines; "
      "%.1f MiB out, %d commands\n",
      fileMiB, jg.EntN, jg.EntLineN, jg.EntTextN, curves, outMiB, commands);
  std::printf("processor time (user + system), best of %d:\n", o.repeat);
  const auto show = [&](const char* name, double seconds, const char* note) {
    std::printf("%-12s %8.1f MiB/s  (%.3f s)  %.2f x the read%s\n", name, fileMiB / seconds,
                seconds, seconds / read.cpu, note);
  };
  show("read", read.cpu, "   fresh process");
  show("read, 4K", readSmallPages.cpu, "   fresh process, no huge pages");
  show("walk", regroupWalk, "   S_EntAllp");
  show("walk (plain)", plainWalk, "   S_EntAll");
  show("write", write, "");
  show("echo", echo.cpu, "   fresh process");
  if (tool.ok) show("q820-batch", tool.cpu, "   whole run");
  if (awk.ok) show("awk split", awk.cpu, "");
  std::printf("ratios       echo / read %.2f (target <= 2)", echo.cpu / read.cpu);
  if (tool.ok && awk.ok) {
    std::printf(", q820-batch / awk split %.2f (target <= 1)", tool.cpu / awk.cpu);
  }
  std::printf("\n");
  const auto memory = [&](const char* name, const Run& r) {
    const double above = r.peakMiB - idle.peakMiB;
    std::printf("peak %-7s %.1f MiB above an idle process = %.2f x the file\n", name, above,
                above / fileMiB);
  };
  memory("read", read);
  memory("read 4K", readSmallPages);
  memory("echo", echo);
  if (tool.ok) {
    std::printf("peak batch   %.1f MiB (whole process) = %.2f x the file\n", tool.peakMiB,
                tool.peakMiB / fileMiB);
  } else {
    std::printf("q820-batch not run: %s did not exit normally (--batch=PATH)\n", batch.c_str());
  }
  return 0;
}
