/*
 * Holds the main menu as a constant table that BuildMainMenu reads from top to bottom. Nesting
 * comes from order and Depth alone: the rows of a submenu stand right after its own row, one
 * deeper, so moving a Submenu row means moving its children with it. Rows with Filtered set pass
 * their command through CommandAllowed, while Exit/Logoff, Edit and the Window items are built for
 * every user; Submenu rows carry command 0 and go through PruneMenu once their children are built.
 * KeyText is the label and KeyCode the key handed to NewItem, so the two must change together.
 */
#include "shell/menutable.h"

#include "platform/bios/keys.h"

namespace {

using K = MenuRowKind;

// "\xB3" is the vertical bar and "\xF0" the three-line sign of code page 437.
constexpr MenuRow Rows[] = {
    {0, K::Submenu, "TAV \xB3 ~\xF0~", nullptr, 0, 0, false, hcSystemMenu},
    {1, K::Item, "~A~bout/Order", "Alt+A", bios::kbAltA, cmAbout, true, hcAbout},
    {1, K::Item, "~C~alculator", "Alt+C", bios::kbAltC, cmCalculator, true, hcCalculatorItem},
    {1, K::Item, "~D~OS Shell", "Alt+D", bios::kbAltD, cmDosShell, true, hcDosShellItem},
    {1, K::Item, "Ca~l~endar", "Alt+L", bios::kbAltL, cmCalendar, true, hcCalendarItem},
    {1, K::Item, "~S~ystem Info", "Alt+S", bios::kbAltS, cmSystemInfo, true, hcSystemInfoItem},
    {0, K::Submenu, "~F~ile", nullptr, 0, 0, false, hcFileMenu},
    {1, K::Item, "~M~enu Manager", "Alt+M", bios::kbAltM, cmMenuManager, true, hcMenuManagerItem},
    {1, K::Item, "~T~ree/File", "Alt+T", bios::kbAltT, cmFileManager, true, hcFileManagerItem},
    {1, K::Separator, nullptr, nullptr, 0, 0, false, 0},
    {1, K::Item, "~G~eneric Database", nullptr, 0, cmGenericDb, true, hcGenericDbItem},
    {1, K::Item, "~P~rojects Database", nullptr, 0, cmProjectsDb, true, hcProjectsDbItem},
    {1, K::Item, "Time~l~og Database", nullptr, 0, cmTimelogDb, true, hcTimelogDbItem},
    {1, K::Item, "~U~ser Database", nullptr, 0, cmUserDb, true, hcUserDbItem},
    {1, K::Separator, nullptr, nullptr, 0, 0, false, 0},
    {1, K::Item, "E~x~it/Logoff", "Alt+X", bios::kbAltX, cmExitLogoff, false, hcExitLogoff},
    {0, K::Item, "~E~dit", nullptr, 0, cmEditPlaceholder, false, hcEditPlaceholder},
    {0, K::Submenu, "~U~tilities", nullptr, 0, 0, false, hcUtilitiesMenu},
    {1, K::Item, "~A~uto Menu Creation", nullptr, 0, cmAutoMenu, true, hcAutoMenu},
    {1, K::Item, "~C~olor Selection", nullptr, 0, cmColorSelect, true, hcColorSelect},
    {1, K::Submenu, "~D~atabase Utils", nullptr, 0, 0, false, hcDatabaseUtils},
    {2, K::Item, "~E~xport Data", nullptr, 0, cmExportData, true, hcExportData},
    {2, K::Item, "~R~epair & Condense", nullptr, 0, cmRepair, true, hcRepair},
    {2, K::Item, "~T~rim Timelog", nullptr, 0, cmTrimTimelog, true, hcTrimTimelog},
    {1, K::Item, "~E~nvironment", nullptr, 0, cmEnvironment, true, hcEnvironment},
    {1, K::Item, "~F~ormat Disks", nullptr, 0, cmFormatDisks, true, hcFormatDisks},
    {1, K::Item, "~P~assword Change", nullptr, 0, cmPasswordChange, true, hcPasswordChange},
    {1, K::Submenu, "~U~pgrade Data", nullptr, 0, 0, false, hcUpgradeData},
    {2, K::Item, "~D~atabase Upgrade", nullptr, 0, cmDatabaseUpgrade, true, hcDatabaseUpgrade},
    {2, K::Item, "~U~ser Menu Upgrade", nullptr, 0, cmMenuUpgrade, true, hcMenuUpgrade},
    {0, K::Submenu, "~W~indow", nullptr, 0, 0, false, hcWindowMenu},
    {1, K::Item, "~C~lose", "Esc", bios::kbEsc, tv::cmClose, false, hcClose},
    {1, K::Item, "~S~ize/Move", "Alt+F4", bios::kbAltF4, tv::cmResize, false, hcSizeMove},
    {1, K::Item, "~Z~oom", "Alt+F5", bios::kbAltF5, tv::cmZoom, false, hcZoom},
    {1, K::Item, "~N~ext", "Alt+F6", bios::kbAltF6, tv::cmNext, false, hcNext},
    {1, K::Item, "C~a~scade", "Alt+F7", bios::kbAltF7, cmCascade, false, hcCascade},
    {1, K::Item, "~T~ile", "Alt+F8", bios::kbAltF8, cmTile, false, hcTile},
    {1, K::Item, "~E~rase All", "Alt+F9", bios::kbAltF9, cmEraseAll, false, hcEraseAll},
    {1, K::Separator, nullptr, nullptr, 0, 0, false, 0},
    {1, K::Item, "~L~ist", "Alt+0", bios::kbAlt0, cmWindowList, false, hcWindowListItem},
};

}  // namespace

// The span points into Rows, which lives as long as the program, and takes its length from the
// array, so a new row needs no count changed. BuildMainMenu asks for it again at each rebuild of
// the bar; permission results go into the items it builds and leave the rows as they are, so the
// next user's menu starts from the full table.
std::span<const MenuRow> MainMenuRows() { return Rows; }
