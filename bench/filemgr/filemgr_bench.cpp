// The file manager at the scale of a big disk, beside the tools that do the
// same walk on the same data, in one run:
//   - the tree of 101,110 directories (10 x 10 x 10 x 100, a tenth of the
//     names too long for 8.3) beside `find -type d`;
//   - a list of 100,000 files beside `ls -f | wc -l` (which stats nothing:
//     the list needs every file's size and time);
//   - the File Manager window opened from TAV.TRE of that tree (goal: under
//     50 ms), and the resident memory the loaded tree takes.
// The ratios printed at the end are ours over the peer's time (goal for the
// tree: at most 1.5).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "filemgr/filecollection.h"
#include "filemgr/treebuilder.h"
#include "filemgr/treefile.h"
#include "filemgr/ui/filemanager.h"
#include "platform/dos/drives.h"
#include "services/startdir.h"

namespace {

constexpr int ListFiles = 100000;

std::string& Scratch() {
  static std::string dir;
  return dir;
}

void MakeData() {
  std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string t = base + "/tavfmbenchXXXXXX";
  if (!mkdtemp(t.data())) std::abort();
  Scratch() = t;
  namespace fs = std::filesystem;
  auto name = [](int level, int i) {
    char buf[48];
    if (i % 10 == 9)
      std::snprintf(buf, sizeof buf, "directory-of-level-%d-number-%d", level, i);
    else
      std::snprintf(buf, sizeof buf, "d%d_%04d", level, i);
    return std::string(buf);
  };
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b)
      for (int c = 0; c < 10; ++c) {
        std::string dir = t + "/tree/" + name(1, a) + "/" + name(2, b) + "/" + name(3, c);
        fs::create_directories(dir);
        for (int d = 0; d < 100; ++d) fs::create_directory(dir + "/" + name(4, d));
      }
  fs::create_directories(t + "/other/files");
  for (int i = 0; i < ListFiles; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "/other/files/F%07d.DAT", i);
    std::ofstream(t + buf) << i;
  }
  std::vector<dos::Drive> table;
  std::string error;
  if (!dos::ParseDriveTable("C=" + t + "/tree;D=" + t + "/other", table, error)) std::abort();
  dos::SetDriveTable(table);
  dos::SetCurrentDrive('D');
  StartDir = HomeDir = "D:\\";
}

void Shell(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError(command.c_str());
}

void BuildTheTree(benchmark::State& state) {
  std::size_t nodes = 0;
  for (auto _ : state) {
    std::vector<TDirNode> branch;
    if (ReadDriveBranch('C', branch, nullptr) != BuildResult::Done) state.SkipWithError("not read");
    nodes = branch.size();
  }
  state.counters["directories"] = double(nodes);
}

void LoadTheList(benchmark::State& state) {
  int count = 0;
  for (auto _ : state) {
    TFileCollection list;
    if (!LoadFileCollection(list, "D:\\FILES", "*.*", false)) state.SkipWithError("partial list");
    count = list.Count();
  }
  state.counters["files"] = count;
}

void OpenFromTreeFile(benchmark::State& state) {
  for (auto _ : state) {
    FileManagerImage image;
    std::string why;
    if (!LoadTreeFile("D:\\TAV.TRE", image, why)) state.SkipWithError(why.c_str());
    TFileManager window(image);
    benchmark::DoNotOptimize(window.Tree->Dirs.Count());
  }
}

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0)
        Seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Seconds;
};

}  // namespace

int main(int argc, char** argv) {
  MakeData();
  // The stored tree the window opens from, and the memory the tree takes.
  long before = ResidentKb();
  FileManagerImage image;
  BuildTree(image.Tree.Dirs, 0, TreeBuildOptions{});
  long after = ResidentKb();
  image.Tree.Dirs.Origin = image.Tree.Dirs.Target = image.Tree.Dirs.DriveRoot('D');
  image.Tree.View = {2, 1, 29, 15, true, 1, 0, 0};  // as the window stores its views
  image.Origin.View = {32, 1, 43, 7, true, 1, 0, 0};
  image.Target.View = {32, 9, 43, 7, true, 1, 0, 0};
  if (SaveTreeFile("D:\\TAV.TRE", image) != 0) std::abort();
  const int nodes = image.Tree.Dirs.Count();
  image = FileManagerImage{};
  // The same tree as a window reads it back.
  long beforeLoad = ResidentKb();
  FileManagerImage loaded;
  std::string why;
  if (!LoadTreeFile("D:\\TAV.TRE", loaded, why)) std::abort();
  long afterLoad = ResidentKb();

  const std::string tree = Scratch() + "/tree", files = Scratch() + "/other/files";
  benchmark::RegisterBenchmark("tree/ours", BuildTheTree)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tree/find", Shell, "find '" + tree + "' -type d > /dev/null")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("list/ours", LoadTheList)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("list/ls", Shell, "ls -f '" + files + "' | wc -l > /dev/null")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("open/TAV.TRE", OpenFromTreeFile)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  auto& s = reporter.Seconds;
  auto ratio = [&](const char* ours, const char* peer) {
    return s.count(ours) && s.count(peer) ? s[ours] / s[peer] : 0.0;
  };
  std::printf("\n%-34s %10s\n", "", "ours/peer");
  std::printf("%-34s %10.2f  (goal: at most 1.5)\n", "tree of 101,110 dirs / find -type d",
              ratio("tree/ours", "tree/find"));
  std::printf("%-34s %10.2f\n", "list of 100,000 files / ls -f | wc",
              ratio("list/ours", "list/ls"));
  std::printf("%-34s %9.1f ms  (goal: under 50 ms)\n", "window from TAV.TRE",
              s.count("open/TAV.TRE") ? s["open/TAV.TRE"] * 1e3 : 0.0);
  std::printf("%-34s %9.1f MB for %d nodes (%.0f bytes each)\n", "resident memory, tree read in",
              double(afterLoad - beforeLoad) / 1024.0, nodes,
              double(afterLoad - beforeLoad) * 1024.0 / nodes);
  std::printf("%-34s %9.1f MB (the walk's buffers included)\n", "resident memory, tree built",
              double(after - before) / 1024.0);
  std::filesystem::remove_all(Scratch());
  return 0;
}
