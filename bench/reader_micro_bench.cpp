// Google Benchmark figures for the reader's stages: splitting one line into tokens, and
// reading a small generated host file whole (bytes per second over many iterations).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/DrawingGenerator.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/Tokenizer.h"
#include "platform/CodePage.h"

namespace {

void BM_SplitLine(benchmark::State& state, std::u16string line) {
  jww::LineTokenizer tokenizer;
  for (auto _ : state) benchmark::DoNotOptimize(tokenizer.Split(line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size() * 2));
}
BENCHMARK_CAPTURE(BM_SplitLine, line_entity, std::u16string(u"-12345.6789012345 2730.5 3640 -910"));
BENCHMARK_CAPTURE(BM_SplitLine, text, std::u16string(u"ch 100 -500 1 0 \"寸法 \"A\" 通り"));

void BM_OpenTempFile(benchmark::State& state) {
  const std::string path = "/tmp/q820_reader_micro_bench.txt";
  bench::DrawingOptions options;
  options.targetBytes = static_cast<std::size_t>(state.range(0));
  bench::DrawingSummary made;
  if (!bench::GenerateHostFile(path, options, &made)) {
    state.SkipWithError("cannot write the host file");
    return;
  }
  const std::u16string path16 = platform::Utf8ToUtf16(path);
  for (auto _ : state) {
    TJGdata jg;
    jg.OpenTempFile(path16);
    benchmark::DoNotOptimize(jg.EntN);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * made.bytes));
}
BENCHMARK(BM_OpenTempFile)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
