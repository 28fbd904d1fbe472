/*
 * Connects the file manager's image drive tools to the disk layer by turning the disk layer's
 * reports and deleted entries into the file manager's own types. No state is kept between calls:
 * each search or undelete opens the disk again from the drive letter at the start of the directory
 * path. A listed file is recognised later by its sector and slot, which the caller hands back for
 * the undelete.
 */
#include "tav/imagetools.h"

#include <algorithm>

#include "disk/ui/diskeditor.h"
#include "disk/undelete.h"
#include "disk/verify.h"
#include "services/ui/broadcasts.h"

namespace {

DeletedFile Shown(const DeletedEntry& d) {
  DeletedFile f;
  f.Name = d.Name();
  f.Attr = d.Entry.Attr();
  // The entry's time (offset 22) and date (24): the packed DOS form.
  const uint8_t* raw = d.Entry.Raw;
  // Little-endian, with the date in the high half: bytes 00 60 21 58 give 0x58216000, which is
  // 12:00 on 1 January 2024.
  f.Time = uint32_t{raw[22]} | uint32_t{raw[23]} << 8 | uint32_t{raw[24]} << 16 |
           uint32_t{raw[25]} << 24;
  f.Size = d.Entry.Size();
  f.Recoverable = d.Recoverable;
  f.Sector = d.Sector;
  f.Slot = d.Index;
  return f;
}

class FatTools : public ImageDriveTools {
 public:
  bool Verify(char drive, const std::function<bool(uint32_t, uint32_t)>& progress,
              VerifyOutcome& outcome, std::string& error) override {
    VerifyReport report;
    // The outcome is filled in only after success; on false it keeps what the caller had in it.
    if (!VerifyDisk(drive, report, error, progress)) return false;
    outcome.Summary = VerifySummary(report);
    outcome.Problems = VerifyProblems(report);
    outcome.Stopped = report.Stopped;
    return true;
  }

  bool FindDeleted(const std::string& dir, std::vector<DeletedFile>& files,
                   std::string& error) override {
    files.clear();
    std::vector<DeletedEntry> found;
    TDisk disk(dir.empty() ? '\0' : dir[0]);
    if (!Find(disk, dir, found, error)) return false;
    for (const DeletedEntry& d : found) files.push_back(Shown(d));
    return true;
  }

  std::string WriteRefusal(char drive) override { return UndeleteRefusal(drive); }

  bool Undelete(const std::string& dir, const DeletedFile& file, char firstLetter,
                std::string& error) override {
    // The directory is searched again instead of relying on the caller's list, since the disk may
    // have changed after that list was made.
    std::vector<DeletedEntry> found;
    TDisk disk(dir.empty() ? '\0' : dir[0]);
    if (!Find(disk, dir, found, error)) return false;
    // Sector and slot together name one directory entry. The name would not do, as several deleted
    // entries can share one.
    auto it = std::find_if(found.begin(), found.end(), [&](const DeletedEntry& d) {
      return d.Sector == file.Sector && d.Index == file.Slot;
    });
    if (it == found.end()) {
      error = "The entry of " + file.Name + " is no longer there";
      return false;
    }
    if (!UndeleteEntry(disk, dir, *it, firstLetter, error)) return false;
    // Disk editors on the drive read its FAT and the sector again.
    const TDiskInfo& info = disk.Info;
    // The FATs follow the reserved sectors: with 1 reserved sector and 2 FATs of 9 sectors, the
    // notice covers 18 sectors from sector 1.
    DiskWriteNotice fats{info.Letter(), info.ReservedSectors,
                         static_cast<uint32_t>(info.NumberOfFats) * info.SectorsPerFat, false,
                         nullptr};
    DiskWriteNotice entry{info.Letter(), it->Sector, 1, false, nullptr};
    AskDesktop(cmDiskSectorsWritten, &fats);
    AskDesktop(cmDiskSectorsWritten, &entry);
    return true;
  }

 private:
  static bool Find(TDisk& disk, const std::string& dir, std::vector<DeletedEntry>& found,
                   std::string& error) {
    if (!disk.IsOpen()) {
      error = disk.OpenError();
      return false;
    }
    // The leading :: is needed, because the member FindDeleted hides the disk layer's function of
    // that name.
    return ::FindDeleted(disk, dir, found, error);
  }
};

}  // namespace

std::unique_ptr<ImageDriveTools> NewImageDriveTools() { return std::make_unique<FatTools>(); }

void PlugImageTools() { SetImageDriveTools(NewImageDriveTools()); }
