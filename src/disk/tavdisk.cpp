/*
 * A command-line tool that reports on a disk image: its parameters, sector owners, file clusters
 * or a check. TavdiskRun picks the command, and OpenImage enters the image in the drive table and
 * opens it as a TDisk, which the command then reads. Results go to one stream and messages to the
 * other. Errors that end a command are thrown as Failure and become exit code 1.
 */
#include "disk/tavdisk.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "disk/check.h"
#include "disk/disk.h"
#include "disk/filemap.h"
#include "disk/owner.h"
#include "platform/dos/drives.h"
#include "platform/screen/cp437.h"

namespace {

const char* const Usage =
    "usage: tavdisk info IMAGE\n"
    "       tavdisk owner IMAGE FIRST [LAST]\n"
    "       tavdisk map IMAGE PATH...\n"
    "       tavdisk check IMAGE\n";

// The drive the image is opened as.
constexpr char Letter = 'A';

// Thrown with the bare message; TavdiskRun puts "tavdisk: " before it.
struct Failure {
  std::string Text;
};

bool ParseSector(const std::string& s, uint32_t& v) {
  // The whole text must be digits: "12x" stops short of the end, "-1" does not parse, and a number
  // above 4294967295 sets the error code.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::unique_ptr<TDisk> OpenImage(const std::string& image) {
  std::error_code ec;
  std::string host = std::filesystem::absolute(image, ec).lexically_normal().string();
  if (ec || !std::filesystem::exists(host, ec)) throw Failure{image + ": no such file"};
  if (std::filesystem::is_directory(host, ec))
    throw Failure{image + ": is a folder, not a disk image"};
  if (!std::filesystem::is_regular_file(host, ec) && !std::filesystem::is_block_file(host, ec))
    throw Failure{image + ": is neither a disk image nor a block device"};
  std::vector<dos::Drive> drives;
  std::string error;
  if (!dos::ParseDriveTable(std::string(1, Letter) + "=" + host, drives, error))
    throw Failure{image + ": " + error};
  // The table must be set before the TDisk is made, as the disk is opened by its drive letter
  // alone.
  dos::SetDriveTable(drives);
  auto disk = std::make_unique<TDisk>(Letter);
  if (!disk->IsOpen()) throw Failure{image + ": " + disk->OpenError()};
  return disk;
}

std::string Shown(const std::string& cp437) { return tv::Cp437ToUtf8(cp437); }

void Info(TDisk& disk, std::ostream& out) {
  const TDiskInfo& i = disk.Info;
  const char* kind = i.Kind == FatKind::Fat12 ? "FAT12" : "FAT16";
  // Two hex digits and the closing null, as in "F0".
  char media[3];
  std::snprintf(media, sizeof media, "%02X", i.Media);
  // The total sectors line has two values: the boot sector's total, and the total at which
  // SectorArea ends the data area.
  out << "kind\t" << kind << '\t' << FatKindLabel(i.Kind) << '\n'
      << "bytes per sector\t" << i.BytesPerSector << '\n'
      << "sectors per cluster\t" << i.SectorsPerCluster << '\n'
      << "reserved sectors\t" << i.ReservedSectors << '\n'
      << "FAT copies\t" << i.NumberOfFats << '\n'
      << "sectors per FAT\t" << i.SectorsPerFat << '\n'
      << "root entries\t" << i.RootEntries << '\n'
      << "total sectors\t" << i.BootTotalSectors << '\t' << i.TotalSectors << '\n'
      << "media byte\t" << media << '\n'
      << "first data sector\t" << i.FirstDataSector << '\n'
      << "clusters\t" << i.TotalClusters << '\n'
      << "free clusters\t" << i.FreeClusters << '\n';
}

void Owners(TDisk& disk, uint32_t first, uint32_t last, std::ostream& out) {
  const TDiskInfo& info = disk.Info;
  if (first > last) throw Failure{"FIRST is after LAST"};
  // Checked against the boot sector's total, so sectors after the last cluster may be asked for
  // and show as beyond.
  if (last >= info.BootTotalSectors)
    throw Failure{"sector " + std::to_string(last) + " is past the end of the disk (" +
                  std::to_string(info.BootTotalSectors) + " sectors)"};
  // Built once for the whole range, so the tree is not walked again for each sector.
  OwnerTable table;
  std::string failure;
  if (!table.Build(disk, &failure)) throw Failure{failure};
  for (uint32_t s = first;; ++s) {
    int copy = 0;
    out << s << '\t';
    // The columns are sector, area, cluster and owner. System areas have no cluster, hence their
    // two tabs in a row.
    switch (SectorArea(info, s, &copy)) {
      case DiskArea::Boot: out << "boot\t\tboot record"; break;
      case DiskArea::Reserved: out << "reserved\t\treserved"; break;
      case DiskArea::Fat: out << "FAT" << copy << "\t\tFAT copy " << copy; break;
      case DiskArea::Root: out << "root\t\troot directory"; break;
      case DiskArea::Beyond: out << "beyond\t\tbeyond last cluster"; break;
      case DiskArea::Data: {
        uint32_t c = SectorToCluster(s, info);
        uint16_t v = disk.FatEntry(c);
        out << "data\t" << c << '\t';
        int32_t owner = table.OwnerOf(c);
        // The FAT entry goes before the table, as a broken chain may end in a free or bad cluster.
        // If 5 links to 6 and entry 6 is 0, the table gives 6 an owner, yet it prints as free.
        if (v == FatFree)
          out << "free";
        else if (v == FatBad)
          out << "bad";
        else if (owner == OwnerTable::None)
          out << "lost";
        else
          out << Shown(table.Owners()[owner].Path);
        break;
      }
    }
    out << '\n';
    // Tested after printing, so LAST is included; FIRST is known not to lie after it.
    if (s == last) break;
  }
}

// A path that fails is reported and the rest still run; the false result then makes the exit code
// 1.
bool Map(TDisk& disk, const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  bool allFound = true;
  for (const std::string& given : paths) {
    // Converted first, so that the name is compared in the disk's own character set. "a:dos/x.txt"
    // ends up as "\dos\x.txt".
    std::string path = tv::Utf8ToCp437(given);
    for (char& c : path)
      if (c == '/') c = '\\';
    if (path.size() >= 2 && path[1] == ':')
      path.erase(0, 2);  // a drive given: the image is the drive
    if (path.empty() || path[0] != '\\') path = "\\" + path;
    DirEntry entry;
    if (!FindFileEntry(disk, std::string(1, Letter) + ":" + path, entry)) {
      err << "tavdisk: " << given << ": File not found\n";
      allFound = false;
      continue;
    }
    FileMap map = MapFile(disk, entry);
    if (map.Damaged) {
      err << "tavdisk: " << given << ": damaged chain: " << map.Fault << '\n';
      allFound = false;
      continue;
    }
    // Leaves out the extra cluster that MapFile adds for a chain longer than the file. An
    // undamaged map has at least Count clusters in Marked.
    std::vector<uint16_t> own(map.Marked.begin(), map.Marked.begin() + map.Count);
    std::string shown = path;
    // Only a to z are raised; bytes from 80h up stay as they were typed.
    for (char& c : shown)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    out << Shown(shown) << '\t' << map.First << '\t' << ChainRuns(own) << '\t' << map.Fragments
        << '\n';
  }
  return allFound;
}

bool Check(TDisk& disk, std::ostream& out) {
  CheckReport report;
  std::string failure;
  if (!CheckDisk(disk, report, failure)) throw Failure{failure};
  for (const std::string& p : report.Problems) out << Shown(p) << '\n';
  out << report.Files << " files, " << report.Directories << " directories, "
      << report.ClustersInUse << "/" << disk.Info.TotalClusters << " clusters in use, "
      << report.BadClusters << " bad, "
      << (report.Problems.empty()       ? std::string("no problems")
          : report.Problems.size() == 1 ? std::string("1 problem")
                                        : std::to_string(report.Problems.size()) + " problems")
      << '\n';
  // Problems found make the exit code 1, although the report itself was printed in full.
  return report.Problems.empty();
}

}  // namespace

int TavdiskRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << Usage;
    return 0;
  }
  if (args.size() < 2) {
    err << Usage;
    return 1;
  }
  const std::string& command = args[0];
  try {
    if (command == "info" && args.size() == 2) {
      // The temporary disk lives until the end of this statement, so it stays open while Info
      // prints.
      Info(*OpenImage(args[1]), out);
      return 0;
    }
    if (command == "owner" && (args.size() == 3 || args.size() == 4)) {
      uint32_t first = 0, last = 0;
      // Without LAST, args.back() is FIRST again and parses the same way. Both numbers are checked
      // before the image is opened.
      if (!ParseSector(args[2], first) || !ParseSector(args.back(), last))
        throw Failure{"a sector number is a decimal number from 0"};
      auto disk = OpenImage(args[1]);
      Owners(*disk, first, args.size() == 4 ? last : first, out);
      return 0;
    }
    if (command == "map" && args.size() >= 3) {
      auto disk = OpenImage(args[1]);
      return Map(*disk, std::vector<std::string>(args.begin() + 2, args.end()), out, err) ? 0 : 1;
    }
    if (command == "check" && args.size() == 2) return Check(*OpenImage(args[1]), out) ? 0 : 1;
  } catch (const Failure& f) {
    err << "tavdisk: " << f.Text << '\n';
    return 1;
  }
  // Reached by an unknown command or a wrong number of arguments.
  err << Usage;
  return 1;
}
