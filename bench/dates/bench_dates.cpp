// Day number <-> date text and 6-byte real encode/decode, per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/dates.h"
#include "services/numbers.h"
#include "services/real6.h"

namespace {

// Shared by both directions, so the texts made for the parsing benchmark are in the style it
// reads.
const DateStyle Style{0, 0};

// Days spread over the years 1 to 9999, on both sides of the reform.
std::vector<long> Days() {
  std::vector<long> days;
  // The step of 9973 days, a little over 27 years, gives 367 day numbers.
  for (long n = -722815; n < 2929245; n += 9973) days.push_back(n);
  return days;
}

void BM_DayNumberToDate(benchmark::State& state) {
  std::vector<long> days = Days();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = DayNumberToDate(static_cast<double>(days[i]), Style);
    benchmark::DoNotOptimize(text);
    // Wraps by comparison, which spares the timed loop a division.
    if (++i == days.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DayNumberToDate);

void BM_DateToDayNumber(benchmark::State& state) {
  std::vector<std::string> texts;
  // The texts are made before the loop, so only the parsing is timed.
  for (long n : Days()) texts.push_back(DayNumberToDate(static_cast<double>(n), Style));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateToDayNumber(texts[i], Style));
    if (++i == texts.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DateToDayNumber);

std::vector<double> Values() {
  std::vector<double> values;
  std::uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 4096; ++i) {
    // A xorshift generator with a fixed start, so each run sees the same values. The state must
    // not be zero, or it would stay zero.
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    // The shift leaves 44 bits, so the signed value is never negative and a double holds it
    // exactly. Dividing by 1024 gives fractions: 1536 becomes 1.5, and results stay below 2 to the
    // 34th.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(x >> 20)) / 1024.0);
  }
  return values;
}

void BM_RealEncode(benchmark::State& state) {
  std::vector<double> values = Values();
  std::uint8_t bytes[RealSize];
  std::size_t i = 0;
  for (auto _ : state) {
    RealToBytes(values[i], bytes);
    benchmark::DoNotOptimize(bytes);
    if (++i == values.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealEncode);

void BM_RealDecode(benchmark::State& state) {
  std::vector<Real6> reals;
  // Encoding is done ahead, so the loop times decoding alone.
  for (double v : Values()) reals.push_back(EncodeReal(v));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeReal(reals[i]));
    if (++i == reals.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealDecode);

// The number text a real field shows, for comparison.
void BM_FormatReal(benchmark::State& state) {
  std::vector<double> values;
  // Rounding beforehand keeps its cost out of the loop, which then times FormatReal on values
  // already passed through RoundToReal.
  for (double v : Values()) values.push_back(RoundToReal(v));
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = FormatReal(values[i], 12, 2);
    benchmark::DoNotOptimize(text);
    if (++i == values.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatReal);

}  // namespace

BENCHMARK_MAIN();
