// The Projects database beside sqlite3 on the same 10000 records: each added
// as the database window adds it (the unique-key check, then the record and
// its four keys as one journalled change, durable when it returns), sqlite3
// inserting each row in a transaction of its own (synchronous FULL, a unique
// index and three more); then the walk of every record in the order of the
// project name, and sqlite3's ORDER BY on its index. The two take turns and
// the median of three rounds counts. Prints every rate and the ratios.
#include <benchmark/benchmark.h>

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

#include "database/database.h"
#include "database/kinds.h"
#include "fileblock/fileblock.h"
#include "platform/dos/drives.h"
#include "services/dates.h"

namespace {

constexpr int Records = 10000;
constexpr int Rounds = 3;

// All four fields are kept as text, and both sides are fed from these same strings, so neither
// gets easier input.
struct Row {
  std::string Id, Name, Manager, Due;
};
std::vector<Row> Rows;
// Maps a label of the form "work, side" to one time in seconds per round. PrintRatios rebuilds
// these labels to pair the two sides, so the spelling must match there.
std::map<std::string, std::vector<double>> Seconds;
// The host directory behind drive C, set in main before a round runs. Clean and sqlite3 use the
// host path, while the database reaches the same directory as C:\.
std::string Dir;

void MakeRows() {
  std::mt19937 rng(1993);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* words[] = {"Apollo", "Gemini", "Mercury", "Atlas", "Titan",
                         "Saturn", "Vega",   "Orion",   "Lyra",  "Draco"};
  const char* firsts[] = {"Ann", "Bob", "Cy", "Dee", "Ed", "Flo", "Gus", "Hal"};
  const char* lasts[] = {"Adams", "Baker", "Clark", "Davis", "Evans", "Frank", "Green", "Hill"};
  std::set<std::string> ids;
  // Counts the rows kept, not the attempts, since a repeated id is dropped and drawn again.
  while (static_cast<int>(Rows.size()) < Records) {
    std::string id;
    for (int i = 0; i < 8; ++i)
      id += static_cast<char>("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"[pick(0, 33)]);
    // A duplicate id would fail the unique check on either side and with it the whole round.
    if (!ids.insert(id).second) continue;
    char due[16];
    // Days stop at 28 so that the date exists in each month, February included. The text takes 10
    // characters and its terminator, which fits in due.
    std::snprintf(due, sizeof due, "%02d/%02d/%04d", pick(1, 12), pick(1, 28), pick(1985, 2030));
    Rows.push_back({id,
                    std::string(words[pick(0, 9)]) + " " + words[pick(0, 9)] + " " +
                        std::to_string(pick(1, 999)),
                    std::string(firsts[pick(0, 7)]) + " " + lasts[pick(0, 7)], due});
  }
}

double Time(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs before each round so that both sides start from empty files. Removing a file that does not
// exist is no error, so the first round needs no special case.
void Clean() {
  for (const char* f : {"TAVPROJ.DB3", "TAVPROJ.IX", "TAVPROJ.DIA", "sq.db", "sq.db-journal"})
    std::filesystem::remove(Dir + "/" + f);
}

// Fills one field of the current record from text, normalizing it before it is stored. The label
// must exist in the layout, because the index found is used without a check.
void Put(Database& db, const char* label, const std::string& text) {
  const int f = db.Layout.FieldLabelled(label);
  const FieldDescriptor& d = db.Layout.Fields[static_cast<std::size_t>(f)];
  StoreFieldText(d, NormalizeFieldText(d, text, db.Style()), db.Layout.ValueIn(db.CurrentRecord, f),
                 db.Style());
}

bool DatabaseRound() {
  Clean();
  FbInit();
  PagestackInit();
  bool ok = true;
  {
    Database db(*KindOf(dkProjects), nullptr);
    std::string error;
    if (!db.Open("C:\\", error)) {
      std::fprintf(stderr, "open: %s\n", error.c_str());
      return false;
    }
    // The return on failure leaves only the lambda: the time so far is still recorded, and ok
    // carries the failure out of the round.
    Seconds["add, database window"].push_back(Time([&] {
      for (const Row& r : Rows) {
        db.CurrentRecord = db.EmptyRecord(false);
        Put(db, "Project ID", r.Id);
        Put(db, "Project Name", r.Name);
        Put(db, "Manager", r.Manager);
        Put(db, "Due Date", r.Due);
        // A negative result means no conflict. On a conflict AddCurrent is not called.
        if (db.UniqueConflict(false) >= 0 || !db.AddCurrent()) {
          ok = false;
          return;
        }
      }
    }));
    db.ChooseOrder(db.Layout.FieldLabelled("Project Name"));
    int walked = 0;
    Seconds["walk by name, database window"].push_back(Time([&] {
      for (bool more = db.First(); more; more = db.Next()) ++walked;
    }));
    // A walk that misses or repeats records gives a count other than 10000 and fails the round.
    ok = ok && walked == Records;
  }
  // The block above has ended, so db is destroyed before the block files and the page stack are
  // shut down.
  FbCloseAll();
  PagestackRelease();
  return ok;
}

bool SqliteRound() {
  Clean();
  sqlite3* db = nullptr;
  sqlite3_open((Dir + "/sq.db").c_str(), &db);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(
      db,
      "CREATE TABLE p(id TEXT UNIQUE, name TEXT, manager TEXT, due TEXT, rest BLOB);"
      "CREATE INDEX pn ON p(name); CREATE INDEX pm ON p(manager); CREATE INDEX pd ON p(due)",
      nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO p VALUES(?, ?, ?, ?, ?)", -1, &ins, nullptr);
  // The sum comes to 1071 zero bytes for the fifth column. The vector is static and never changes,
  // as SQLITE_STATIC makes sqlite3 use the caller's memory without copying it.
  static const std::vector<unsigned char> rest(1154 - 4 - 11 - 31 - 31 - 6, 0);
  bool ok = true;
  Seconds["add, sqlite3"].push_back(Time([&] {
    for (const Row& r : Rows) {  // each its own transaction
      sqlite3_bind_text(ins, 1, r.Id.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(ins, 2, r.Name.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(ins, 3, r.Manager.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(ins, 4, r.Due.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_blob(ins, 5, rest.data(), static_cast<int>(rest.size()), SQLITE_STATIC);
      // After the first failure the short circuit skips the step for the remaining rows.
      ok = ok && sqlite3_step(ins) == SQLITE_DONE;
      // A statement must be reset before it can be bound and stepped again.
      sqlite3_reset(ins);
    }
  }));
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  sqlite3_finalize(ins);
  sqlite3_stmt* walk = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM p ORDER BY name", -1, &walk, nullptr);
  int walked = 0;
  Seconds["walk by name, sqlite3"].push_back(Time([&] {
    while (sqlite3_step(walk) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(walk, 1));
      ++walked;
    }
  }));
  sqlite3_finalize(walk);
  sqlite3_close(db);
  return ok && walked == Records;
}

// Takes a copy, so the recorded order stays as it was. The vector must not be empty; times of 3, 1
// and 2 sort to 1, 2, 3 and give 2.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Both(benchmark::State& state) {
  for (auto _ : state) {
    double total = 0;
    for (int round = 0; round < Rounds; ++round) {
      if (!DatabaseRound()) return state.SkipWithError("database round failed");
      if (!SqliteRound()) return state.SkipWithError("sqlite round failed");
    }
    for (const auto& [name, s] : Seconds) total += std::accumulate(s.begin(), s.end(), 0.0);
    // Reports the sum of the timed parts alone, leaving out cleaning, opening and table creation.
    state.SetIterationTime(total);
  }
}

void PrintRatios() {
  std::printf("\n%-34s %14s\n", "records per second (median of 3)", "");
  for (const auto& [name, s] : Seconds)
    std::printf("%-34s %14.0f\n", name.c_str(), Records / Median(s));
  std::printf("\nratios to sqlite3 (above 1: the database window is faster)\n");
  for (const char* op : {"add", "walk by name"}) {
    const std::string ours = std::string(op) + ", database window",
                      theirs = std::string(op) + ", sqlite3";
    // The count checks keep operator[] from adding an empty vector, which Median cannot take.
    // Times are divided peer over ours: 6 s against 3 s prints 2.00.
    if (Seconds.count(ours) && Seconds.count(theirs))
      std::printf("%-34s %14.2f\n", op, Median(Seconds[theirs]) / Median(Seconds[ours]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  MakeRows();
  Dir = std::string(TAV_BINARY_DIR) + "/bench-database";
  std::filesystem::create_directories(Dir);
  dos::Drive c;
  c.Letter = 'C';
  c.Host = Dir;
  dos::SetDriveTable({c});
  // One iteration only, because Both adds to Seconds and sums all of it, so a second would count
  // the first again.
  benchmark::RegisterBenchmark("database window and sqlite3, 10000 records", Both)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  Clean();
  return 0;
}
