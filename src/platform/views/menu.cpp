/*
 * Builds and frees menus as linked lists of items, where an item may own a submenu. Each builder
 * takes the already built rest of the list as next, so a menu is written as nested calls. Freeing
 * goes through DisposeMenu and DisposeMenuItem, which call each other down the tree.
 */
#include "platform/views/menu.h"

#include "platform/views/group.h"

namespace tv {

TMenuItem* NewItem(std::string name, std::string param, uint16_t keyCode, uint16_t command,
                   uint16_t helpCtx, TMenuItem* next) {
  if (command == 0) return next;
  auto* item = new TMenuItem;
  item->Next = next;
  item->Name = std::move(name);
  item->Command = command;
  item->KeyCode = keyCode;
  item->HelpCtx = helpCtx;
  item->Param = std::move(param);
  return item;
}

TMenuItem* NewSubMenu(std::string name, uint16_t helpCtx, TMenu* subMenu, TMenuItem* next) {
  auto* item = new TMenuItem;
  item->Next = next;
  item->Name = std::move(name);
  item->HelpCtx = helpCtx;
  item->SubMenu = subMenu;
  return item;
}

TMenuItem* NewLine(TMenuItem* next) {
  auto* item = new TMenuItem;
  item->Next = next;
  return item;
}

TMenu* NewMenu(TMenuItem* items) {
  auto* menu = new TMenu;
  menu->Items = items;
  menu->Default = items;
  return menu;
}

void DisposeMenuItem(TMenuItem* item) {
  if (!item) return;
  DisposeMenu(item->SubMenu);
  delete item;
}

void DisposeMenu(TMenu* menu) {
  if (!menu) return;
  TMenuItem* p = menu->Items;
  while (p) {
    // Next is read first because the item is gone after the call.
    TMenuItem* next = p->Next;
    DisposeMenuItem(p);
    p = next;
  }
  delete menu;
}

}  // namespace tv
