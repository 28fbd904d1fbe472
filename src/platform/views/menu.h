// Menus: linked items, the menu bar on the top line and the boxes that drop
// from it. Item names mark their hot letter with tildes ("~F~ile"). An item
// without a name is a separator. F10 (cmMenu) opens the bar at its default
// item, Alt+letter opens the bar entry with that letter, and the key code of
// any enabled item works as a hot key while the bar is reachable.
//
//   new TMenuBar(r, NewMenu(
//       NewSubMenu("~F~ile", 151, NewMenu(
//           NewItem("~O~pen", "F3", kbF3, 100, 0,
//           NewLine(
//           NewItem("E~x~it", "Alt+X", kbAltX, cmQuit, 0)))),
//       NewItem("~E~dit", "", 0, 255, 150))));
#pragma once
#include <string>

#include "platform/views/view.h"

namespace tv {

struct TMenu;

struct TMenuItem {
  TMenuItem* Next = nullptr;
  std::string Name;  // empty: a separator
  uint16_t Command = 0;
  bool Disabled = false;
  uint16_t KeyCode = 0;
  uint16_t HelpCtx = hcNoContext;
  std::string Param;  // the hot-key text shown at the right of a box item
  TMenu* SubMenu = nullptr;
};

struct TMenu {
  TMenuItem* Items = nullptr;
  TMenuItem* Default = nullptr;
};

// A command item; command 0 creates no item and returns `next`, so that a
// command the permission filter refused simply leaves no trace.
TMenuItem* NewItem(std::string name, std::string param, uint16_t keyCode, uint16_t command,
                   uint16_t helpCtx, TMenuItem* next = nullptr);
TMenuItem* NewSubMenu(std::string name, uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next = nullptr);
TMenuItem* NewLine(TMenuItem* next = nullptr);
TMenu* NewMenu(TMenuItem* items);  // the first item is the default
// Frees a menu with all its items and submenus.
void DisposeMenu(TMenu* menu);
// Frees one item and its submenu tree (not the items after it).
void DisposeMenuItem(TMenuItem* item);

class TMenuView : public TView {
 public:
  TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent);
  // The modal menu loop; the chosen command (0 when none).
  uint16_t Execute() override;
  TMenuItem* FindItem(char ch);
  TMenuItem* HotKey(uint16_t keyCode);
  virtual TRect GetItemRect(TMenuItem* item);
  virtual TMenuView* NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent);
  void HandleEvent(TEvent& event) override;
  uint16_t GetHelpCtx() override;
  TPalette GetPalette() const override;

  TMenuView* ParentMenu;
  TMenu* Menu;
  TMenuItem* Current = nullptr;
};

class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, TMenu* menu);
  ~TMenuBar() override;  // frees Menu unless it was set to nullptr
  void Draw() override;
  TRect GetItemRect(TMenuItem* item) override;
};

class TMenuBox : public TMenuView {
 public:
  TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent);
  void Draw() override;
  TRect GetItemRect(TMenuItem* item) override;
};

// The bounds a box for `menu` needs with its top-left corner at `origin`
// (kept on a screen of the given size).
TRect MenuBoxBounds(const TMenu* menu, TPoint origin, TPoint screen);

}  // namespace tv
