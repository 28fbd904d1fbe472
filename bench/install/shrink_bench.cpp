// Speed of the shrink encoder of the distribution packer: the fixtures' text
// and binary, the shell's own program (what the distribution packs) and
// random bytes (the table fills and is partly cleared every few kilobytes).
// No other packer at hand writes the method, so there is no peer to race.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "install/archive.h"
#include "install/zipwrite.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A member of a fixture archive, unpacked into a scratch folder.
std::string FixtureMember(const std::string& archive, const std::string& member) {
  std::string dir = std::filesystem::temp_directory_path() / "tavshrinkbenchXXXXXX";
  if (!mkdtemp(dir.data())) std::abort();
  std::string zip = std::string(TAV_SOURCE_DIR) + "/tests/fixtures/zip/" + archive;
  if (ExtractArchive(zip, dir + "/", ArchiveHooks{}) != 0) std::abort();
  std::string data = ReadFile(dir + "/" + member);
  std::filesystem::remove_all(dir);
  return data;
}

std::string RandomBytes(size_t size) {
  std::mt19937 rng(7);
  std::string s(size, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

void Shrink(benchmark::State& state, const std::string& data) {
  if (data.empty()) {
    state.SkipWithError("no input");
    return;
  }
  size_t packed = 0;
  for (auto _ : state) {
    std::string out = ShrinkBytes(data);
    packed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(data.size() * state.iterations()));
  state.counters["ratio %"] = 100.0 * double(packed) / double(data.size());
}

}  // namespace

int main(int argc, char** argv) {
  static const std::string text = FixtureMember("m0-stored.zip", "TEXT200K.TXT");
  static const std::string binary = FixtureMember("m1-shrink.zip", "BIN100K.BIN");
  static const std::string shell = ReadFile(std::string(TAV_BINARY_DIR) + "/tav");
  static const std::string random = RandomBytes(1 << 20);
  for (auto [name, data] :
       {std::pair{"Shrink/TEXT200K.TXT", &text}, std::pair{"Shrink/BIN100K.BIN", &binary},
        std::pair{"Shrink/tav", &shell}, std::pair{"Shrink/random-1M", &random}})
    benchmark::RegisterBenchmark(name, Shrink, *data)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
