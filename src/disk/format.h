// New FAT file systems: the standard floppy formats for Format Disks, and
// any FAT12/FAT16 geometry for the tests that need a disk of a given shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FatGeometry {
  uint16_t BytesPerSector = 512;
  uint8_t SectorsPerCluster = 1;
  uint16_t ReservedSectors = 1;
  uint8_t Fats = 2;
  uint16_t RootEntries = 224;
  uint32_t TotalSectors = 2880;
  uint8_t Media = 0xF0;
  uint16_t SectorsPerFat = 9;
  uint16_t SectorsPerTrack = 18;
  uint16_t Heads = 2;
};

struct FloppyFormat {
  const char* Name;  // "1.44 MB"
  FatGeometry Geometry;
};
// 360 KB, 720 KB, 1.2 MB, 1.44 MB, 2.88 MB.
const std::vector<FloppyFormat>& FloppyFormats();

// The whole disk: boot sector (with boot code that tells the disk is not
// bootable), the FATs with their media entries, a root directory holding the
// volume label when one is given, the data area zeroed. The FAT kind follows
// the cluster count. The label is cut to 11 characters and upper-cased.
std::vector<uint8_t> BuildFileSystem(const FatGeometry& g, const std::string& label,
                                     uint32_t serial);
// Only the sectors before the data area (boot sector, FATs, root): what a
// large disk needs written, the rest being zeros.
std::vector<uint8_t> BuildSystemArea(const FatGeometry& g, const std::string& label,
                                     uint32_t serial);

// A volume label the root may hold: up to 11 characters of DOS names
// (blanks allowed inside).
bool ValidVolumeLabel(const std::string& label);

// Formats the image or device drive: a new file system replaces the disk
// whole (an image takes the size of the format). False with the message.
bool FormatDrive(char letter, const FatGeometry& g, const std::string& label, uint32_t serial,
                 std::string& error);
