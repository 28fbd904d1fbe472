// Extraction throughput on the legacy-method fixture archives, beside
// `unzip -p` on the same archives (reduce has no peer: Debian's unzip lacks
// it). Each side repeats until it has written about 20 MB; the ratio printed
// at the end is unzip's time over ours (above 1: we are faster); "net" first
// takes off unzip's start-up, measured as `unzip -l` of the same archive.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "install/archive.h"

namespace {

const char* const Archives[] = {
    "m0-stored.zip",         "m1-shrink.zip",          "m2-reduce1.zip",
    "m3-reduce2.zip",        "m4-reduce3.zip",         "m5-reduce4.zip",
    "m6-implode-4k-lit.zip", "m6-implode-4k-nolit.zip", "m6-implode-8k-lit.zip",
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

void Ours(benchmark::State& state, std::string archive) {
  std::string path = Fixture(archive), dest = ScratchFolder();
  uint64_t bytes = PassBytes(path, dest);
  ArchiveHooks h;
  for (auto _ : state)
    if (ExtractArchive(path, dest, h) != 0) state.SkipWithError("extraction failed");
  state.SetBytesProcessed(int64_t(bytes * state.iterations()));
}

void Unzip(benchmark::State& state, std::string archive, std::string option) {
  std::string path = Fixture(archive);
  uint64_t bytes = PassBytes(path, ScratchFolder());
  std::string command = "unzip " + option + " '" + path + "' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
  state.SetBytesProcessed(int64_t(bytes * state.iterations()));
}

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0)
        Seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Seconds;
};

}  // namespace

int main(int argc, char** argv) {
  bool haveUnzip = std::system("command -v unzip >/dev/null 2>&1") == 0;
  for (const char* a : Archives) {
    uint64_t bytes = PassBytes(Fixture(a), ScratchFolder());
    auto iterations = benchmark::IterationCount(TargetBytes / double(bytes) + 1);
    benchmark::RegisterBenchmark((std::string("Extract/") + a).c_str(), Ours, std::string(a))
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    if (haveUnzip && !Reduced(a)) {
      benchmark::RegisterBenchmark((std::string("UnzipP/") + a).c_str(), Unzip, std::string(a),
                                   std::string("-p"))
          ->Iterations(iterations)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("UnzipL/") + a).c_str(), Unzip, std::string(a),
                                   std::string("-l"))
          ->Iterations(iterations)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-26s %10s %11s %7s %10s\n", "archive", "ours MB/s", "unzip MB/s", "ratio",
              "net ratio");
  for (const char* a : Archives) {
    double bytes = double(PassBytes(Fixture(a), ScratchFolder()));
    auto ours = reporter.Seconds.find(std::string("Extract/") + a + "/iterations:" +
                                      std::to_string(int64_t(TargetBytes / bytes + 1)));
    auto peer = reporter.Seconds.find(std::string("UnzipP/") + a + "/iterations:" +
                                      std::to_string(int64_t(TargetBytes / bytes + 1)));
    auto startup = reporter.Seconds.find(std::string("UnzipL/") + a + "/iterations:" +
                                         std::to_string(int64_t(TargetBytes / bytes + 1)));
    if (ours == reporter.Seconds.end()) continue;
    double oursRate = bytes / ours->second / 1e6;
    if (peer == reporter.Seconds.end() || startup == reporter.Seconds.end()) {
      std::printf("%-26s %10.1f %11s %7s %10s\n", a, oursRate, "-", "-", "-");
    } else {
      double peerRate = bytes / peer->second / 1e6;
      std::printf("%-26s %10.1f %11.1f %7.2f %10.2f\n", a, oursRate, peerRate,
                  peer->second / ours->second, (peer->second - startup->second) / ours->second);
    }
  }
  std::filesystem::remove_all(ScratchFolder());
  return 0;
}
