/*
 * Keeps the shell's settings as one byte image, reads and writes words and length-prefixed strings
 * at fixed offsets in it, and moves it to and from TAV.CFG. The global ConfigRecord starts out
 * with built-in defaults, and ReadConfig replaces its image only with a complete record. Later
 * changes, such as RememberMenu reordering the recent list, stay in memory until SaveConfig or
 * SaveChangedConfig writes them out. Session rights sit beside the image, so loading and saving
 * leave them alone.
 */
#include "services/config.h"

#include <algorithm>
#include <cstring>

#include "platform/base/littleendian.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/filesave.h"

TConfigRecord ConfigRecord;

TConfigRecord::TConfigRecord() { SetDefaults(); }

void TConfigRecord::SetDefaults() {
  Image.fill(0);
  // The session words lie outside Image, so the fill does not reach them; left active, they would
  // hide the rights set below.
  EndSessionRights();
  // 0x009E = 0x80 + 0x10 + 0x08 + 0x04 + 0x02: EMS, menu file line, keep user menu, chime and beep
  // are on.
  SetOptions(0x009E);
  SetOptions2(0x0000);
  SetStr(cfg::ofsDriveList, cfg::roomDriveList, "ABC");
  SetStr(cfg::ofsFloppyList, cfg::roomFloppyList, "AB");
  SetStr(cfg::ofsMenuName, cfg::roomMenuName, "TAV");
  SetWord(cfg::ofsDoubleClick, 8);
  // Groups are 6 bytes apart; the last starts at 108 + 18 = 126 and ends just before LastActivity
  // at 132.
  for (std::size_t g = 0; g < 4; ++g) {
    SetWord(cfg::ofsGroups + 6 * g, 0x0012);
    SetWord(cfg::ofsGroups + 6 * g + 2, 0x0008);
    SetWord(cfg::ofsGroups + 6 * g + 4, 0x3B8C);
  }
  for (int n = 1; n <= 4; ++n) SetRights(n, 0xFFFF);
}

uint16_t TConfigRecord::Word(std::size_t offset) const { return base::GetWord(&Image[offset]); }

void TConfigRecord::SetWord(std::size_t offset, uint16_t value) {
  base::PutWord(&Image[offset], value);
}

std::string TConfigRecord::Str(std::size_t offset, std::size_t room) const {
  // Without the cap, a damaged length byte would pull the following fields into the text.
  std::size_t len = std::min<std::size_t>(Image[offset], room);
  return std::string(reinterpret_cast<const char*>(&Image[offset + 1]), len);
}

void TConfigRecord::SetStr(std::size_t offset, std::size_t room, const std::string& text) {
  std::size_t len = std::min(text.size(), room);
  Image[offset] = static_cast<uint8_t>(len);
  std::memcpy(&Image[offset + 1], text.data(), len);
}

// A RecentMenus entry: MenuName string[8] at 0, ParentName string[8] at 9,
// Focus word at 18.
RecentMenu TConfigRecord::Recent(std::size_t index) const {
  // The index is not checked and must stay below RecentMenuCount: entry 4 starts at 272 + 80 = 352
  // and ends where Palette begins.
  std::size_t at = cfg::ofsRecentMenus + index * cfg::RecentMenuSize;
  return {Str(at, 8), Str(at + 9, 8), Word(at + 18)};
}

void TConfigRecord::SetRecent(std::size_t index, const RecentMenu& entry) {
  std::size_t at = cfg::ofsRecentMenus + index * cfg::RecentMenuSize;
  SetStr(at, 8, entry.MenuName);
  SetStr(at + 9, 8, entry.ParentName);
  SetWord(at + 18, entry.Focus);
}

void RememberMenu(const std::string& menuName, const std::string& parentName, uint16_t focus) {
  // Compare as stored: a name longer than its field is kept cut to 8.
  std::string name = menuName.substr(0, cfg::roomMenuName);
  for (std::size_t i = 0; i < cfg::RecentMenuCount; ++i) {
    RecentMenu entry = ConfigRecord.Recent(i);
    if (entry.MenuName != name) continue;
    entry.ParentName = parentName;
    entry.Focus = focus;
    // The old front entry takes slot i and those between stay put: A B C D becomes C B A D when C
    // is remembered.
    if (i != 0) {
      // Exchange whole entries so bytes behind the lengths travel along.
      std::size_t a = cfg::ofsRecentMenus, b = cfg::ofsRecentMenus + i * cfg::RecentMenuSize;
      std::swap_ranges(&ConfigRecord.Image[a], &ConfigRecord.Image[a + cfg::RecentMenuSize],
                       &ConfigRecord.Image[b]);
    }
    // Must follow the exchange, which would otherwise carry the updated fields off to slot i.
    ConfigRecord.SetRecent(0, entry);
    return;
  }
  // The ranges overlap, hence memmove; the last entry drops out.
  std::memmove(&ConfigRecord.Image[cfg::ofsRecentMenus + cfg::RecentMenuSize],
               &ConfigRecord.Image[cfg::ofsRecentMenus],
               (cfg::RecentMenuCount - 1) * cfg::RecentMenuSize);
  // SetStr leaves bytes behind a shorter name, so the former front entry's characters would linger
  // here.
  std::memset(&ConfigRecord.Image[cfg::ofsRecentMenus], 0, cfg::RecentMenuSize);
  ConfigRecord.SetRecent(0, {name, parentName, focus});
}

uint16_t RecalledFocus(const std::string& menuName) {
  for (std::size_t i = 0; i < cfg::RecentMenuCount; ++i) {
    RecentMenu entry = ConfigRecord.Recent(i);
    // Unused entries have empty names, so an empty menuName must not match them.
    if (!entry.MenuName.empty() && entry.MenuName == menuName) return entry.Focus;
  }
  return 0;
}

namespace {

std::string ConfigPath(const std::string& startDir) {
  return dos::JoinPath(startDir, ConfigFileName);
}

// Up to `limit` bytes of a file from `offset` on; false when it cannot be
// opened or read.
bool ReadFileBytes(const std::string& path, int64_t offset, std::size_t limit, std::string& out) {
  out.clear();
  int handle = -1;
  if (dos::FileOpen(path, dos::OpenMode::Read, handle) != 0) return false;
  int64_t at = 0;
  int err = dos::FileSeek(handle, offset, 0, at);
  char buf[4096];
  // A failed seek skips the loop, yet the handle is still closed below.
  while (!err && out.size() < limit) {
    std::size_t done = 0;
    err = dos::FileRead(handle, buf, std::min(sizeof buf, limit - out.size()), done);
    if (done == 0) break;  // a read may come back short before the end; only the end is empty
    out.append(buf, done);
  }
  dos::FileClose(handle);
  return err == 0;
}

// What a longer TAV.CFG holds behind the record is kept when the record is
// written (another version may keep more there); at most this much.
constexpr std::size_t TailRoom = 64 * 1024;

}  // namespace

ConfigRead ReadConfig(const std::string& startDir) {
  std::string path = ConfigPath(startDir);
  if (!FileExists(path)) return ConfigRead::Missing;
  std::string bytes;
  // ReadFileBytes also succeeds on a file that ends early, so the size needs its own test.
  if (!ReadFileBytes(path, 0, ConfigSize, bytes) || bytes.size() < ConfigSize)
    return ConfigRead::Unreadable;
  std::memcpy(ConfigRecord.Image.data(), bytes.data(), ConfigSize);
  return ConfigRead::Read;
}

bool SaveConfig(const std::string& startDir, int& dosError) {
  std::string path = ConfigPath(startDir);
  std::string bytes(reinterpret_cast<const char*>(ConfigRecord.Image.data()), ConfigSize);
  std::string tail;
  // The tail has to be fetched before SaveWholeFile replaces the file.
  if (FileExists(path) && ReadFileBytes(path, ConfigSize, TailRoom, tail)) bytes += tail;
  dosError = SaveWholeFile(path, bytes.data(), bytes.size());
  return dosError == 0;
}

bool SaveChangedConfig(const std::string& startDir, int& dosError) {
  dosError = 0;
  std::string path = ConfigPath(startDir), stored;
  // A short or unreadable record counts as changed and is written anew; bytes behind the record
  // are not compared.
  if (FileExists(path) && ReadFileBytes(path, 0, ConfigSize, stored) &&
      stored.size() == ConfigSize &&
      std::memcmp(stored.data(), ConfigRecord.Image.data(), ConfigSize) == 0)
    return true;
  return SaveConfig(startDir, dosError);
}

bool FileExists(const std::string& path) { return !path.empty() && dos::IsFile(path); }

bool PathExists(const std::string& path) { return !path.empty() && dos::IsFileOrDir(path); }
