// New file systems. The boot sector written:
//
// | Offset | Size | Field                                             |
// |--------|------|---------------------------------------------------|
// | 0      | 3    | EBh 3Ch 90h: jump to the boot code at 3Eh          |
// | 3      | 8    | maker "TAVORA  "                                  |
// | 11     | 25   | the parameter block (see bootsector.cpp)          |
// | 36     | 1    | drive number (00h floppy, 80h hard disk)          |
// | 37     | 1    | 0                                                 |
// | 38     | 1    | 29h: serial, label and type follow                |
// | 39     | 4    | volume serial                                     |
// | 43     | 11   | volume label ("NO NAME    " without one)          |
// | 54     | 8    | "FAT12   " or "FAT16   "                          |
// | 62     | ...  | boot code: shows a message, waits, boots again     |
// | 510    | 2    | 55h AAh                                           |
#include "disk/format.h"

#include <cstring>
#include <ctime>

#include "platform/base/dostime.h"
#include "platform/base/littleendian.h"
#include "platform/dos/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"

namespace {

constexpr std::size_t ofsDriveNumber = 36, ofsSignature = 38, ofsSerial = 39, ofsLabel = 43,
                      ofsType = 54, ofsBootCode = 62, ofsBootMark = 510;
static_assert(ofsType + 8 == ofsBootCode);

// Real-mode code at 7C3Eh: print the message through the video BIOS, wait
// for a key, ask the BIOS to boot again.
//   xor ax,ax / mov ds,ax / xor bx,bx / mov si,msg
//   next: lodsb / or al,al / jz wait / mov ah,0Eh / int 10h / jmp next
//   wait: xor ax,ax / int 16h / int 19h
constexpr uint8_t BootCode[] = {
    0x31, 0xC0, 0x8E, 0xD8, 0x31, 0xDB, 0xBE, 0x00, 0x00,  // mov si: patched
    0xAC, 0x08, 0xC0, 0x74, 0x06, 0xB4, 0x0E, 0xCD, 0x10,
    0xEB, 0xF5, 0x31, 0xC0, 0xCD, 0x16, 0xCD, 0x19,
};
constexpr std::size_t ofsMessagePointer = 7;
constexpr char BootMessage[] = "\r\nThis disk is not bootable.\r\nPress a key to try again.\r\n";
static_assert(ofsBootCode + sizeof BootCode + sizeof BootMessage <= ofsBootMark);

bool LabelChar(char c) {
  auto b = static_cast<uint8_t>(c);
  return b >= 0x80 || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         std::strchr(" !#$%&'()-@^_`{}~", c) != nullptr;
}

std::string LabelField(const std::string& label) {
  std::string field = label.substr(0, 11);
  for (char& c : field)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  field.resize(11, ' ');
  return field;
}

}  // namespace

const std::vector<FloppyFormat>& FloppyFormats() {
  //                                 bps spc res fats root total media spf spt heads
  static const std::vector<FloppyFormat> formats = {
      {"360 KB", {512, 2, 1, 2, 112, 720, 0xFD, 2, 9, 2}},
      {"720 KB", {512, 2, 1, 2, 112, 1440, 0xF9, 3, 9, 2}},
      {"1.2 MB", {512, 1, 1, 2, 224, 2400, 0xF9, 7, 15, 2}},
      {"1.44 MB", {512, 1, 1, 2, 224, 2880, 0xF0, 9, 18, 2}},
      {"2.88 MB", {512, 2, 1, 2, 224, 5760, 0xF0, 9, 36, 2}},
  };
  return formats;
}

bool ValidVolumeLabel(const std::string& label) {
  if (label.size() > 11 || (!label.empty() && label[0] == ' ')) return false;
  for (char c : label)
    if (!LabelChar(c)) return false;
  return true;
}

std::vector<uint8_t> BuildFileSystem(const FatGeometry& g, const std::string& label,
                                     uint32_t serial) {
  std::vector<uint8_t> disk = BuildSystemArea(g, label, serial);
  disk.resize(std::size_t{g.TotalSectors} * g.BytesPerSector);
  return disk;
}

std::vector<uint8_t> BuildSystemArea(const FatGeometry& g, const std::string& label,
                                     uint32_t serial) {
  const std::size_t bps = g.BytesPerSector;
  const uint32_t rootSectors = (uint32_t{g.RootEntries} * 32 + bps - 1) / bps;
  const uint32_t firstData = g.ReservedSectors + uint32_t{g.Fats} * g.SectorsPerFat + rootSectors;
  const uint32_t clusters = (g.TotalSectors - firstData) / g.SectorsPerCluster;
  std::vector<uint8_t> disk(std::size_t{firstData} * bps);
  uint8_t* b = disk.data();
  const bool fat12 = clusters <= 4084;

  b[0] = 0xEB;
  b[1] = 0x3C;
  b[2] = 0x90;
  std::memcpy(b + 3, "TAVORA  ", 8);
  base::PutWord(b + 11, g.BytesPerSector);
  b[13] = g.SectorsPerCluster;
  base::PutWord(b + 14, g.ReservedSectors);
  b[16] = g.Fats;
  base::PutWord(b + 17, g.RootEntries);
  base::PutWord(b + 19, g.TotalSectors <= 0xFFFF ? static_cast<uint16_t>(g.TotalSectors) : 0);
  b[21] = g.Media;
  base::PutWord(b + 22, g.SectorsPerFat);
  base::PutWord(b + 24, g.SectorsPerTrack);
  base::PutWord(b + 26, g.Heads);
  base::PutLong(b + 32, g.TotalSectors <= 0xFFFF ? 0 : g.TotalSectors);
  b[ofsDriveNumber] = g.Media == 0xF8 ? 0x80 : 0x00;
  b[ofsSignature] = 0x29;
  base::PutLong(b + ofsSerial, serial);
  std::memcpy(b + ofsLabel, label.empty() ? "NO NAME    " : LabelField(label).c_str(), 11);
  std::memcpy(b + ofsType, fat12 ? "FAT12   " : "FAT16   ", 8);
  std::memcpy(b + ofsBootCode, BootCode, sizeof BootCode);
  const std::size_t message = ofsBootCode + sizeof BootCode;
  base::PutWord(b + ofsBootCode + ofsMessagePointer, static_cast<uint16_t>(0x7C00 + message));
  std::memcpy(b + message, BootMessage, sizeof BootMessage);
  b[ofsBootMark] = 0x55;
  b[ofsBootMark + 1] = 0xAA;

  for (uint32_t copy = 0; copy < g.Fats; ++copy) {
    uint8_t* fat = b + (g.ReservedSectors + copy * g.SectorsPerFat) * bps;
    fat[0] = g.Media;  // entry 0: the media byte, entry 1: an end mark
    fat[1] = 0xFF;
    fat[2] = 0xFF;
    if (!fat12) fat[3] = 0xFF;
  }
  if (!label.empty()) {
    uint8_t* entry = b + (g.ReservedSectors + uint32_t{g.Fats} * g.SectorsPerFat) * bps;
    std::memcpy(entry, LabelField(label).c_str(), 11);
    entry[11] = 0x08;
    uint32_t stamp = base::PackDosTime(static_cast<int64_t>(std::time(nullptr)));
    base::PutLong(entry + 22, stamp);  // time, then date
  }
  return disk;
}

bool FormatDrive(char letter, const FatGeometry& g, const std::string& label, uint32_t serial,
                 std::string& error) {
  const dos::Drive* drive = dos::FindDrive(letter);
  if (!drive) {
    error = "Invalid drive";
    return false;
  }
  if (!ValidVolumeLabel(label)) {
    error = "Invalid volume label";
    return false;
  }
  const std::string name = std::string("Drive ") + letter + ":";
  std::vector<uint8_t> disk = BuildFileSystem(g, label, serial);
  switch (dos::ReplaceDiskContents(letter, disk.data(), disk.size())) {
    case dos::deOk: return true;
    case dos::deInvalidDrive:
      error = name + " is a folder: only disk image drives can be formatted";
      break;
    case dos::deAccessDenied: error = name + " is a mounted device: it cannot be formatted"; break;
    case dos::deWriteProtect: error = name + " is read-only"; break;
    case dos::deHandleDiskFull: error = name + " is too small for this format"; break;
    default: error = "Error formatting " + name; break;
  }
  return false;
}
