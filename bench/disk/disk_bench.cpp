// The disk layer beside the tools that answer the same questions, on the
// 18 MB FAT16 fixture:
//
//   Owner/tavdisk-all       tavdisk owner of all 35973 sectors, one run
//   Owner/tavdisk-sample    tavdisk owner, one run a sector, every 64th sector
//   Owner/ifind-sample      sleuthkit's ifind -d on the same sample (ifind
//                           takes one sector a run; the whole disk would take
//                           some ten minutes)
//   Map/tavdisk-all         tavdisk map of every file, one run
//   Map/mshowfat-all        mtools' mshowfat of every file, one run
//   DiskMap2GB/open-and-draw  a 2 GB FAT16 (65524 clusters of 32 KiB): the
//                           disk opened (boot sector, FAT), its map built and
//                           drawn on the headless screen; the budget is 50 ms
//   DiskMap2GB/draw         the map built and drawn, the disk open already
//   Verify/ours-18MB        Verify Disk: every sector read, then the check
//   Verify/peers-18MB       the same work by the tools: dd reads the image,
//                           fsck.fat -n checks it
//   Verify/ours-2GB, Verify/peers-2GB  the same on the 2 GB image
//
// The table at the end gives the time a sector (owner) or of the whole map
// run, and the peer's time over ours (above 1: we are faster).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "disk/disk.h"
#include "disk/format.h"
#include "disk/ui/diskviews.h"
#include "disk/verify.h"
#include "platform/dos/drives.h"
#include "platform/screen/headless.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"

namespace {

constexpr uint32_t Sectors = 35973, SampleStep = 64;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string Scratch() {
  static std::string dir = [] {
    std::string t = "/tmp/tavdiskbenchXXXXXX";
    if (!mkdtemp(t.data())) std::abort();
    return t;
  }();
  return dir;
}

std::string Image18() {
  static std::string path = [] {
    std::string p = Scratch() + "/fat16-18m.img";
    std::string cmd = "gzip -dc " +
                      Quote(std::string(TAV_SOURCE_DIR) + "/tests/fixtures/fat/fat16-18m.img.gz") +
                      " > " + Quote(p);
    if (std::system(cmd.c_str()) != 0) std::abort();
    return p;
  }();
  return path;
}

// 65524 clusters of 64 sectors: the largest FAT16 with 512-byte sectors, a
// FAT of 256 sectors. Sparse: only the system area is written.
std::string Image2G() {
  static std::string path = [] {
    std::string p = Scratch() + "/fat16-2g.img";
    FatGeometry g{512, 64, 1, 2, 512, 1 + 2 * 256 + 32 + 65524u * 64, 0xF8, 256, 63, 255};
    std::vector<uint8_t> area = BuildSystemArea(g, "BENCH", 1);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(area.data()), area.size());
    if (::truncate(p.c_str(), off_t{g.TotalSectors} * 512) != 0) std::abort();
    return p;
  }();
  return path;
}

// Every file of the image with a size above 0, as MANIFEST.tsv lists them.
std::vector<std::string> Files() {
  std::ifstream in(std::string(TAV_SOURCE_DIR) + "/tests/fixtures/fat/fat16-18m/MANIFEST.tsv");
  std::vector<std::string> files;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cells.push_back(c);
    if (cells.size() > 2 && cells[1] == "file" && cells[2] != "0") files.push_back(cells[0]);
  }
  return files;
}

const std::string Tavdisk = std::string(TAV_BINARY_DIR) + "/tavdisk";

void Run(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

// One run a sampled sector, as a shell loop, so that both sides pay the same
// loop.
std::string SampleLoop(const std::string& perSector) {
  return "for s in $(seq 0 " + std::to_string(SampleStep) + " " + std::to_string(Sectors - 1) +
         "); do " + perSector + " >/dev/null 2>&1; done";
}

class BenchApp : public tv::TApplication {
 public:
  BenchApp() { InitScreen(); }
};

void DrawMap(benchmark::State& state, bool open) {
  std::vector<dos::Drive> drives;
  std::string error;
  if (!dos::ParseDriveTable("A=" + Image2G(), drives, error)) std::abort();
  dos::SetDriveTable(drives);
  tv::UseHeadless();
  BenchApp app;
  auto* dialog = new tv::TDialog(tv::TRect(0, 0, 79, 20), "Disk Map");
  tv::DeskTop->Insert(dialog);
  auto disk = std::make_unique<TDisk>('A');
  if (!disk->IsOpen()) {
    state.SkipWithError(disk->OpenError().c_str());
    return;
  }
  for (auto _ : state) {
    if (open) disk = std::make_unique<TDisk>('A');
    auto* map = new TDiskMap(2, 2, disk->Info, disk->Fat);
    InsertDiskMap(*dialog, map);
    map->DrawView();
    tv::Screen().Update();
    benchmark::DoNotOptimize(map->LastCell);
    dialog->Destroy(map);
    dialog->Destroy(dialog->First());  // the map's frame, in front now
  }
}

void VerifyImage(benchmark::State& state, const std::string& image) {
  std::vector<dos::Drive> drives;
  std::string error;
  if (!dos::ParseDriveTable("A=" + image, drives, error)) std::abort();
  dos::SetDriveTable(drives);
  for (auto _ : state) {
    VerifyReport report;
    if (!VerifyDisk('A', report, error) || !report.Checked) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(report.SectorsRead);
  }
}

std::string PeersVerify(const std::string& image) {
  return "dd if=" + Quote(image) + " of=/dev/null bs=32k status=none && fsck.fat -n " +
         Quote(image) + " >/dev/null";
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0)
        Seconds[r.benchmark_name().substr(0, r.benchmark_name().find("/iterations"))] =
            r.real_accumulated_time / double(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Seconds;
};

}  // namespace

int main(int argc, char** argv) {
  const bool sleuthkit = std::system("command -v ifind >/dev/null 2>&1") == 0;
  const bool mtools = std::system("command -v mshowfat >/dev/null 2>&1") == 0;
  const std::string image = Quote(Image18());
  std::string tavdiskMap = Quote(Tavdisk) + " map " + image, mshowfat = "mshowfat -i " + image;
  for (const std::string& f : Files()) {
    tavdiskMap += " " + Quote(f);
    std::string m = f;
    for (char& c : m)
      if (c == '\\') c = '/';
    mshowfat += " " + Quote("::" + m);
  }
  using benchmark::RegisterBenchmark;
  RegisterBenchmark(
      "Owner/tavdisk-all", Run,
      Quote(Tavdisk) + " owner " + image + " 0 " + std::to_string(Sectors - 1) + " >/dev/null")
      ->Unit(benchmark::kMillisecond);
  RegisterBenchmark("Owner/tavdisk-sample", Run,
                    SampleLoop(Quote(Tavdisk) + " owner " + image + " $s"))
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  if (sleuthkit)
    RegisterBenchmark("Owner/ifind-sample", Run, SampleLoop("ifind -f fat -d $s " + image))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  RegisterBenchmark("Map/tavdisk-all", Run, tavdiskMap + " >/dev/null")
      ->Unit(benchmark::kMillisecond);
  if (mtools)
    RegisterBenchmark("Map/mshowfat-all", Run, mshowfat + " >/dev/null")
        ->Unit(benchmark::kMillisecond);
  RegisterBenchmark("DiskMap2GB/open-and-draw", DrawMap, true)->Unit(benchmark::kMillisecond);
  RegisterBenchmark("DiskMap2GB/draw", DrawMap, false)->Unit(benchmark::kMillisecond);
  const bool dosfstools = std::system("command -v fsck.fat >/dev/null 2>&1") == 0;
  for (const auto& [size, path] : {std::pair{"18MB", Image18()}, std::pair{"2GB", Image2G()}}) {
    RegisterBenchmark((std::string("Verify/ours-") + size).c_str(), VerifyImage, path)
        ->Unit(benchmark::kMillisecond);
    if (dosfstools)
      RegisterBenchmark((std::string("Verify/peers-") + size).c_str(), Run, PeersVerify(path))
          ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  auto& s = reporter.Seconds;
  auto has = [&](const char* name) { return s.count(name) != 0; };
  const double samples = (Sectors - 1) / SampleStep + 1;
  std::printf("\n%-40s %14s %14s %8s\n", "work", "ours", "peer", "ratio");
  if (has("Owner/tavdisk-all") && has("Owner/ifind-sample"))
    std::printf("%-40s %11.3f us %11.3f us %8.1f\n", "owner, a sector (all in one run vs ifind)",
                s["Owner/tavdisk-all"] / Sectors * 1e6, s["Owner/ifind-sample"] / samples * 1e6,
                (s["Owner/ifind-sample"] / samples) / (s["Owner/tavdisk-all"] / Sectors));
  if (has("Owner/tavdisk-sample") && has("Owner/ifind-sample"))
    std::printf("%-40s %11.3f ms %11.3f ms %8.2f\n", "owner, one run a sector (same sample)",
                s["Owner/tavdisk-sample"] / samples * 1e3, s["Owner/ifind-sample"] / samples * 1e3,
                s["Owner/ifind-sample"] / s["Owner/tavdisk-sample"]);
  if (has("Map/tavdisk-all") && has("Map/mshowfat-all"))
    std::printf("%-40s %11.3f ms %11.3f ms %8.2f\n", "map of every file, one run",
                s["Map/tavdisk-all"] * 1e3, s["Map/mshowfat-all"] * 1e3,
                s["Map/mshowfat-all"] / s["Map/tavdisk-all"]);
  if (has("DiskMap2GB/open-and-draw"))
    std::printf("%-40s %11.3f ms %11.3f ms %8.2f\n", "2 GB disk map opened and drawn (budget)",
                s["DiskMap2GB/open-and-draw"] * 1e3, 50.0, 0.050 / s["DiskMap2GB/open-and-draw"]);
  for (const char* size : {"18MB", "2GB"}) {
    const std::string ours = std::string("Verify/ours-") + size,
                      peers = std::string("Verify/peers-") + size;
    if (s.count(ours) && s.count(peers))
      std::printf("%-40s %11.3f ms %11.3f ms %8.2f\n",
                  ("Verify Disk of " + std::string(size) + " (dd + fsck)").c_str(), s[ours] * 1e3,
                  s[peers] * 1e3, s[peers] / s[ours]);
  }
  std::filesystem::remove_all(Scratch());
  return 0;
}
