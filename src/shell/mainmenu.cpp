/*
 * Turns the flat rows of the menu table into linked menu items by recursion: one index, shared by
 * reference, walks the rows once, and each call links the items of its own level.
 */
#include "shell/mainmenu.h"

#include "platform/views/menu.h"
#include "services/permission.h"
#include "services/ui/menus.h"
#include "shell/menutable.h"

namespace {

tv::TMenuItem* BuildItems(std::span<const MenuRow> rows, std::size_t& i, int depth) {
  tv::TMenuItem* head = nullptr;
  tv::TMenuItem** tail = &head;
  // A shallower row ends the level and stays unread for the caller: after User Menu Upgrade at
  // depth 2, the Window row at 0 ends both the Upgrade Data and the Utilities lists.
  while (i < rows.size() && rows[i].Depth >= depth) {
    const MenuRow& row = rows[i++];
    tv::TMenuItem* item = nullptr;
    switch (row.Kind) {
      case MenuRowKind::Separator: item = tv::NewLine(); break;
      case MenuRowKind::Item: {
        uint16_t command = row.Filtered ? CommandAllowed(row.Command) : row.Command;
        item = tv::NewItem(row.Name, row.KeyText ? row.KeyText : "", row.KeyCode, command,
                           row.HelpCtx);
        break;
      }
      case MenuRowKind::Submenu: {
        tv::TMenuItem* children = BuildItems(rows, i, depth + 1);
        item = PruneMenu(tv::NewSubMenu(row.Name, row.HelpCtx, tv::NewMenu(children)));
        break;
      }
    }
    if (!item) continue;  // a forbidden command leaves no item
    *tail = item;
    tail = &item->Next;
  }
  return head;
}

}  // namespace

tv::TMenu* BuildMainMenu() {
  std::span<const MenuRow> rows = MainMenuRows();
  std::size_t i = 0;
  return tv::NewMenu(BuildItems(rows, i, 0));
}
