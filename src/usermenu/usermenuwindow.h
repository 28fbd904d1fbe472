// The user menu window: up to 30 entries in up to three columns of ten, run
// by cursor, mouse or shortcut letter, edited through the window's own Edit
// menu.
#pragma once

#include <cstdint>
#include <string>

#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/menu.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "usermenu/menufile.h"

class MenuItemList : public tv::TListViewer {
 public:
  MenuItemList(const tv::TRect& bounds, tv::TScrollBar* vScrollBar);
  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void FocusItem(int item) override;
  std::string GetText(int item, int maxLen) override;
  // Columns for a list of this width: 1 up to 44, 2 up to 67, else 3.
  static int ColumnsFor(int width);
  // Follows the width: columns and range (10 entries per column).
  void UpdateColumns();
  MenuItem& FocusedItem() { return Items.At(static_cast<std::size_t>(Focused)); }
  MenuItemCollection Items;
};

class UserMenuWindow : public tv::TDialog {
 public:
  // A new, empty menu; only the name parts of the paths are kept.
  UserMenuWindow(const std::string& menuPath, const std::string& parentPath);
  // A menu as its file stored it: not centred, focus on the recalled entry.
  explicit UserMenuWindow(const MenuFileData& data);
  ~UserMenuWindow() override;

  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
  bool Valid(uint16_t command) override;

  // The window as its file stores it.
  MenuFileData FileData() const;
  std::string FilePath() const;  // StartDir\MenuName.MNU
  // Save (with MenuName) or Save As (with an empty name); true when saved.
  // A failed write is reported and leaves the window modified.
  bool Save(std::string name);
  // The text of the line above the bottom frame (its own view draws it).
  std::string BottomLine() const;

  bool Modified = false;
  std::string MenuName;    // at most 8; empty for a menu never saved
  std::string ParentName;  // at most 8
  MenuItemList* List = nullptr;

 private:
  void Build();
  void Remember();
  void RunFocused();
  void CutItem();
  void PasteItem();
  void EditItem();
  void ChangeTitle();
  void Changed();
  std::string runBuffer_;  // the info of the command a run sends
};

// The window's Edit menu, as the permission words allow it.
tv::TMenuItem* UserMenuEditMenu();
