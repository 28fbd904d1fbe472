#include "shell/menutable.h"

namespace {

using K = MenuRowKind;

// "\xB3" is the vertical bar and "\xF0" the three-line sign of code page 437.
constexpr MenuRow Rows[] = {
    {0, K::Submenu, "TAV \xB3 ~\xF0~", nullptr, 0, 0, false, 118},
    {1, K::Item, "~A~bout/Order", "Alt+A", 0x1E00, cmAbout, true, 119},
    {1, K::Item, "~C~alculator", "Alt+C", 0x2E00, cmCalculator, true, 121},
    {1, K::Item, "~D~OS Shell", "Alt+D", 0x2000, cmDosShell, true, 133},
    {1, K::Item, "Ca~l~endar", "Alt+L", 0x2600, cmCalendar, true, 129},
    {1, K::Item, "~S~ystem Info", "Alt+S", 0x1F00, cmSystemInfo, true, 135},
    {0, K::Submenu, "~F~ile", nullptr, 0, 0, false, 151},
    {1, K::Item, "~M~enu Manager", "Alt+M", 0x3200, cmMenuManager, true, 200},
    {1, K::Item, "~T~ree/File", "Alt+T", 0x1400, cmFileManager, true, 301},
    {1, K::Separator, nullptr, nullptr, 0, 0, false, 0},
    {1, K::Item, "~G~eneric Database", nullptr, 0, cmGenericDb, true, 1033},
    {1, K::Item, "~P~rojects Database", nullptr, 0, cmProjectsDb, true, 1039},
    {1, K::Item, "Time~l~og Database", nullptr, 0, cmTimelogDb, true, 1035},
    {1, K::Item, "~U~ser Database", nullptr, 0, cmUserDb, true, 1037},
    {1, K::Separator, nullptr, nullptr, 0, 0, false, 0},
    {1, K::Item, "E~x~it/Logoff", "Alt+X", 0x2D00, cmExitLogoff, false, 149},
    {0, K::Item, "~E~dit", nullptr, 0, cmEditPlaceholder, false, hcEditPlaceholder},
    {0, K::Submenu, "~U~tilities", nullptr, 0, 0, false, 700},
    {1, K::Item, "~A~uto Menu Creation", nullptr, 0, cmAutoMenu, true, 701},
    {1, K::Item, "~C~olor Selection", nullptr, 0, cmColorSelect, true, 702},
    {1, K::Submenu, "~D~atabase Utils", nullptr, 0, 0, false, 710},
    {2, K::Item, "~E~xport Data", nullptr, 0, cmExportData, true, 711},
    {2, K::Item, "~R~epair & Condense", nullptr, 0, cmRepair, true, 714},
    {2, K::Item, "~T~rim Timelog", nullptr, 0, cmTrimTimelog, true, 713},
    {1, K::Item, "~E~nvironment", nullptr, 0, cmEnvironment, true, 715},
    {1, K::Item, "~F~ormat Disks", nullptr, 0, cmFormatDisks, true, 736},
    {1, K::Item, "~P~assword Change", nullptr, 0, cmPasswordChange, true, 746},
    {1, K::Submenu, "~U~pgrade Data", nullptr, 0, 0, false, 747},
    {2, K::Item, "~D~atabase Upgrade", nullptr, 0, cmDatabaseUpgrade, true, 748},
    {2, K::Item, "~U~ser Menu Upgrade", nullptr, 0, cmMenuUpgrade, true, 749},
    {0, K::Submenu, "~W~indow", nullptr, 0, 0, false, 137},
    {1, K::Item, "~C~lose", "Esc", 0x011B, 4, false, 138},
    {1, K::Item, "~S~ize/Move", "Alt+F4", 0x6B00, 6, false, 139},
    {1, K::Item, "~Z~oom", "Alt+F5", 0x6C00, 5, false, 140},
    {1, K::Item, "~N~ext", "Alt+F6", 0x6D00, 7, false, 141},
    {1, K::Item, "C~a~scade", "Alt+F7", 0x6E00, cmCascade, false, 142},
    {1, K::Item, "~T~ile", "Alt+F8", 0x6F00, cmTile, false, 143},
    {1, K::Item, "~E~rase All", "Alt+F9", 0x7000, cmEraseAll, false, 144},
    {1, K::Separator, nullptr, nullptr, 0, 0, false, 0},
    {1, K::Item, "~L~ist", "Alt+0", 0x8100, cmWindowList, false, 145},
};

}  // namespace

std::span<const MenuRow> MainMenuRows() { return Rows; }
