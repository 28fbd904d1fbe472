// The main menu as the permission words shape it, and PruneMenu's tidying.
#include <gtest/gtest.h>

#include <string>

#include "services/config.h"
#include "services/ui/menus.h"
#include "shell/mainmenu.h"
#include "shell/menutable.h"

namespace {

// "name,name{sub,items},-" with "!" after a disabled item; CP437 bytes kept.
std::string Render(const tv::TMenuItem* item) {
  // Items follow the Next chain and submenus are rendered by recursion, so one string compares a
  // whole tree. The "!" goes before the braces, as in "~U~tilities!{}".
  std::string out;
  for (; item; item = item->Next) {
    if (!out.empty()) out += ",";
    out += item->Name.empty() ? "-" : item->Name;
    if (item->Disabled) out += "!";
    // A submenu whose items have all gone still has its SubMenu and prints "{}", which tells it
    // from a plain item.
    if (item->SubMenu) out += "{" + Render(item->SubMenu->Items) + "}";
  }
  return out;
}

// Items from a pattern: a letter is an item, '-' a separator, 'X' an emptied
// submenu (command 255).
tv::TMenuItem* Items(const std::string& pattern) {
  tv::TMenuItem* head = nullptr;
  // `tail` is the address of the link to fill next, so the first item needs no special case and an
  // empty pattern returns null.
  tv::TMenuItem** tail = &head;
  // Only letters use up a number: "a-b" gives a 100 and b 101, well below the 255 that marks an
  // emptied submenu.
  uint16_t command = 100;
  for (char c : pattern) {
    tv::TMenuItem* item = c == '-'   ? tv::NewLine()
                          : c == 'X' ? tv::NewItem("X", "", 0, cmEditPlaceholder, 0)
                                     : tv::NewItem(std::string(1, c), "", 0, command++, 0);
    *tail = item;
    tail = &item->Next;
  }
  return head;
}

struct PruneCase {
  const char* items;
  const char* kept;
  bool emptied;
};

TEST(PruneMenu, SeparatorsAndEmptiedSubmenus) {
  // In "-X-a-X" both X go first, leaving "--a-"; then the separators at the front and the end go,
  // leaving "a".
  const PruneCase cases[] = {
      {"ab", "a,b", false},     {"-a", "a", false},         // nothing before the separator
      {"a--b", "a,-,b", false},                             // never doubled
      {"a-", "a", false},                                   // never trailing
      {"a--", "a", false},      {"aXb", "a,b", false},      // an emptied submenu goes
      {"-X-a-X", "a", false},   {"a-X-b", "a,-,b", false},  // X leaves two separators side by side
      {"--", "", true},         {"", "", true},
      {"X", "", true},
  };
  for (const PruneCase& c : cases) {
    SCOPED_TRACE(c.items);
    tv::TMenuItem* sub = tv::NewSubMenu("~S~ub", 7, tv::NewMenu(Items(c.items)));
    // Saved beforehand, because PruneMenu overwrites the command of a submenu it empties.
    uint16_t command = sub->Command;
    EXPECT_EQ(PruneMenu(sub), sub);
    EXPECT_EQ(Render(sub->SubMenu->Items), c.kept);
    EXPECT_EQ(sub->Disabled, c.emptied);
    // An emptied submenu takes the same command that 'X' carries in Items, so pruning the menu
    // around it drops it too. This is why inner menus have to be pruned before outer ones.
    EXPECT_EQ(sub->Command, c.emptied ? cmEditPlaceholder : command);
    // The default item is one that is still there.
    EXPECT_EQ(sub->SubMenu->Default, sub->SubMenu->Items);
    // Frees the submenu together with the items still in it; what PruneMenu removed is no longer
    // reachable from here.
    tv::DisposeMenuItem(sub);
  }
}

class MainMenuTest : public ::testing::Test {
 protected:
  // ConfigRecord is shared by the whole process, so it is reset before and after each test;
  // otherwise the rights set by one test would shape the menus of the next.
  void SetUp() override { ConfigRecord.SetDefaults(); }
  void TearDown() override { ConfigRecord.SetDefaults(); }
  // The menu is built from the rights as they stand at the call, so set them first. The text is a
  // copy and outlives the disposed menu.
  std::string Build() {
    tv::TMenu* menu = BuildMainMenu();
    std::string text = Render(menu->Items);
    tv::DisposeMenu(menu);
    return text;
  }
};

// The expected Window menu is the same under all the rights tried here, so the full-menu
// expectations share this ending.
const std::string WindowMenu =
    "~W~indow{~C~lose,~S~ize/Move,~Z~oom,~N~ext,C~a~scade,~T~ile,~E~rase All,-,~L~ist}";

TEST_F(MainMenuTest, AllRightsGiveTheWholeTable) {
  // A hex escape in a literal takes in every hex digit that follows; here a blank or a tilde ends
  // it. A letter from A to F placed directly after one would become part of it.
  EXPECT_EQ(Build(),
            "TAV \xB3 ~\xF0~{~A~bout/Order,~C~alculator,~D~OS Shell,Ca~l~endar,~S~ystem Info},"
            "~F~ile{~M~enu Manager,~T~ree/File,-,~G~eneric Database,~P~rojects Database,"
            "Time~l~og Database,~U~ser Database,-,E~x~it/Logoff},"
            "~E~dit,"
            "~U~tilities{~A~uto Menu Creation,~C~olor Selection,"
            "~D~atabase Utils{~E~xport Data,~R~epair & Condense,~T~rim Timelog},"
            "~E~nvironment,~F~ormat Disks,~P~assword Change,"
            "~U~pgrade Data{~D~atabase Upgrade,~U~ser Menu Upgrade}}," +
                WindowMenu);
}

TEST_F(MainMenuTest, ItemsCarryKeysCommandsAndContexts) {
  tv::TMenu* menu = BuildMainMenu();
  // File menu: Alt+T for Tree/File, and Exit with its key, not filtered.
  tv::TMenuItem* file = menu->Items->Next;
  // An assertion that stops the test, since the pointer steps below rely on this being the File
  // menu.
  ASSERT_EQ(file->Name, "~F~ile");
  EXPECT_EQ(file->HelpCtx, 151);
  tv::TMenuItem* tree = file->SubMenu->Items->Next;
  EXPECT_EQ(tree->Param, "Alt+T");
  EXPECT_EQ(tree->KeyCode, 0x1400);
  EXPECT_EQ(tree->Command, 59000);
  EXPECT_EQ(tree->HelpCtx, 301);
  tv::TMenuItem* edit = file->Next;
  // Edit carries the number 255 too, yet it stays on the bar under all the rights tried below.
  EXPECT_EQ(edit->Command, 255);
  EXPECT_EQ(edit->HelpCtx, 150);
  EXPECT_EQ(edit->SubMenu, nullptr);
  // Four steps from the system menu: File, Edit, Utilities, Window. The loop then walks to the
  // last item, the window list.
  tv::TMenuItem* list = menu->Items->Next->Next->Next->Next->SubMenu->Items;
  while (list->Next) list = list->Next;
  EXPECT_EQ(list->Param, "Alt+0");
  EXPECT_EQ(list->KeyCode, 0x8100);
  EXPECT_EQ(list->Command, 254);
  tv::DisposeMenu(menu);
}

struct RightsCase {
  const char* why;
  // Index 0 holds rights word 1, and so on up to word 4.
  uint16_t rights[4];
  // Empty means that the case checks only the Utilities menu, not the whole text.
  std::string menu;
};

TEST_F(MainMenuTest, RightsShapeTheMenus) {
  const RightsCase cases[] = {
      {"no rights: the system and Utilities menus stay on the bar, disabled; only Exit in File",
       {0, 0, 0, 0},
       "TAV \xB3 ~\xF0~!{},~F~ile{E~x~it/Logoff},~E~dit,~U~tilities!{}," + WindowMenu},
      {"one database: no separator before it, one after",
       {0x0080, 0, 0, 0},
       "TAV \xB3 ~\xF0~!{},~F~ile{~G~eneric Database,-,E~x~it/Logoff},~E~dit,~U~tilities!{}," +
           WindowMenu},
      {"only the file manager: the database group and its separator go",
       {0x0040, 0, 0, 0},
       "TAV \xB3 ~\xF0~!{},~F~ile{~T~ree/File,-,E~x~it/Logoff},~E~dit,~U~tilities!{}," +
           WindowMenu},
      {"no database utilities: that submenu disappears from Utilities",
       {0xFFFF, 0xFFFF, 0xFFFF, static_cast<uint16_t>(0xFFFF & ~0x0004 & ~0x0040)},
       ""},
  };
  for (const RightsCase& c : cases) {
    SCOPED_TRACE(c.why);
    // All four words are written for each case, so nothing carries over from the case before.
    for (int n = 1; n <= 4; ++n) ConfigRecord.SetRights(n, c.rights[n - 1]);
    std::string menu = Build();
    if (!c.menu.empty()) {
      EXPECT_EQ(menu, c.menu);
    } else {
      // The brace closes right after Password Change: with both bits cleared in word 4, Upgrade
      // Data is gone as well as Database Utils.
      EXPECT_NE(menu.find("~U~tilities{~A~uto Menu Creation,~C~olor Selection,~E~nvironment,"
                          "~F~ormat Disks,~P~assword Change}"),
                std::string::npos)
          << menu;
    }
  }
}

}  // namespace
