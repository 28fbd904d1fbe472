#include "services/ui/menus.h"

#include <cctype>

#include "platform/views/program.h"
#include "services/commands.h"
#include "services/helpcontexts.h"

namespace {

bool IsSeparator(const tv::TMenuItem* item) { return item->Name.empty(); }

// Unlinks *link and frees it with its subtree; *link then names the next item.
void UnlinkAndFree(tv::TMenuItem** link, tv::TMenu* menu) {
  tv::TMenuItem* item = *link;
  *link = item->Next;
  if (menu->Default == item) menu->Default = nullptr;
  item->Next = nullptr;
  tv::DisposeMenuItem(item);
}

}  // namespace

tv::TMenuItem* PruneMenu(tv::TMenuItem* subMenuItem) {
  if (!subMenuItem || !subMenuItem->SubMenu) return subMenuItem;
  tv::TMenu* menu = subMenuItem->SubMenu;
  int kept = 0, sinceSeparator = 0;
  tv::TMenuItem** link = &menu->Items;
  while (*link) {
    tv::TMenuItem* item = *link;
    if (IsSeparator(item)) {
      bool keep = sinceSeparator > 0;
      sinceSeparator = 0;
      if (!keep) {
        UnlinkAndFree(link, menu);
        continue;
      }
    } else if (item->Command == cmEditPlaceholder) {
      UnlinkAndFree(link, menu);
      continue;
    } else {
      ++kept;
      ++sinceSeparator;
    }
    link = &item->Next;
  }
  // At most one separator can be left at the end.
  link = &menu->Items;
  while (*link && (*link)->Next) link = &(*link)->Next;
  if (*link && IsSeparator(*link)) UnlinkAndFree(link, menu);

  if (!menu->Default) menu->Default = menu->Items;
  if (kept == 0) {
    subMenuItem->Command = cmEditPlaceholder;
    subMenuItem->Disabled = true;
  }
  return subMenuItem;
}

void SetEditMenu(tv::TMenuItem* subMenuItem) {
  // At program end the bar goes before the windows are deactivated: its
  // pointer is asked about before it is followed.
  const bool barPresent = tv::MenuBar && tv::Application &&
                          tv::Application->IndexOf(tv::MenuBar) >= 0 && tv::MenuBar->Menu;
  if (!barPresent) {
    if (subMenuItem) tv::DisposeMenuItem(subMenuItem);
    return;
  }
  tv::TMenu* bar = tv::MenuBar->Menu;
  tv::TMenuItem* file = bar->Items;
  while (file && (file->Disabled ||
                  std::toupper(static_cast<unsigned char>(tv::HotKey(file->Name))) != 'F'))
    file = file->Next;
  if (!file) {
    // No File entry to put it after: the bar stays as it is.
    if (subMenuItem) tv::DisposeMenuItem(subMenuItem);
    return;
  }
  tv::TMenuItem* replacement =
      subMenuItem ? subMenuItem
                  : tv::NewItem("~E~dit", "", 0, cmEditPlaceholder, hcEditPlaceholder);
  tv::TMenuItem* old = file->Next;
  replacement->Next = old ? old->Next : nullptr;
  file->Next = replacement;
  if (old) {
    old->Next = nullptr;
    tv::DisposeMenuItem(old);
  }
  bar->Default = replacement;
  tv::MenuBar->DrawView();
}

bool MenuBarPresent() {
  return tv::MenuBar && tv::Application && tv::Application->IndexOf(tv::MenuBar) >= 0;
}
