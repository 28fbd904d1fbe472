// Round trip of running `true` with 1, 16 and 64 MB of arena in use: without
// swapping, swapping to TAV.SWP, swapping to the EMS stand-in; beside a plain
// posix_spawn of `true`. The counter vs_spawn is the time of one run divided
// by the time of the plain posix_spawn measured in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exec/swapexec.h"
#include "platform/dos/arena.h"
#include "platform/dos/drives.h"
#include "platform/dos/spawn.h"

extern char** environ;

namespace {

std::string gRoot;
double gSpawnSeconds = 0;
dos::Arena* gArena = nullptr;

void SpawnTrue() {
  pid_t pid;
  char* argv[] = {const_cast<char*>("true"), nullptr};
  if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, environ) == 0) {
    int st;
    waitpid(pid, &st, 0);
  }
}

double MedianSpawnSeconds() {
  std::vector<double> t;
  for (int i = 0; i < 101; ++i) {
    auto a = std::chrono::steady_clock::now();
    SpawnTrue();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  std::nth_element(t.begin(), t.begin() + 50, t.end());
  return t[50];
}

// Sets the arena's used part to mb megabytes of touched memory.
void UseArena(std::size_t mb) {
  static void* block = nullptr;
  static std::size_t have = 0;
  if (have == mb) return;
  if (block) gArena->MemFree(block);
  block = gArena->MemAlloc(mb << 20);
  std::memset(block, 0x5A, mb << 20);
  have = mb;
}

void Setup() {
  if (gArena) return;
  char tmpl[] = "/tmp/tavbenchXXXXXX";
  gRoot = ::mkdtemp(tmpl);
  std::atexit([] { (void)std::system(("rm -rf '" + gRoot + "'").c_str()); });
  std::vector<dos::Drive> d;
  std::string err;
  dos::ParseDriveTable("C=" + gRoot, d, err);
  dos::SetDriveTable(d);
  dos::SetCurrentDrive('C');
  ::setenv("COMSPEC", "/bin/sh", 1);
  gArena = new dos::Arena(80u << 20);
  SwapArena = gArena;
  SetShowMessages(false);
  QuietEmsSwap = true;
  gSpawnSeconds = MedianSpawnSeconds();
}

enum Mode { kPlainSpawn, kNoSwap, kFileSwap, kEmsSwap };

void BM_RunTrue(benchmark::State& state) {
  Setup();
  Mode mode = static_cast<Mode>(state.range(0));
  std::size_t mb = static_cast<std::size_t>(state.range(1));
  UseArena(mb);
  EmsStandInPages = mode == kEmsSwap ? (96u << 20) / 16384 : 0;
  UseEmsSwap = mode == kEmsSwap;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    int status = 0;
    switch (mode) {
      case kPlainSpawn: SpawnTrue(); break;
      case kNoSwap: dos::RunShellLine("true", status); break;
      case kFileSwap:
      case kEmsSwap:
        if (SwapExec("true", true, nullptr, "C:\\TAV.SWP") != 0) state.SkipWithError("swap failed");
        break;
    }
  }
  double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(state.iterations());
  state.counters["vs_spawn"] = per / gSpawnSeconds;
  state.counters["MB"] = static_cast<double>(mb);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(mode >= kFileSwap ? 2 * (mb << 20) : 0));
}

}  // namespace

BENCHMARK(BM_RunTrue)
    ->ArgNames({"mode", "mb"})
    ->ArgsProduct({{kPlainSpawn, kNoSwap, kFileSwap, kEmsSwap}, {1, 16, 64}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);

BENCHMARK_MAIN();
