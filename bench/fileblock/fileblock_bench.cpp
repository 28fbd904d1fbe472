// The record manager beside sqlite3 on the same random keys of 8-30 bytes:
// inserts with their records, point lookups and the ordered walk, with the 8
// page buffers and with a large cache; then durable inserts, each committed
// on its own. Prints every rate and every ratio to sqlite3.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "fileblock/fileblock.h"
#include "platform/dos/drives.h"

namespace {

// Fills one set of random keys, runs the same inserts, lookups and walk through the record manager
// and through sqlite3, and compares the speeds. The benchmark bodies put operations per second
// into the shared map Rates under names built from operation and configuration, and PrintRatios
// later pairs entries by rebuilding those names, so both spellings must stay in step. Both engines
// work in the folder Dir, and each run starts by deleting the files of the one before. The keys,
// Dir and the drive mapping must therefore be in place before any benchmark runs.
constexpr int KeyCount = 200000;
constexpr int DurableKeys = 10000;
// Odd, so that index DurableRounds / 2 of the sorted times is the true median: 3 / 2 = 1, the
// middle of three.
constexpr int DurableRounds = 3;
constexpr int LargeCache = 8192;
// One length byte, 30 key bytes and 9 data bytes make 40; SqliteInsert binds a 9-byte blob so that
// both sides store the same payload.
constexpr int RecLen = 31 + 9;  // the key as string[30], then data

std::vector<std::string> Keys;
std::vector<std::string> Shuffled;
std::map<std::string, double> Rates;  // operations per second
std::string Dir;

// The fixed seed repeats the same keys on every run with the same standard library. The set turns
// duplicates away, which the record manager's key without duplicates needs. Keys may hold zero
// bytes, so their length must always travel with them.
void MakeKeys() {
  std::mt19937_64 rng(20261222);
  std::set<std::string> seen;
  while (static_cast<int>(Keys.size()) < KeyCount) {
    std::string k(std::uniform_int_distribution<int>(8, 30)(rng), '\0');
    for (char& c : k) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    if (seen.insert(k).second) Keys.push_back(k);
  }
  Shuffled = Keys;
  std::shuffle(Shuffled.begin(), Shuffled.end(), rng);
}

std::string Path(const std::string& name) { return Dir + "/" + name; }

// The record manager reaches the folder through the DOS layer, as drive C:.
constexpr const char* FileblockName = "C:\\FB";

// Dir must already be set, since its value is copied into the drive here.
void MapDrive() {
  dos::Drive c;
  c.Letter = 'C';
  c.Host = Dir;
  dos::SetDriveTable({c});
}

void Clean() {
  for (const char* f : {"FB.DB3", "FB.IX", "FB.DIA", "sq.db", "sq.db-journal"})
    std::filesystem::remove(Path(f));
}

// Byte 0 holds the length and the key starts at byte 1. A 30-byte key ends at byte 30, leaving
// bytes 31 to 39 as zero data; a longer key would run into them.
std::vector<unsigned char> RecordOf(const std::string& k) {
  std::vector<unsigned char> r(RecLen, 0);
  r[0] = static_cast<unsigned char>(k.size());
  std::copy(k.begin(), k.end(), r.begin() + 1);
  return r;
}

double Time(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The benchmarks are registered with manual time, so the measured seconds have to be handed to the
// state here.
void Report(benchmark::State& state, const std::string& name, int ops, double seconds) {
  Rates[name] = ops / seconds;
  state.SetIterationTime(seconds);
  state.counters["ops_per_s"] = ops / seconds;
}

bool Ok(const char* what) {
  if (FbOk) return true;
  std::fprintf(stderr, "%s: %u %s\n", what, FbErrorCode, FbErrorText(FbErrorCode).c_str());
  return false;
}

// A fresh record manager with a Pagestack of this many page buffers.
void StartRecordManager(int buffers) {
  Clean();
  FbInit();
  PagestackInit(buffers);
}

// The file of RecLen records with one 30-byte key, no duplicates.
Fileblock CreateFileblock() {
  // The table counts from 0 but the calls number keys from 1: keys[0] is the key 1 of FbInsertKey,
  // FbFindKey and FbNextKey.
  KeyTable keys{};
  keys[0] = {30, false};
  Fileblock fb = nullptr;
  FbCreate(fb, FileblockName, RecLen, 1, keys);
  return fb;
}

void FbInsert(Fileblock fb, const std::string& k) {
  std::int32_t rec = 0;
  const auto r = RecordOf(k);
  // The record goes in first, because the key entry needs the record number that this call leaves
  // in rec.
  FbAddRecord(fb, rec, r.data());
  FbInsertKey(fb, 1, rec, k);
}

void Fileblocks(benchmark::State& state, int buffers) {
  const std::string tag = " fb" + std::to_string(buffers);
  for (auto _ : state) {
    StartRecordManager(buffers);
    Fileblock fb = nullptr;
    double close = 0;
    const double insert = Time([&] {
      fb = CreateFileblock();
      for (const std::string& k : Keys) FbInsert(fb, k);
      // The close writes the cached pages back and syncs: counted with the
      // inserts, and shown on its own.
      close = Time([&] { FbClose(fb); });
    });
    if (!Ok("insert")) return state.SkipWithError("insert failed");
    // The file is opened anew for the reads, as the sqlite3 side does with its connection; the
    // Pagestack is not set up again in between.
    FbOpen(fb, FileblockName);
    const double lookup = Time([&] {
      for (const std::string& k : Shuffled) {
        std::int32_t rec = 0;
        FbFindKey(fb, 1, rec, k);
        benchmark::DoNotOptimize(rec);
      }
    });
    if (!Ok("lookup")) return state.SkipWithError("lookup failed");
    std::int64_t walked = 0;
    const double walk = Time([&] {
      FbResetKey(fb, 1);
      std::int32_t rec = 0;
      std::string key;
      // The loop stops at the first call that leaves FbOk false, whether from the end of the keys
      // or an error; comparing walked with KeyCount below tells the two apart.
      for (FbNextKey(fb, 1, rec, key); FbOk; FbNextKey(fb, 1, rec, key)) ++walked;
    });
    FbClose(fb);
    PagestackRelease();
    if (walked != KeyCount) return state.SkipWithError("walk incomplete");
    Rates["insert" + tag] = KeyCount / insert;
    Rates["insert" + tag + " (its close alone)"] = KeyCount / close;
    Rates["lookup" + tag] = KeyCount / lookup;
    Rates["walk" + tag] = KeyCount / walk;
    Report(state, "total" + tag, 3 * KeyCount, insert + lookup + walk);
  }
}

sqlite3* OpenSqlite(const char* sync) {
  sqlite3* db = nullptr;
  sqlite3_open(Path("sq.db").c_str(), &db);
  sqlite3_exec(db, (std::string("PRAGMA synchronous=") + sync).c_str(), nullptr, nullptr, nullptr);
  // A page cache of the size of the large Pagestack (8192 x 2451 bytes).
  sqlite3_exec(db, "PRAGMA cache_size=-20000", nullptr, nullptr, nullptr);
  return db;
}

// A fresh sqlite3 database with the table of keys and records, and the
// statement that inserts one row.
sqlite3* CreateSqlite(const char* sync, sqlite3_stmt*& ins) {
  // The old database must go first, or CREATE TABLE would meet an existing table. The caller owns
  // both the connection and ins, and must finalize ins before closing.
  Clean();
  sqlite3* db = OpenSqlite(sync);
  sqlite3_exec(db,
               "CREATE TABLE t(id INTEGER PRIMARY KEY, k BLOB, data BLOB); CREATE INDEX tk ON t(k)",
               nullptr, nullptr, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO t(k, data) VALUES(?, ?)", -1, &ins, nullptr);
  return db;
}

void SqliteInsert(sqlite3_stmt* ins, const std::string& k) {
  static const std::vector<unsigned char> data(9, 0);
  // SQLITE_STATIC makes sqlite3 keep the pointer without copying, so the key must stay alive and
  // unchanged while bound. The keys in the global vector do, and data is static for the same
  // reason.
  sqlite3_bind_blob(ins, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
  sqlite3_bind_blob(ins, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
  sqlite3_step(ins);
  // Without the reset the next bind on this statement would be refused.
  sqlite3_reset(ins);
}

void Sqlite(benchmark::State& state, const char* sync) {
  const std::string tag = std::string(" sqlite sync ") + sync;
  for (auto _ : state) {
    sqlite3_stmt* ins = nullptr;
    sqlite3* db = CreateSqlite(sync, ins);
    const double insert = Time([&] {
      // One transaction spans all the inserts, so the cost of syncing falls on a single COMMIT
      // rather than on each row.
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (const std::string& k : Keys) SqliteInsert(ins, k);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(ins);
    sqlite3_close(db);
    // A new connection starts with an empty page cache of its own, so lookups don't profit from
    // pages the inserts left there.
    db = OpenSqlite(sync);
    sqlite3_stmt* find = nullptr;
    // The index on k also carries the rowid, which id is an alias of, so the query can be answered
    // without reading the table.
    sqlite3_prepare_v2(db, "SELECT id FROM t WHERE k = ?", -1, &find, nullptr);
    const double lookup = Time([&] {
      for (const std::string& k : Shuffled) {
        sqlite3_bind_blob(find, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        if (sqlite3_step(find) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(find, 0));
        sqlite3_reset(find);
      }
    });
    sqlite3_finalize(find);
    sqlite3_stmt* walk = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, id FROM t ORDER BY k", -1, &walk, nullptr);
    std::int64_t walked = 0;
    const double walkTime = Time([&] {
      while (sqlite3_step(walk) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_blob(walk, 0));
        ++walked;
      }
    });
    sqlite3_finalize(walk);
    sqlite3_close(db);
    if (walked != KeyCount) return state.SkipWithError("sqlite walk incomplete");
    Rates["insert" + tag] = KeyCount / insert;
    Rates["lookup" + tag] = KeyCount / lookup;
    Rates["walk" + tag] = KeyCount / walkTime;
    Report(state, "total" + tag, 3 * KeyCount, insert + lookup + walkTime);
  }
}

double DurableFileblockRound() {
  StartRecordManager(LargeCache);
  Fileblock fb = CreateFileblock();
  // Journaling is switched on before the first change, and each pass of the loop puts one record
  // and its key into a change of its own.
  FbSetJournalMode(fb, true);
  const double t = Time([&] {
    for (int i = 0; i < DurableKeys; ++i) {
      FbBeginChange(fb);
      FbInsert(fb, Keys[i]);
      FbEndChange(fb, true);
    }
  });
  // The status is taken before the close and kept, so that file and buffers are released on
  // failure too; -1 then tells Durable that the round failed.
  const bool ok = Ok("durable insert");
  FbClose(fb);
  PagestackRelease();
  return ok ? t : -1;
}

double DurableSqliteRound() {
  sqlite3_stmt* ins = nullptr;
  sqlite3* db = CreateSqlite("FULL", ins);
  const double t = Time([&] {
    // No BEGIN is issued, so sqlite3 commits after every statement.
    for (int i = 0; i < DurableKeys; ++i) SqliteInsert(ins, Keys[i]);  // its own transaction each
  });
  sqlite3_finalize(ins);
  sqlite3_close(db);
  return t;
}

// fsync times drift with the disk's other work: the two take turns and the
// median round of each counts.
void Durable(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> fb, sq;
    for (int round = 0; round < DurableRounds; ++round) {
      fb.push_back(DurableFileblockRound());
      sq.push_back(DurableSqliteRound());
      // Checked before sorting, so a -1 never reaches the median or the sum.
      if (fb.back() < 0) return state.SkipWithError("durable insert failed");
    }
    std::sort(fb.begin(), fb.end());
    std::sort(sq.begin(), sq.end());
    Rates["durable insert fb journal"] = DurableKeys / fb[DurableRounds / 2];
    Rates["durable insert sqlite sync FULL"] = DurableKeys / sq[DurableRounds / 2];
    // The total covers all rounds of both sides: 2 x 10,000 x 3 = 60,000 operations over the sum
    // of the six times.
    Report(state, "durable total", 2 * DurableKeys * DurableRounds,
           std::accumulate(fb.begin(), fb.end(), 0.0) + std::accumulate(sq.begin(), sq.end(), 0.0));
  }
}

void PrintRatios() {
  std::printf("\n%-36s %14s\n", "rate (operations per second)", "");
  for (const auto& [name, rate] : Rates) std::printf("%-36s %14.0f\n", name.c_str(), rate);
  std::printf("\nratios to sqlite3 (above 1: the record manager is faster)\n");
  for (const char* op : {"insert", "lookup", "walk"})
    for (int buffers : {PagestackDefaultBuffers, LargeCache})
      for (const char* sync : {"OFF", "FULL"}) {
        // Rebuilds the names stored by Fileblocks and Sqlite, such as "insert fb8192" and "insert
        // sqlite sync OFF".
        const std::string fb = std::string(op) + " fb" + std::to_string(buffers);
        const std::string sq = std::string(op) + " sqlite sync " + sync;
        // A benchmark that was filtered out or failed has no entry; indexing the map without this
        // test would add a zero rate and divide by it.
        if (Rates.count(fb) && Rates.count(sq))
          std::printf("%-6s %4d buffers / sqlite synchronous %-4s %8.2f\n", op, buffers, sync,
                      Rates[fb] / Rates[sq]);
      }
  if (Rates.count("durable insert fb journal") && Rates.count("durable insert sqlite sync FULL"))
    std::printf(
        "durable insert (median of %d), journal / sqlite one transaction each, FULL %8.2f\n",
        DurableRounds,
        Rates["durable insert fb journal"] / Rates["durable insert sqlite sync FULL"]);
}

}  // namespace

int main(int argc, char** argv) {
  MakeKeys();
  Dir = std::string(TAV_BINARY_DIR) + "/bench-fileblock";
  std::filesystem::create_directories(Dir);
  MapDrive();
  // One iteration is enough, as the body itself loops over all 200,000 keys; more would rebuild
  // the whole file each time.
  benchmark::RegisterBenchmark("fileblock/8 buffers", Fileblocks, PagestackDefaultBuffers)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("fileblock/large cache", Fileblocks, LargeCache)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sqlite/synchronous OFF", Sqlite, "OFF")
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sqlite/synchronous FULL", Sqlite, "FULL")
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("durable/fileblock journal and sqlite FULL", Durable)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Has to follow the run, which is what fills Rates.
  PrintRatios();
  Clean();
  return 0;
}
