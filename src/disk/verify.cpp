/*
 * Reads a drive from its boot sector to the last sector that one counts, then has the FAT chains
 * checked, and words the outcome as text. VerifyDisk fills a VerifyReport in that order;
 * VerifySummary and VerifyProblems work from the report alone and touch no disk. Unreadable
 * sectors are findings in the report, not a failure of the call. They are collected in ascending
 * order, which the grouping into runs relies on.
 */
#include "disk/verify.h"

#include <algorithm>

#include "platform/dos/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"

namespace {

// Sectors read at once; a failed run is read again sector by sector. The
// layer opens the drive for each read, so a run of 64 KiB spent more time in
// opening than in reading (a 2 GB disk took 2.6 times as long as dd and
// fsck.fat together; with 256 KiB it is faster than they are).
constexpr std::size_t RunBytes = 256 * 1024;

std::string Plural(uint32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Range(uint32_t first, uint32_t last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// Where a run of sectors within one area lies.
std::string Where(const TDiskInfo& info, uint32_t first, uint32_t last) {
  // The area is judged by the first sector alone, so the run must not cross into another;
  // VerifyProblems sees to that with SameArea.
  int copy = 0;
  switch (SectorArea(info, first, &copy)) {
    case DiskArea::Boot: return "the boot record";
    case DiskArea::Reserved: return "reserved";
    case DiskArea::Fat: return "FAT copy " + std::to_string(copy);
    case DiskArea::Root: return "the root directory";
    case DiskArea::Data: {
      const uint32_t a = SectorToCluster(first, info), b = SectorToCluster(last, info);
      return (a == b ? "cluster " : "clusters ") + Range(a, b);
    }
    case DiskArea::Beyond: return "after the last cluster";
  }
  return "";
}

// The same area (and FAT copy) for both sectors.
bool SameArea(const TDiskInfo& info, uint32_t a, uint32_t b) {
  // The copy number is compared too, since the last sector of one FAT copy and the first of the
  // next adjoin and share the area Fat.
  int copyA = 0, copyB = 0;
  return SectorArea(info, a, &copyA) == SectorArea(info, b, &copyB) && copyA == copyB;
}

}  // namespace

// False means that there is no usable result, with the reason in error. A stopped reading, or a
// drive that TDisk cannot open afterwards, still returns true and is told by Stopped or
// CheckFailure.
bool VerifyDisk(char letter, VerifyReport& report, std::string& error,
                const VerifyProgress& progress) {
  report = VerifyReport{};
  const dos::Drive* drive = dos::FindDrive(letter);
  if (!drive) {
    error = MsgInvalidDrive;
    return false;
  }
  if (drive->Kind == dos::DriveKind::Folder) {
    error = std::string("Drive ") + letter +
            ": is a folder: only disk image drives and named devices can be verified";
    return false;
  }
  TDiskInfo& info = report.Info;
  // Counts from A = 0, so the letter must be upper-case.
  info.Drive = static_cast<uint8_t>(letter - 'A');
  try {
    // The sector size is known only once this sector is parsed, so the buffer has room for one of
    // up to 4096 bytes.
    SectorBlock boot(4096);
    if (int err = dos::ReadSectors(letter, 0, 1, boot.data())) {
      // The layer keeps off a mounted device, reading too.
      error = err == dos::deAccessDenied
                  ? std::string("Drive ") + letter + ": is a mounted device: it cannot be verified"
                  : "The boot sector of drive " + std::string(1, letter) + ": cannot be read";
      return false;
    }
    if (!ParseBootSector(boot, info, error)) return false;
    report.Sectors = info.BootTotalSectors;
    // At 512 bytes a sector this makes runs of 512 sectors; a disk of 2880 is read in five such
    // runs and one of 320.
    const auto perRun =
        static_cast<uint16_t>(std::max<std::size_t>(1, RunBytes / info.BytesPerSector));
    SectorBlock buffer(std::size_t{perRun} * info.BytesPerSector);
    for (uint32_t s = 0; s < report.Sectors;) {
      const auto n = static_cast<uint16_t>(std::min<uint32_t>(perRun, report.Sectors - s));
      if (!ReadSectors(letter, s, n, buffer.data()))
        for (uint32_t k = s; k < s + n; ++k)
          if (!ReadSectors(letter, k, 1, buffer.data())) report.Unreadable.push_back(k);
      s += n;
      report.SectorsRead = s;
      // SectorsRead is set before the call, so it is right when the reading stops. A false after
      // the last run is ignored: everything has been read, and the check still follows.
      if (progress && !progress(s, report.Sectors) && s < report.Sectors) {
        report.Stopped = true;
        return true;
      }
    }
  } catch (const std::bad_alloc&) {
    error = MsgInsufficientMemory;
    return false;
  }
  TDisk disk(letter);
  if (!disk.IsOpen()) {
    report.CheckFailure = disk.OpenError();
    return true;
  }
  report.Checked = CheckDisk(disk, report.Check, report.CheckFailure);
  return true;
}

std::string VerifySummary(const VerifyReport& r) {
  const std::string drive = std::string("Drive ") + r.Info.Letter() + ": ";
  const uint32_t bad = static_cast<uint32_t>(r.Unreadable.size());
  // Comes first because a stopped run never reached the check, and would otherwise be reported as
  // a file system that could not be checked.
  if (r.Stopped)
    return drive + "stopped after " + std::to_string(r.SectorsRead) + " of " +
           Plural(r.Sectors, "sector", "sectors") +
           (bad ? ", " + std::to_string(bad) + " unreadable" : "");
  std::string text = drive + Plural(r.SectorsRead, "sector", "sectors") + " read, " +
                     (bad ? std::to_string(bad) + " unreadable" : std::string("all readable"));
  if (!r.Checked) return text + "; the file system could not be checked";
  if (r.Check.BadClusters)
    text += ", " + Plural(r.Check.BadClusters, "cluster", "clusters") + " marked bad";
  const auto faults = static_cast<uint32_t>(r.Check.Problems.size());
  return text + "; " +
         (faults ? Plural(faults, "fault", "faults") + " in the file system"
                 : "the file system is sound");
}

std::vector<std::string> VerifyProblems(const VerifyReport& r) {
  std::vector<std::string> lines;
  const auto& bad = r.Unreadable;
  for (std::size_t i = 0; i < bad.size();) {
    std::size_t j = i;
    // A run grows while the numbers follow on and stay in the area of its first sector: 5, 6, 7
    // and 20 within one area give "5-7" and "20".
    while (j + 1 < bad.size() && bad[j + 1] == bad[j] + 1 && SameArea(r.Info, bad[i], bad[j + 1]))
      ++j;
    lines.push_back((i == j ? "Sector " : "Sectors ") + Range(bad[i], bad[j]) + " (" +
                    Where(r.Info, bad[i], bad[j]) + ") cannot be read");
    i = j + 1;
  }
  // After a stop CheckFailure is empty, so the line is left out.
  if (!r.Stopped && !r.Checked) lines.push_back("Not checked: " + r.CheckFailure);
  lines.insert(lines.end(), r.Check.Problems.begin(), r.Check.Problems.end());
  return lines;
}
