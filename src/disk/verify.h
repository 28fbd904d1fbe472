// Verify Disk: every sector of a drive read, and its FAT chains checked.
//
// The sectors are counted and placed by the boot sector alone, so a disk
// whose end cannot be read (a truncated image, a failing device) is read as
// far as it goes and its unreadable sectors are named; the chains are then
// checked by CheckDisk when the drive opens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disk/check.h"
#include "disk/disk.h"

struct VerifyReport {
  TDiskInfo Info;            // from the boot sector
  uint32_t Sectors = 0;      // the drive's sectors, as its boot sector counts them
  uint32_t SectorsRead = 0;  // sectors tried (all of them unless stopped)
  std::vector<uint32_t> Unreadable;
  bool Stopped = false;  // the progress routine ended the reading
  bool Checked = false;  // the chains were checked
  CheckReport Check;
  std::string CheckFailure;  // why the chains could not be checked
};

// Called after every run of sectors read; false stops.
using VerifyProgress = std::function<bool(uint32_t done, uint32_t total)>;

// False with the message when not even the boot sector can be read and
// understood (a folder drive, no FAT12/FAT16 disk).
bool VerifyDisk(char letter, VerifyReport& report, std::string& error,
                const VerifyProgress& progress = {});

// What the report box says: the summary line, then one line for each run of
// unreadable sectors within one area ("Sectors 2000-2879 (clusters 1969-2847)
// cannot be read") and each problem of the check.
std::string VerifySummary(const VerifyReport& report);
std::vector<std::string> VerifyProblems(const VerifyReport& report);
