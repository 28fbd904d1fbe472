// Additions, multiplications and divisions per second of the calculator's
// BcdReal, beside python's decimal module (libmpdec) at 18 digits on the same
// operands, in one run; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/bcdreal.h"

namespace {

constexpr std::size_t PairCount = 4096;

struct Operands {
  std::vector<std::string> texts[2];
  std::vector<BcdReal> values[2];
};

// 18-digit operands of mixed signs, exponents within a few decades, as the
// calculator sees them; no zero divisors.
const Operands& Pairs() {
  static const Operands pairs = [] {
    Operands p;
    std::mt19937_64 rng(20261222);
    for (std::size_t i = 0; i < PairCount; ++i) {
      for (int side = 0; side < 2; ++side) {
        std::string digits = std::to_string(1 + rng() % 9);
        for (int d = 1; d < 18; ++d) digits += static_cast<char>('0' + rng() % 10);
        int exponent = static_cast<int>(rng() % 21) - 10;
        std::string text =
            std::string(rng() % 2 ? "-" : "") + "0." + digits + "E" + std::to_string(exponent);
        BcdReal x;
        BcdVal(text, x);
        p.texts[side].push_back(text);
        p.values[side].push_back(x);
      }
    }
    return p;
  }();
  return pairs;
}

// Operations per second of each benchmark's last run, for the ratio table.
std::map<std::string, double>& OurRates() {
  static std::map<std::string, double> rates;
  return rates;
}

template <void (*Op)(BcdReal, BcdReal, BcdReal&)>
void Run(benchmark::State& state, const char* name) {
  const Operands& p = Pairs();
  BcdReal r;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (std::size_t i = 0; i < PairCount; ++i) {
      Op(p.values[0][i], p.values[1][i], r);
      benchmark::DoNotOptimize(r);
    }
  }
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  CalcError = false;
  double done = static_cast<double>(state.iterations()) * PairCount;
  state.SetItemsProcessed(static_cast<int64_t>(done));
  if (elapsed.count() > 0) OurRates()[name] = done / elapsed.count();
}

void Add(benchmark::State& state) { Run<BcdAdd>(state, "add"); }
void Mul(benchmark::State& state) { Run<BcdMul>(state, "mul"); }
void Div(benchmark::State& state) { Run<BcdDiv>(state, "div"); }
BENCHMARK(Add)->Name("add");
BENCHMARK(Mul)->Name("mul");
BENCHMARK(Div)->Name("div");

std::map<std::string, double> PeerRates() {
  std::map<std::string, double> rates;
  const std::string file = std::string(TAV_BINARY_DIR) + "/bench_calc_operands.txt";
  {
    std::ofstream out(file);
    const Operands& p = Pairs();
    for (std::size_t i = 0; i < PairCount; ++i)
      out << p.texts[0][i] << ' ' << p.texts[1][i] << '\n';
  }
  const std::string command =
      "python3 '" TAV_SOURCE_DIR "/bench/calc/decimal_peer.py' '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return rates;
  char name[16];
  double rate;
  while (std::fscanf(pipe, "%15s %lf", name, &rate) == 2) rates[name] = rate;
  pclose(pipe);
  std::remove(file.c_str());
  return rates;
}

// Printed when the benchmarks are done: the peer runs on the same operands.
struct RatioTable {
  // Built before this table, the statics it uses are destroyed after it.
  RatioTable() {
    OurRates();
    Pairs();
  }
  ~RatioTable() {
    if (OurRates().empty()) return;
    std::map<std::string, double> peer = PeerRates();
    std::printf("\n%-4s %16s %22s %8s\n", "op", "BcdReal ops/s", "python decimal ops/s", "ratio");
    for (const auto& [op, ours] : OurRates()) {
      double theirs = peer.count(op) ? peer[op] : 0.0;
      std::printf("%-4s %16.0f %22.0f %8.2f\n", op.c_str(), ours, theirs,
                  theirs > 0 ? ours / theirs : 0.0);
    }
    if (peer.empty())
      std::printf("(python3 with the decimal module did not run: no peer figures)\n");
  }
} ratioTable;

}  // namespace

BENCHMARK_MAIN();
