// The stream objects follow the menu file's table (menufile.cpp): 61001 is
// the focused entry followed by the collection as an object of type 61002;
// 61002 is Count, Limit, Delta and Count records of 266 bytes.
#include "usermenu/menustream.h"

#include <memory>

namespace {
// The window's bytes after its type word: the fixed head, the title's length
// byte and characters, then the fixed rest of the file.
constexpr std::size_t HeadSize = 12, RestSize = 8013;
constexpr std::size_t MaxTitle = 20;

void StoreItems(tv::TStream& s, const MenuItemCollection& items) {
  s.WriteWord(items.Count());
  s.WriteWord(MenuItemCollection::Limit);
  s.WriteWord(MenuItemCollection::Delta);
  uint8_t rec[MenuItemSize];
  for (const MenuItem& item : items.Items) {
    EncodeMenuItem(item, rec);
    s.Write(rec, MenuItemSize);
  }
}

bool LoadItems(tv::TStream& s, MenuItemCollection& items) {
  uint16_t count = s.ReadWord(), limit = s.ReadWord();
  s.ReadWord();  // Delta: the collection never grows
  if (!s.Ok()) return false;
  if (count != MenuItemCount || limit != MenuItemCollection::Limit) {
    s.Error(tv::stReadError, count);
    return false;
  }
  uint8_t rec[MenuItemSize];
  for (MenuItem& item : items.Items) {
    s.Read(rec, MenuItemSize);
    if (!s.Ok()) return false;
    if (!DecodeMenuItem(rec, item)) {
      s.Error(tv::stReadError, 0);
      return false;
    }
  }
  return true;
}
}  // namespace

void StoredUserMenu::Store(tv::TStream& s) const {
  const std::string bytes = EncodeMenuFile(Data);
  s.Write(bytes.data() + 2, bytes.size() - 2);
}

tv::TStreamable* StoredUserMenu::Load(tv::TStream& s) {
  std::string bytes(2 + HeadSize + 1, '\0');
  bytes[0] = static_cast<char>(UserMenuWindowType & 0xFF);
  bytes[1] = static_cast<char>(UserMenuWindowType >> 8);
  s.Read(bytes.data() + 2, HeadSize + 1);
  std::size_t titleLen = static_cast<uint8_t>(bytes.back());
  if (!s.Ok()) return nullptr;
  if (titleLen > MaxTitle) {
    s.Error(tv::stReadError, 0);
    return nullptr;
  }
  std::size_t at = bytes.size();
  bytes.resize(at + titleLen + RestSize);
  s.Read(bytes.data() + at, titleLen + RestSize);
  if (!s.Ok()) return nullptr;
  auto obj = std::make_unique<StoredUserMenu>();
  std::string why;
  if (!DecodeMenuFile(bytes, obj->Data, why)) {
    s.Error(tv::stReadError, 0);
    return nullptr;
  }
  return obj.release();
}

void StoredMenuItems::Store(tv::TStream& s) const { StoreItems(s, Items); }

tv::TStreamable* StoredMenuItems::Load(tv::TStream& s) {
  auto obj = std::make_unique<StoredMenuItems>();
  return LoadItems(s, obj->Items) ? obj.release() : nullptr;
}

void StoredMenuList::Store(tv::TStream& s) const {
  s.WriteWord(Focused < MenuItemCount ? Focused : 0);
  StoredMenuItems items;
  items.Items = Items;
  s.Put(&items);
}

tv::TStreamable* StoredMenuList::Load(tv::TStream& s) {
  auto obj = std::make_unique<StoredMenuList>();
  obj->Focused = s.ReadWord();
  if (s.Ok() && obj->Focused >= MenuItemCount) s.Error(tv::stReadError, obj->Focused);
  // The list's collection and nothing else: taking any object here would let
  // lists nested in lists run the reader's stack out.
  uint16_t type = s.ReadWord();
  if (s.Ok() && type != MenuItemCollectionType) s.Error(tv::stGetError, type);
  if (!s.Ok() || !LoadItems(s, obj->Items)) return nullptr;
  return obj.release();
}

void RegisterUserMenuTypes() {
  tv::RegisterType({UserMenuWindowType, StoredUserMenu::Load});
  tv::RegisterType({MenuItemListType, StoredMenuList::Load});
  tv::RegisterType({MenuItemCollectionType, StoredMenuItems::Load});
}
