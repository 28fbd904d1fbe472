// The configuration record: all settings of the shell in one 628-byte image,
// which is also the whole of TAV.CFG (no header).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t ConfigSize = 628;

// Offsets the file fixes. Fields marked "outside" are used only by routines
// that are not part of the shell proper; they are carried through unchanged.
//
//  offset size  field
//       0    2  Options          option bits (optBeep ...)
//       2    2  Options2         second option word (opt2 ...)
//       4   27  DriveList        string[26], drive letters treated as present
//      31    5  FloppyList       string[4], floppy letters; position = floppy number
//      36    9  (menu name)      string[8], outside
//      45    2  DoubleClick      mouse double-click interval, clock ticks
//      47   55  SwapDir          string[54], empty = StartDir
//     102    2  PrinterPort      0 = LPT1
//     104    2  DateOrder        0 month/day/year, else day/month/year
//     106    2  ClockMode        0 12-hour am/pm, else 24-hour
//     108   24  (four groups)    4 x (word, word, word), outside
//     132   46  LastActivity     string[45]
//     178    1  (activity flag)  tested by the idle handler
//     179   83  -                outside
//     262    8  Rights1..4       command-permission words, set bit allows
//     270    2  -                reserved, kept as read
//     272  100  RecentMenus      5 x 20 bytes, newest first
//     372  256  Palette          string[255], one attribute per palette entry
namespace cfg {
constexpr std::size_t ofsOptions = 0, ofsOptions2 = 2, ofsDriveList = 4, ofsFloppyList = 31,
                      ofsMenuName = 36, ofsDoubleClick = 45, ofsSwapDir = 47, ofsPrinterPort = 102,
                      ofsDateOrder = 104, ofsClockMode = 106, ofsGroups = 108,
                      ofsLastActivity = 132, ofsActivityFlag = 178, ofsRights = 262,
                      ofsReserved = 270, ofsRecentMenus = 272, ofsPalette = 372;
constexpr std::size_t roomDriveList = 26, roomFloppyList = 4, roomMenuName = 8, roomSwapDir = 54,
                      roomLastActivity = 45, roomPalette = 255;
constexpr std::size_t RecentMenuCount = 5, RecentMenuSize = 20;
static_assert(ofsPalette + 1 + roomPalette == ConfigSize);
static_assert(ofsRecentMenus + RecentMenuCount * RecentMenuSize == ofsPalette);
static_assert(ofsSwapDir + 1 + roomSwapDir == ofsPrinterPort);
static_assert(ofsLastActivity + 1 + roomLastActivity == ofsActivityFlag);
}  // namespace cfg

// Options bits.
constexpr uint16_t optBeep = 0x0002;          // message boxes beep when they open
constexpr uint16_t optChime = 0x0004;         // two beeps on the full hour
constexpr uint16_t optKeepUserMenu = 0x0008;  // reopen a user menu when none is open
constexpr uint16_t optMenuFileLine = 0x0010;  // user menu window shows its file name
constexpr uint16_t optSystemFiles = 0x0040;   // file lists show system files
constexpr uint16_t optUseEms = 0x0080;        // EMS for overlays and swapping
constexpr uint16_t optSmallFont = 0x0100;     // 43/50 lines
constexpr uint16_t optSwapMode = 0x0200;      // run programs through SwapExec
// Options2 bits.
constexpr uint16_t opt2MenuActivity = 0x0001;   // user menu runs set LastActivity
constexpr uint16_t opt2GotoActivity = 0x0002;   // Goto Dir sets LastActivity
constexpr uint16_t opt2CheckPassword = 0x0008;  // menu items ask for their password
// Rights1 bits tested directly.
constexpr uint16_t rightExitToDos = 0x0800;
constexpr uint16_t rightSetClock = 0x1000;

struct RecentMenu {
  std::string MenuName;    // without directory and extension; empty = unused
  std::string ParentName;  // the menu's second name
  uint16_t Focus = 0;
};

class TConfigRecord {
 public:
  TConfigRecord();  // the built-in defaults
  void SetDefaults();

  // The raw image, as read from and written to TAV.CFG.
  std::array<uint8_t, ConfigSize> Image{};

  uint16_t Word(std::size_t offset) const;
  void SetWord(std::size_t offset, uint16_t value);
  // A string[room] field; a stored length above the room is read as the room.
  std::string Str(std::size_t offset, std::size_t room) const;
  // Sets the length and the characters; bytes behind the new length stay.
  void SetStr(std::size_t offset, std::size_t room, const std::string& text);

  uint16_t Options() const { return Word(cfg::ofsOptions); }
  void SetOptions(uint16_t v) { SetWord(cfg::ofsOptions, v); }
  bool Option(uint16_t bit) const { return (Options() & bit) != 0; }
  uint16_t Options2() const { return Word(cfg::ofsOptions2); }
  void SetOptions2(uint16_t v) { SetWord(cfg::ofsOptions2, v); }
  std::string DriveList() const { return Str(cfg::ofsDriveList, cfg::roomDriveList); }
  std::string FloppyList() const { return Str(cfg::ofsFloppyList, cfg::roomFloppyList); }
  uint16_t DoubleClick() const { return Word(cfg::ofsDoubleClick); }
  std::string SwapDir() const { return Str(cfg::ofsSwapDir, cfg::roomSwapDir); }
  uint16_t PrinterPort() const { return Word(cfg::ofsPrinterPort); }
  uint16_t DateOrder() const { return Word(cfg::ofsDateOrder); }
  uint16_t ClockMode() const { return Word(cfg::ofsClockMode); }
  std::string LastActivity() const { return Str(cfg::ofsLastActivity, cfg::roomLastActivity); }
  void SetLastActivity(const std::string& text) {
    SetStr(cfg::ofsLastActivity, cfg::roomLastActivity, text);
  }
  uint8_t ActivityFlag() const { return Image[cfg::ofsActivityFlag]; }
  void SetActivityFlag(uint8_t v) { Image[cfg::ofsActivityFlag] = v; }
  // Rights1..Rights4 as n = 1..4: the words CommandAllowed applies, the
  // session's while one holds its own, else the configured ones.
  uint16_t Rights(int n) const {
    return sessionRights_ ? sessionWords_[static_cast<std::size_t>(n - 1)] : ConfiguredRights(n);
  }
  // The configured words, those of the image (and so of TAV.CFG).
  uint16_t ConfiguredRights(int n) const { return Word(cfg::ofsRights + 2 * (n - 1)); }
  void SetRights(int n, uint16_t v) { SetWord(cfg::ofsRights + 2 * (n - 1), v); }
  // A session's words (a logged-in user's, or none before the log-in) live
  // only here, never in the image: whoever saves the configuration stores
  // the configured words, not one user's for the next start.
  void SetSessionRights(const std::array<uint16_t, 4>& words) {
    sessionWords_ = words;
    sessionRights_ = true;
  }
  void EndSessionRights() { sessionRights_ = false; }
  bool HasSessionRights() const { return sessionRights_; }
  std::string Palette() const { return Str(cfg::ofsPalette, cfg::roomPalette); }
  void SetPalette(const std::string& p) { SetStr(cfg::ofsPalette, cfg::roomPalette, p); }

  RecentMenu Recent(std::size_t index) const;
  void SetRecent(std::size_t index, const RecentMenu& entry);

 private:
  bool sessionRights_ = false;
  std::array<uint16_t, 4> sessionWords_{};
};

// The one configuration of the running shell.
extern TConfigRecord ConfigRecord;

constexpr const char* ConfigFileName = "TAV.CFG";

enum class ConfigRead { Missing, Read, Unreadable };

// Reads StartDir's TAV.CFG into ConfigRecord: Missing leaves the defaults,
// Unreadable (open error, read error, shorter than the record) leaves them too
// and is the caller's "Error reading configuration file". The file is only
// read, never opened for writing.
ConfigRead ReadConfig(const std::string& startDir);

// Writes ConfigRecord whole to StartDir's TAV.CFG through a temporary file
// and a rename (what a longer file holds behind the record stays); on
// failure the old file stays and the DOS error code is returned in dosError.
bool SaveConfig(const std::string& startDir, int& dosError);
// The same when TAV.CFG is missing or its record differs from ConfigRecord;
// true without writing when it holds the record already.
bool SaveChangedConfig(const std::string& startDir, int& dosError);

// The most-recent list of user menus.
void RememberMenu(const std::string& menuName, const std::string& parentName, uint16_t focus);
uint16_t RecalledFocus(const std::string& menuName);

// True when a regular file of that (DOS) path exists: a directory, FIFO,
// device or volume label is not a file. PathExists is true for directories too.
bool FileExists(const std::string& path);
bool PathExists(const std::string& path);
