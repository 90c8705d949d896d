// Google Benchmark figures for the reader's stages: splitting one line into tokens, reading
// one number, and reading a small generated host file whole (bytes per second over many
// iterations).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/DrawingGenerator.h"
#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/Tokenizer.h"
#include "platform/CodePage.h"

namespace {

// The tokenizer is built before the timed loop, so its construction is not part of the figure.
void BM_SplitLine(benchmark::State& state, std::u16string line) {
  jww::LineTokenizer tokenizer;
  for (auto _ : state) benchmark::DoNotOptimize(tokenizer.Split(line));
  // Counts two bytes per UTF-16 unit: the 34 characters of the line_entity case make 68 bytes per
  // iteration. This is the size in memory, not in a host file.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size() * 2));
}
BENCHMARK_CAPTURE(BM_SplitLine, line_entity, std::u16string(u"-12345.6789012345 2730.5 3640 -910"));
// Has spaces, further quotes and non-ASCII characters after the opening quote, unlike the purely
// numeric line above.
BENCHMARK_CAPTURE(BM_SplitLine, text, std::u16string(u"ch 100 -500 1 0 \"寸法 \"A\" 通り"));

// The numbers a drawing holds: integers, halves and 15-digit coordinates.
void BM_StrToFloatZ(benchmark::State& state) {
  const std::vector<std::u16string> numbers = {
      u"-45500", u"36236.247193553", u"28908.5",           u"-34952.4285998069",
      u"0",      u"2730.5",          u"-3555.41494447136", u"52639.2291912304"};
  // Summed before timing starts; the eight strings hold 85 characters, so one iteration counts as
  // 170 bytes.
  std::size_t bytes = 0;
  for (const auto& n : numbers) bytes += n.size() * 2;
  for (auto _ : state) {
    for (const auto& n : numbers) benchmark::DoNotOptimize(StrToFloatZ(n));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  // One iteration converts the whole list, so items per second is a rate per number, not per pass.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * numbers.size()));
}
BENCHMARK(BM_StrToFloatZ);

// The same numbers written back.
void BM_FloatToText(benchmark::State& state) {
  const std::vector<double> numbers = {
      -45500, 36236.247193553, 28908.5,           -34952.4285998069,
      0,      2730.5,          -3555.41494447136, 52639.2291912304};
  // One buffer serves every call, each number overwriting the last, so no allocation by this loop
  // is timed.
  char text[kFloatTextRoom];
  for (auto _ : state) {
    for (const double n : numbers) benchmark::DoNotOptimize(WriteFloatText(text, n));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * numbers.size()));
}
BENCHMARK(BM_FloatToText);

void BM_OpenTempFile(benchmark::State& state) {
  const std::string path = "/tmp/q820_reader_micro_bench.txt";
  bench::DrawingOptions options;
  options.targetBytes = static_cast<std::size_t>(state.range(0));
  bench::DrawingSummary made;
  if (!bench::GenerateHostFile(path, options, &made)) {
    state.SkipWithError("cannot write the host file");
    // Leaves before the timed loop, which must not run once the benchmark is marked as failed.
    return;
  }
  const std::u16string path16 = platform::Utf8ToUtf16(path);
  for (auto _ : state) {
    // A new object per iteration keeps one read's entities out of the next; its construction and
    // destruction are therefore timed too.
    TJGdata jg;
    jg.OpenTempFile(path16);
    benchmark::DoNotOptimize(jg.EntN);
  }
  // Uses the size the generator reports, not the requested target.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * made.bytes));
}
// The argument reaches the function as state.range(0), here a target of 1 MiB.
BENCHMARK(BM_OpenTempFile)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
