// The local menus follow the permission words: a forbidden command has no
// item (and no key), an emptied submenu goes, the rest stays.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "filemgr/ui/filemanager.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/permission.h"

namespace {

// Items are visited in menu order and depth first: a submenu's own item comes before the items
// inside it. A null item ends the loop, so an empty menu visits nothing.
void Walk(const tv::TMenuItem* item, const std::function<void(const tv::TMenuItem&)>& visit) {
  for (; item; item = item->Next) {
    visit(*item);
    if (item->SubMenu) Walk(item->SubMenu->Items, visit);
  }
}

// The function takes over the menu and disposes of it, so a caller must not use the pointer again.
// The top item needs a submenu and is not listed itself; headings of submenus and items without a
// name are left out.
std::vector<uint16_t> Commands(tv::TMenuItem* menu) {
  std::vector<uint16_t> out;
  Walk(menu->SubMenu->Items, [&](const tv::TMenuItem& i) {
    if (!i.SubMenu && !i.Name.empty()) out.push_back(i.Command);
  });
  tv::DisposeMenuItem(menu);
  return out;
}

bool Has(const std::vector<uint16_t>& v, uint16_t c) {
  return std::find(v.begin(), v.end(), c) != v.end();
}

class LocalMenus : public ::testing::Test {
 protected:
  // ConfigRecord is shared by the whole program, so rights changed in one test would otherwise
  // reach the next.
  void TearDown() override { ConfigRecord.SetDefaults(); }
};

TEST_F(LocalMenus, EveryItemFollowsItsRightsBit) {
  // The permission table's rows for the file manager: word, bit, commands.
  struct Row {
    // The word also picks the menu: 2 is checked in EditFileMenu, 3 in EditTreeMenu.
    int word;
    uint16_t bit;
    std::vector<uint16_t> commands;
  } rows[] = {
      {2, 0x0001, {cmFmBlockAttributes, cmFmAttributes}},
      {2, 0x0002, {cmFmBlockCopy, cmFmBlockNewer, cmFmCopyFile, cmFmNewerCopy}},
      {2, 0x0004, {cmFmBlockDelete, cmFmDeleteFile}},
      {2, 0x0008, {cmFileTextEditor, cmFileHexEditor}},
      {2, 0x0010, {cmFmGather}},
      {2, 0x0020, {cmFmCompress, cmFmDecompress, cmFmSelectedDecompress}},
      {2, 0x0040, {cmFmLocate}},
      {2, 0x0080, {cmFmBlockMove, cmFmMoveFile}},
      {2,
       0x0100,
       {cmFmPrintListExpanded, cmFmPrintListNames, cmFmPrintHex, cmFmPrintTwoColumn,
        cmFmPrintPlain}},
      {2, 0x0200, {cmFmBlockRename, cmFmRenameFile}},
      {2, 0x0400, {cmFmSortFiles}},
      {2, 0x0800, {cmFmViewFile}},
      {2, 0x1000, {cmFmWindowSplit}},
      {2, 0x2000, {cmFmExecute}},
      {2, 0x4000, {cmFmBlockZeroOut, cmFmZeroOut}},
      {3, 0x0001, {cmFmAddFloppy}},
      {3, 0x0002, {cmBuildTree}},
      {3, 0x0004, {cmFmDeleteDir}},
      {3, 0x0008, {cmFmEditDisk}},
      {3, 0x0010, {cmFmGotoDir}},
      {3, 0x0020, {cmFmHideDir}},
      {3, 0x0040, {cmFmMakeDir}},
      {3, 0x0080, {cmFmOrigin}},
      {3, 0x0100, {cmFmPrintTreeOnly, cmFmPrintTreeExpanded, cmFmPrintTreeNames}},
      {3, 0x0200, {cmFmRenameDir}},
      {3, 0x0400, {cmFmSwapOT}},
      {3, 0x0800, {cmFmTarget}},
      {3, 0x1000, {cmFmUndelete}},
      {3, 0x2000, {cmFmVerifyDisk}},
  };
  auto menu = [](int word) { return Commands(word == 2 ? EditFileMenu() : EditTreeMenu()); };
  for (const Row& r : rows) {
    // The row before has cleared a bit, so the defaults come back before the full menu is built.
    ConfigRecord.SetDefaults();
    std::vector<uint16_t> all = menu(r.word);
    // One bit is cleared and the others stay set: for bit 0x0004 the word becomes 0xFFFB.
    ConfigRecord.SetRights(r.word, static_cast<uint16_t>(0xFFFF & ~r.bit));
    std::vector<uint16_t> without = menu(r.word);
    for (uint16_t c : r.commands) {
      EXPECT_TRUE(Has(all, c)) << c;
      EXPECT_FALSE(Has(without, c)) << c << " without bit " << r.bit;
    }
    // The sizes catch commands that vanish without being listed: bit 0x0002 must cost exactly
    // four.
    EXPECT_EQ(without.size() + r.commands.size(), all.size()) << "only that bit's items go";
  }
}

TEST_F(LocalMenus, EmptiedSubmenusGoAndTheRestStays) {
  ConfigRecord.SetRights(2, 0);
  ConfigRecord.SetRights(3, 0);
  tv::TMenuItem* files = EditFileMenu();
  std::vector<std::string> names;
  // Only the top level is read, and the names are copied because the menu is disposed of
  // afterwards.
  for (const tv::TMenuItem* i = files->SubMenu->Items; i; i = i->Next) names.push_back(i->Name);
  // Block keeps its Block Tags; Edit File keeps New Text; Krunch and Print go.
  EXPECT_EQ(names, (std::vector<std::string>{"~B~lock", "~E~dit File", "~F~ilter", "~T~ree List"}));
  tv::DisposeMenuItem(files);
  std::vector<uint16_t> tree = Commands(EditTreeMenu());
  EXPECT_EQ(tree, std::vector<uint16_t>{cmFmFileList});
}

}  // namespace
