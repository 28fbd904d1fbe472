// Color Selection: every entry of the application palette by group and item,
// its foreground and background picked from the sixteen and eight colours,
// a sample, and the palette kept in TAV.CFG (exactly the application's
// length, so the start-up takes it back).
#include <functional>

#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/palette.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/helpcontexts.h"
#include "services/ui/configsave.h"
#include "services/ui/dialogs.h"
#include "services/ui/msgbox.h"
#include "utilities/utilities.h"

namespace {

// An item's place in Items is its offset from First, so the names must stand in the order of the
// palette entries; Entry() turns the pair into an index.
struct ColorGroup {
  const char* Name;
  int First;  // its first entry in the application palette (1-based)
  std::vector<std::string> Items;
};

// Shared by the three window groups. It names 31 entries while the groups start 32 apart (8, 40,
// 72), so entries 39, 71 and 103 belong to no item in the lists.
std::vector<std::string> WindowItems() {
  return {"Frame passive",      "Frame active",      "Frame icons",
          "Scroll bar page",    "Scroll bar arrows", "Text",
          "Label normal",       "Label selected",    "Label shortcut",
          "Button normal",      "Button default",    "Button selected",
          "Button disabled",    "Button shortcut",   "Button shadow",
          "Cluster normal",     "Cluster selected",  "Cluster shortcut",
          "Input normal",       "Input selected",    "Input arrows",
          "History arrow",      "History sides",     "History bar page",
          "History bar arrows", "List normal",       "List focused",
          "List selected",      "List divider",      "Information pane",
          "Cluster disabled"};
}

// Built on the first call and kept for the whole run, so references into it stay valid while the
// dialog uses them.
const std::vector<ColorGroup>& Groups() {
  static const std::vector<ColorGroup> groups = {
      {"Desktop", 1, {"Background"}},
      {"Menus",
       2,
       {"Normal", "Disabled", "Shortcut", "Selected", "Selected disabled", "Selected shortcut"}},
      {"Blue windows", 8, WindowItems()},
      {"Cyan windows", 40, WindowItems()},
      {"Dialogs", 72, WindowItems()},
  };
  return groups;
}

// A list that says when its focus moves.
class TFollowedList : public tv::TListBox {
 public:
  TFollowedList(const tv::TRect& r, tv::TScrollBar* bar, std::function<void(int)> moved)
      : tv::TListBox(r, 1, bar), Moved(std::move(moved)) {}
  // The base class moves the focus first: the callback ends in ItemMoved, which ignores its
  // argument and reads ItemList->Focused.
  void FocusItem(int item) override {
    tv::TListBox::FocusItem(item);
    if (Moved) Moved(item);
  }
  std::function<void(int)> Moved;
};

// The colours as cells to pick from: 16 foregrounds or 8 backgrounds, four
// in a row, three columns each; arrows and the mouse pick.
class TColorPicker : public tv::TView {
 public:
  TColorPicker(const tv::TRect& r, bool background, std::function<void(int)> picked)
      : tv::TView(r), Background(background), Picked(std::move(picked)) {
    Options |= tv::ofSelectable | tv::ofFirstClick;
  }
  // The limit for drawing and for mouse picks, and the modulus for the arrow keys.
  int Count() const { return Background ? 8 : 16; }
  void Draw() override {
    for (int row = 0; row < Size.y; ++row) {
      tv::TDrawBuffer b;
      b.MoveChar(0, ' ', GetColor(uint8_t{6}), Size.x);
      for (int col = 0; col < 4; ++col) {
        int c = row * 4 + col;
        if (c >= Count()) break;
        // A background goes into the high four bits and is seen behind a space; a foreground goes
        // into the low four. Colour 5 gives 0x50 or 0x05.
        uint8_t attr = static_cast<uint8_t>(Background ? c << 4 : c);
        // With attribute 0x00 the two marks around a chosen black foreground would be black on
        // black.
        if (!Background && c == 0) attr = 0x70;  // black shows on grey
        uint8_t mid = Background ? ' ' : 0xDB;
        b.MoveChar(col * 3, c == Value ? 0x10 : mid, attr, 1);
        b.MoveChar(col * 3 + 1, mid, attr, 1);
        b.MoveChar(col * 3 + 2, c == Value ? 0x11 : mid, attr, 1);
      }
      WriteLine(0, row, Size.x, 1, b);
    }
    // Puts the cursor on the middle column of the chosen cell: value 9 is row 2, cell 1, so column
    // 4.
    SetCursor(Value % 4 * 3 + 1, Value / 4);
  }
  // A key that is not an arrow returns before ClearEvent, so the dialog can still use it. A mouse
  // press is used up even when it hits no colour; Value then stays as it was.
  void HandleEvent(tv::TEvent& event) override {
    tv::TView::HandleEvent(event);
    int v = Value;
    if (event.what == tv::evMouseDown) {
      tv::TPoint p = MakeLocal(event.mouse.where);
      // Three columns make a cell: a press at column 7 of row 1 gives 1 * 4 + 2 = 6. Beyond column
      // 11 the division would run into the next row's colours, hence the test below.
      int c = p.y * 4 + p.x / 3;
      if (p.x < 12 && c < Count()) v = c;
    } else if (event.what == tv::evKeyDown) {
      switch (event.keyDown.keyCode) {
        // Count() is added before the subtraction so that the remainder is not negative: left from
        // 0 gives 15 of 16. Up and down wrap the same way and stay in their column.
        case tv::kbLeft: v = (v + Count() - 1) % Count(); break;
        case tv::kbRight: v = (v + 1) % Count(); break;
        case tv::kbUp: v = (v + Count() - 4) % Count(); break;
        case tv::kbDown: v = (v + 4) % Count(); break;
        default: return;
      }
    } else {
      return;
    }
    ClearEvent(event);
    Set(v);
    if (Picked) Picked(v);
  }
  // Does not call Picked. ItemMoved sets the two pickers one after the other, and a callback in
  // between would store a mix of the new foreground and the old background.
  void Set(int v) {
    Value = v;
    DrawView();
  }
  bool Background;
  int Value = 0;
  std::function<void(int)> Picked;
};

// What the chosen entry looks like.
class TColorSample : public tv::TView {
 public:
  explicit TColorSample(const tv::TRect& r) : tv::TView(r) {}
  void Draw() override {
    tv::TDrawBuffer b;
    b.MoveChar(0, ' ', Attr, Size.x);
    b.MoveStr(1, "Text Text Text", Attr);
    WriteLine(0, 0, Size.x, Size.y, b);
  }
  uint8_t Attr = 0x07;
};

// Edits its own copy of the palette. A group fills the item list, an item loads the pickers, and a
// pick writes back to the copy; the application's palette changes after OK, in ColorSelection.
class TColorDialog : public tv::TDialog {
 public:
  TColorDialog() : tv::TDialog(tv::TRect(0, 0, 56, 20), "Colors"), Palette(tv::AppPalette()) {
    Options |= tv::ofCentered;
    HelpCtx = hcColorSelect;
    std::vector<std::string> names;
    for (const ColorGroup& g : Groups()) names.push_back(g.Name);
    GroupList =
        new TFollowedList(tv::TRect(3, 3, 20, 8), nullptr, [this](int g) { GroupMoved(g); });
    auto* itemBar = new tv::TScrollBar(tv::TRect(45, 3, 46, 11));
    ItemList =
        new TFollowedList(tv::TRect(24, 3, 45, 11), itemBar, [this](int i) { ItemMoved(i); });
    Fore = new TColorPicker(tv::TRect(3, 13, 15, 17), false, [this](int) { Picked(); });
    Back = new TColorPicker(tv::TRect(24, 13, 36, 15), true, [this](int) { Picked(); });
    Sample = new TColorSample(tv::TRect(38, 13, 53, 15));
    AddUnderLabel(*this, GroupList, 20, "~G~roup");
    Insert(itemBar);
    AddUnderLabel(*this, ItemList, 45, "~I~tem");
    AddUnderLabel(*this, Fore, 20, "~F~oreground");
    AddUnderLabel(*this, Back, 36, "~B~ackground");
    Insert(Sample);
    Insert(new tv::TButton(tv::TRect(10, 17, 20, 19), "O~K~", tv::cmOK, tv::bfDefault));
    Insert(new tv::TButton(tv::TRect(23, 17, 35, 19), "~D~efault", cmColorDefaults, tv::bfNormal));
    Insert(new tv::TButton(tv::TRect(38, 17, 48, 19), "Cancel", tv::cmCancel, tv::bfNormal));
    // Comes after the other views are made: a focus change here runs GroupMoved and through it
    // ItemMoved, which use the item list, both pickers and the sample.
    GroupList->NewList(names);
    GroupList->Select();
  }

  void HandleEvent(tv::TEvent& event) override {
    tv::TDialog::HandleEvent(event);
    if (event.what == tv::evCommand && event.message.command == cmColorDefaults) {
      ClearEvent(event);
      // Replaces the whole working copy, not just the focused entry. Cancel still drops it.
      Palette = tv::DefaultAppPalette();
      ItemMoved(ItemList->Focused);
    }
  }

  // The palette entry (0-based) of the focused item.
  std::size_t Entry() const {
    // Example: "Text" is item 5 of "Cyan windows", which starts at 40, so the index is 40 - 1 + 5
    // = 44.
    const ColorGroup& g = Groups()[static_cast<std::size_t>(Group)];
    return static_cast<std::size_t>(g.First - 1 + ItemList->Focused);
  }
  void GroupMoved(int g) {
    if (g < 0 || g >= static_cast<int>(Groups().size())) return;
    // Set before NewList, because a focus callback from the new list reaches Entry(), which reads
    // Group.
    Group = g;
    ItemList->NewList(Groups()[static_cast<std::size_t>(g)].Items);
  }
  void ItemMoved(int) {
    if (!ItemList || ItemList->Range == 0 || Entry() >= Palette.size()) return;
    // 0x1E loads foreground 14 and background 1. Bit 7 has no cell among the eight backgrounds:
    // 0x9E loads the same two, and the entry keeps the bit until a colour is picked.
    uint8_t attr = static_cast<uint8_t>(Palette[Entry()]);
    Fore->Set(attr & 0x0F);
    Back->Set(attr >> 4 & 0x07);
    ShowSample(attr);
  }
  // Called by either picker. The attribute is built from both, so changing one colour keeps the
  // other: background 1 with foreground 14 stores 0x1E.
  void Picked() {
    if (ItemList->Range == 0 || Entry() >= Palette.size()) return;
    uint8_t attr = static_cast<uint8_t>(Back->Value << 4 | Fore->Value);
    Palette[Entry()] = static_cast<char>(attr);
    ShowSample(attr);
  }
  void ShowSample(uint8_t attr) {
    Sample->Attr = attr;
    Sample->DrawView();
  }

  std::string Palette;
  int Group = 0;
  TFollowedList* GroupList;
  TFollowedList* ItemList;
  TColorPicker* Fore;
  TColorPicker* Back;
  TColorSample* Sample;
};

}  // namespace

void ColorSelection() {
  if (!tv::Application) return;
  if (tv::MonochromeScreen()) {
    MsgBox("This screen shows no colors", mfInformation | mfOKButton);
    return;
  }
  auto* dialog = new TColorDialog;
  std::string palette;
  // The palette is copied out inside the callback, so nothing after this call touches the dialog.
  // Without OK neither the screen nor the configuration changes.
  if (!RunDialogOK(dialog, [&] { palette = dialog->Palette; })) return;
  // The palette at exactly the application's length: the start-up takes
  // only such a one back.
  ConfigRecord.SetPalette(palette);
  // The new palette must be in place before Redraw, which paints with it.
  tv::SetAppPalette(palette);
  tv::Application->Redraw();
  SaveConfiguration();
}
