// The user menu objects in the platform's object streams: 61000 the window
// (the whole of a menu file), 61001 its list, 61002 the collection of the
// 30 entries. The byte forms are those of menufile.cpp.
#pragma once

#include "platform/stream/stream.h"
#include "usermenu/menufile.h"

class StoredUserMenu : public tv::TStreamable {
 public:
  MenuFileData Data;
  uint16_t StreamType() const override { return UserMenuWindowType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);
};

class StoredMenuItems : public tv::TStreamable {
 public:
  MenuItemCollection Items;
  uint16_t StreamType() const override { return MenuItemCollectionType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);
};

class StoredMenuList : public tv::TStreamable {
 public:
  uint16_t Focused = 0;
  MenuItemCollection Items;
  uint16_t StreamType() const override { return MenuItemListType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);
};

// Registers 61000, 61001 and 61002 with the stream registry.
void RegisterUserMenuTypes();
