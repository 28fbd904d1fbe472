// Extraction throughput on the legacy-method fixture archives, beside
// `unzip -p` on the same archives (reduce has no peer: Debian's unzip lacks
// it). Each side repeats until it has written about 20 MB, timed on the wall
// clock (a child's work is no CPU time of ours). unzip's rate and the ratio
// (unzip's time over ours: above 1, we are faster) leave out its process
// start, measured as `unzip -l` of the same archive; the start is shown on
// its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "install/archive.h"

namespace {

const char* const Archives[] = {
    "m0-stored.zip",           "m1-shrink.zip",           "m2-reduce1.zip",
    "m3-reduce2.zip",          "m4-reduce3.zip",          "m5-reduce4.zip",
    "m6-implode-4k-lit.zip",   "m6-implode-4k-nolit.zip", "m6-implode-8k-lit.zip",
    "m6-implode-8k-nolit.zip",
};
constexpr double TargetBytes = 20e6;

std::string Fixture(const std::string& name) {
  return std::string(TAV_SOURCE_DIR) + "/tests/fixtures/zip/" + name;
}

bool Reduced(const std::string& name) { return name.find("reduce") != std::string::npos; }

// Uncompressed bytes of one pass, from a first extraction.
uint64_t PassBytes(const std::string& archive, const std::string& dest) {
  uint64_t total = 0;
  ArchiveHooks h;
  h.OnFileDone = [&](const ZipMember& m, const std::string&, uint16_t s) {
    total += m.UncompressedSize;
    return s == 0;
  };
  if (ExtractArchive(archive, dest, h) != 0) std::abort();
  return total;
}

std::string ScratchFolder() {
  static std::string dir = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string t = base + "/tavbenchXXXXXX";
    if (!mkdtemp(t.data())) std::abort();
    return t;
  }();
  return dir;
}

// The fastest pass of each side on each archive: a process start minus
// another is only as steady as the quietest of them.
std::map<std::string, double> Fastest;

// Times every pass on the wall clock: a child's work is no CPU time of ours.
template <typename Pass>
void Passes(benchmark::State& state, const std::string& key, uint64_t bytes, Pass pass) {
  double fastest = 1e9;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!pass()) state.SkipWithError("the pass failed");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    fastest = std::min(fastest, s);
  }
  Fastest[key] = fastest;
  state.SetBytesProcessed(int64_t(bytes * state.iterations()));
}

void Ours(benchmark::State& state, std::string archive) {
  std::string path = Fixture(archive), dest = ScratchFolder();
  uint64_t bytes = PassBytes(path, dest);
  ArchiveHooks h;
  Passes(state, "ours " + archive, bytes, [&] { return ExtractArchive(path, dest, h) == 0; });
}

void Unzip(benchmark::State& state, std::string archive, std::string option) {
  std::string path = Fixture(archive);
  uint64_t bytes = PassBytes(path, ScratchFolder());
  std::string command = "unzip " + option + " '" + path + "' > /dev/null";
  Passes(state, "unzip " + option + " " + archive, bytes,
         [&] { return std::system(command.c_str()) == 0; });
}

}  // namespace

int main(int argc, char** argv) {
  bool haveUnzip = std::system("command -v unzip >/dev/null 2>&1") == 0;
  for (const char* a : Archives) {
    uint64_t bytes = PassBytes(Fixture(a), ScratchFolder());
    auto iterations = benchmark::IterationCount(TargetBytes / double(bytes) + 1);
    benchmark::RegisterBenchmark((std::string("Extract/") + a).c_str(), Ours, std::string(a))
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (haveUnzip && !Reduced(a)) {
      for (const char* option : {"-p", "-l"})
        benchmark::RegisterBenchmark(
            (std::string(option[1] == 'p' ? "UnzipP/" : "UnzipL/") + a).c_str(), Unzip,
            std::string(a), std::string(option))
            ->Iterations(iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-26s %10s %11s %7s %14s\n", "archive", "ours MB/s", "unzip MB/s", "ratio",
              "unzip start ms");
  for (const char* a : Archives) {
    const double bytes = double(PassBytes(Fixture(a), ScratchFolder()));
    const std::string name(a);
    if (!Fastest.count("ours " + name)) continue;
    const double ours = Fastest["ours " + name];
    if (!Fastest.count("unzip -p " + name) || !Fastest.count("unzip -l " + name)) {
      std::printf("%-26s %10.1f %11s %7s %14s\n", a, bytes / ours / 1e6, "-", "-", "-");
      continue;
    }
    const double start = Fastest["unzip -l " + name];
    const double net = Fastest["unzip -p " + name] - start;
    std::printf("%-26s %10.1f %11.1f %7.2f %14.2f\n", a, bytes / ours / 1e6, bytes / net / 1e6,
                net / ours, start * 1e3);
  }
  std::printf(
      "(the fastest pass of each; unzip's rate and the ratio, its time over ours, leave "
      "out its process start)\n");
  std::filesystem::remove_all(ScratchFolder());
  return 0;
}
