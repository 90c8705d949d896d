// Time per call of the correctly rounded trigonometry on the arguments a drawing gives
// (angles of a few turns, vectors of drawing coordinates) and on large radians, where the
// reduction does the most work. The rare slower evaluation is not included.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/Trigonometry.h"

namespace {

const std::vector<double>& Angles() {
  static const std::vector<double> angles = {0.5235987755982988, -2.1537410750528,
                                             4.71238898038469,   0.0174532925199433,
                                             12.566370614359172, -0.7853981633974483};
  return angles;
}

void BM_Sin(benchmark::State& state) {
  for (auto _ : state)
    for (const double x : Angles()) benchmark::DoNotOptimize(trig::Sin(x));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Angles().size()));
}
BENCHMARK(BM_Sin);

void BM_CosExtended(benchmark::State& state) {
  for (auto _ : state)
    for (const double x : Angles()) benchmark::DoNotOptimize(trig::CosExtended(x));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Angles().size()));
}
BENCHMARK(BM_CosExtended);

void BM_SinLargeArgument(benchmark::State& state) {
  const std::vector<double> large = {1e22, 1e300, 6381956970095103.0 * 0x1p797};
  for (auto _ : state)
    for (const double x : large) benchmark::DoNotOptimize(trig::Sin(x));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * large.size()));
}
BENCHMARK(BM_SinLargeArgument);

void BM_Atan2Extended(benchmark::State& state) {
  const std::vector<std::pair<arith::Extended, arith::Extended>> vectors = {
      {3, 4}, {-2730.5, 910}, {1e-3, -5000}, {-36236.25, -28908.5}, {1, 1e-9}};
  for (auto _ : state)
    for (const auto& [y, x] : vectors) benchmark::DoNotOptimize(trig::Atan2Extended(y, x));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * vectors.size()));
}
BENCHMARK(BM_Atan2Extended);

}  // namespace

BENCHMARK_MAIN();
