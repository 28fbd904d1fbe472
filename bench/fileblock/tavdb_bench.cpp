// tavdb beside the sqlite3 program on the same lines (a 20-byte key, an
// 80-byte record; 100k and 1M lines): `tavdb load`, plain and --journal,
// against `.import` into a table with a unique index on the key, at
// sqlite3's defaults (synchronous FULL, journal mode DELETE) and with
// synchronous OFF; then 10k lookups in bulk, `tavdb find BASE 1 -` against
// one sqlite3 process running the 10k queries. Each side is a process of
// its own, timed from start to end (the median of three rounds) with its
// peak memory; the ratios are tavdb's time over sqlite3's (at most 1: as
// fast or faster). The processes are started by a launcher forked before
// anything else, so that the peak of a child is its own and not that of the
// benchmark's copy it began as.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Rounds = 3;
constexpr int Lookups = 10000;
const int Sizes[] = {100000, 1000000};

std::string Dir;
std::string Tavdb;

struct Run {
  double Seconds = 0;
  long PeakKb = 0;
};
std::map<std::string, Run> Runs;  // the median round of each

// The launcher: reads command lines from one pipe, runs each through the
// shell (which execs the program measured) and writes back its time and
// peak.
int ToLauncher = -1, FromLauncher = -1;

void ReadAll(int fd, void* p, std::size_t n) {
  auto* b = static_cast<char*>(p);
  while (n > 0) {
    const ssize_t got = read(fd, b, n);
    if (got <= 0) _exit(0);
    b += got;
    n -= static_cast<std::size_t>(got);
  }
}

void StartLauncher() {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) std::abort();
  if (fork() != 0) {
    close(down[0]);
    close(up[1]);
    ToLauncher = down[1];
    FromLauncher = up[0];
    return;
  }
  close(down[1]);
  close(up[0]);
  for (;;) {
    std::size_t n = 0;
    ReadAll(down[0], &n, sizeof n);
    std::string command(n, '\0');
    ReadAll(down[0], command.data(), n);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(child, &status, 0, &use);
    Run r{std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
          use.ru_maxrss};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.Seconds = -1;
    if (write(up[1], &r, sizeof r) != sizeof r) _exit(1);
  }
}

// Runs "cd Dir && exec COMMAND" in the launcher and measures it alone.
Run Measure(const std::string& command) {
  const std::string line = "cd '" + Dir + "' && exec " + command;
  const std::size_t n = line.size();
  if (write(ToLauncher, &n, sizeof n) != sizeof n ||
      write(ToLauncher, line.data(), n) != static_cast<ssize_t>(n))
    std::abort();
  Run r;
  ReadAll(FromLauncher, &r, sizeof r);
  if (r.Seconds < 0) std::fprintf(stderr, "failed: %s\n", line.c_str());
  return r;
}

std::string Path(const std::string& name) { return Dir + "/" + name; }

std::string Lines(int n) { return Path("lines" + std::to_string(n) + ".tsv"); }

// The lines: distinct random keys of 20 letters and digits (the line number
// in front makes them distinct), 80 bytes of data.
void MakeLines(int n, std::vector<std::string>& keys) {
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::mt19937_64 rng(20260101 + n);
  std::uniform_int_distribution<int> pick(0, 61);
  std::ofstream out(Lines(n));
  std::string key(20, ' '), data(80, ' ');
  keys.clear();
  for (int i = 0; i < n; ++i) {
    for (int j = 0, v = i; j < 4; ++j, v /= 62) key[static_cast<std::size_t>(j)] = alphabet[v % 62];
    for (std::size_t j = 4; j < key.size(); ++j) key[j] = alphabet[pick(rng)];
    for (char& c : data) c = alphabet[pick(rng)];
    out << key << '\t' << data << '\n';
    keys.push_back(key);
  }
}

void Clean(const std::string& base) {
  for (const char* ext : {".DB3", ".IX", ".DIA", ".db", ".db-journal"})
    std::filesystem::remove(Path(base + ext));
}

// The empty base is made beforehand: the load alone is timed.
std::string TavdbLoad(int n, bool journal) {
  if (std::system(("cd '" + Dir + "' && '" + Tavdb + "' create B 102 20").c_str()) != 0)
    std::abort();
  return "'" + Tavdb + "' load B" + (journal ? " --journal" : "") + " <'" + Lines(n) +
         "' >/dev/null";
}

std::string SqliteImport(int n, bool syncOff) {
  return std::string("sqlite3 s.db ") + (syncOff ? "'PRAGMA synchronous=OFF;' " : "") +
         "'CREATE TABLE t(k TEXT, d TEXT); CREATE UNIQUE INDEX tk ON t(k);' '.mode tabs' "
         "'.import " +
         Lines(n) + " t' >/dev/null";
}

// One round of each load; the lookups run on the bases the last round left.
void Round(const std::string& tag, int n, std::map<std::string, std::vector<Run>>& runs) {
  for (bool journal : {false, true}) {
    Clean("B");
    runs[tag + (journal ? " tavdb load --journal" : " tavdb load")].push_back(
        Measure(TavdbLoad(n, journal)));
  }
  for (bool off : {false, true}) {
    Clean("s");
    runs[tag + (off ? " sqlite3 .import sync OFF" : " sqlite3 .import")].push_back(
        Measure(SqliteImport(n, off)));
  }
}

void WriteLookups(const std::vector<std::string>& keys) {
  std::mt19937_64 rng(7);
  std::ofstream probes(Path("probes")), sql(Path("probes.sql"));
  for (int i = 0; i < Lookups; ++i) {
    const std::string& k = keys[rng() % keys.size()];
    probes << k << '\n';
    sql << "SELECT k || char(9) || rowid FROM t WHERE k >= '" << k << "' ORDER BY k LIMIT 1;\n";
  }
}

Run Median(std::vector<Run> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.Seconds < b.Seconds; });
  return runs.front().Seconds < 0 ? runs.front() : runs[runs.size() / 2];
}

void Loads(benchmark::State& state, int n) {
  const std::string tag = std::to_string(n / 1000) + "k";
  for (auto _ : state) {
    std::vector<std::string> keys;
    MakeLines(n, keys);
    std::map<std::string, std::vector<Run>> runs;
    for (int r = 0; r < Rounds; ++r) Round(tag, n, runs);
    double total = 0;
    for (auto& [name, rs] : runs) {
      const Run m = Median(rs);
      if (m.Seconds < 0) return state.SkipWithError(("failed: " + name).c_str());
      Runs[name] = m;
      total += m.Seconds;
    }
    if (n == Sizes[1]) {
      WriteLookups(keys);
      std::vector<Run> ours, theirs;
      for (int r = 0; r < Rounds; ++r) {
        ours.push_back(Measure("'" + Tavdb + "' find B 1 - <probes >found.tavdb"));
        theirs.push_back(Measure("sqlite3 s.db <probes.sql >found.sqlite"));
      }
      Runs["10k lookups tavdb find -"] = Median(ours);
      Runs["10k lookups sqlite3"] = Median(theirs);
      if (std::system(
              ("cmp -s '" + Path("found.tavdb") + "' '" + Path("found.sqlite") + "'").c_str()) != 0)
        return state.SkipWithError("the lookups disagree");
    }
    state.SetIterationTime(total);
  }
}

void Ratio(const std::string& what, const std::string& ours, const std::string& theirs) {
  if (!Runs.count(ours) || !Runs.count(theirs)) return;
  const Run& a = Runs[ours];
  const Run& b = Runs[theirs];
  std::printf("%-44s %8.3f s %7ld KB   %8.3f s %7ld KB   %6.2f\n", what.c_str(), a.Seconds,
              a.PeakKb, b.Seconds, b.PeakKb, a.Seconds / b.Seconds);
}

void PrintRatios() {
  std::printf("\n%-44s %21s   %21s   %6s\n", "time and peak memory", "tavdb", "sqlite3", "ratio");
  for (int n : Sizes) {
    const std::string tag = std::to_string(n / 1000) + "k";
    Ratio(tag + " load / .import", tag + " tavdb load", tag + " sqlite3 .import");
    Ratio(tag + " load --journal / .import", tag + " tavdb load --journal",
          tag + " sqlite3 .import");
    Ratio(tag + " load / .import, synchronous OFF", tag + " tavdb load",
          tag + " sqlite3 .import sync OFF");
    Ratio(tag + " load --journal / .import, sync OFF", tag + " tavdb load --journal",
          tag + " sqlite3 .import sync OFF");
  }
  Ratio("10k lookups: find - / one sqlite3 process", "10k lookups tavdb find -",
        "10k lookups sqlite3");
  std::printf(
      "(ratio: tavdb's time over sqlite3's, at its defaults unless said; at most 1: as "
      "fast or faster)\n");
}

}  // namespace

int main(int argc, char** argv) {
  StartLauncher();
  Tavdb = std::string(TAV_BINARY_DIR) + "/tavdb";
  if (std::system("command -v sqlite3 >/dev/null") != 0 || access(Tavdb.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "needs the sqlite3 program and %s\n", Tavdb.c_str());
    return 1;
  }
  Dir = std::string(TAV_BINARY_DIR) + "/bench-tavdb";
  std::filesystem::create_directories(Dir);
  for (int n : Sizes)
    benchmark::RegisterBenchmark(("tavdb and sqlite3/" + std::to_string(n) + " lines").c_str(),
                                 Loads, n)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  std::filesystem::remove_all(Dir);
  return 0;
}
