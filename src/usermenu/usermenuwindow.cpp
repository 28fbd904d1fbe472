/*
 * Shows a user menu's entries in a window, runs or edits them, and writes them back to the menu's
 * file. Enter, a double click and a shortcut key all end as a posted cmUserMenuRun, which the
 * window answers with RunFocused: PrepareRun decides what follows, and the outcome goes to the
 * application as a command. Edits set Modified, which BottomLine shows and Valid asks about before
 * the window is closed or replaced. MenuName ties the parts together: it gives the file path, the
 * recalled focus and the answer to desktop broadcasts, and while it is empty the menu has never
 * been saved.
 */
#include "usermenu/usermenuwindow.h"

#include <vector>

#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "platform/views/statusline.h"
#include "services/config.h"
#include "services/paths.h"
#include "services/permission.h"
#include "services/runnote.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dispatch.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"
#include "usermenu/menudialogs.h"
#include "usermenu/runentry.h"

using namespace tv;

namespace {
std::string Trim(const std::string& s) { return StripTrailing(StripLeading(s)); }

// Small letters are left out because MenuItemList::HandleEvent reposts them as capitals before the
// window tests the key.
bool IsShortcutKey(uint8_t ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z'); }

// Running goes through the window's command, as the menu's Run does.
void QueueRun(TView& view) {
  TEvent run;
  run.what = evCommand;
  run.message.command = cmUserMenuRun;
  view.PutEvent(run);
}
}  // namespace

// ---------------------------------------------------------------- the list

MenuItemList::MenuItemList(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, 3, nullptr, vScrollBar) {
  GrowMode = gfGrowHiX;
  // Starts as three columns over the whole collection; UpdateColumns cuts both down to what the
  // width allows.
  SetRange(static_cast<int>(MenuItemCount));
}

int MenuItemList::ColumnsFor(int width) { return width <= 44 ? 1 : width <= 67 ? 2 : 3; }

// Entries past the range stay in Items, but can be neither seen nor focused. A list narrowed to 50
// columns gets two columns and range 20, so a focus on entry 25 falls back to entry 0.
void MenuItemList::UpdateColumns() {
  int cols = ColumnsFor(Size.x);
  if (cols == NumCols && Range == 10 * cols) return;
  NumCols = cols;
  SetRange(10 * cols);
  if (Focused >= Range) FocusItemNum(0);
}

std::string MenuItemList::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(MenuItemCount)) return "";
  return CutTo(Items.At(static_cast<std::size_t>(item)).Title, maxLen);
}

// The base class draws the titles, then each shortcut letter is written again in its own colour.
// In a list 60 wide, two columns give colWidth 31, so entry 13 with its shortcut at index 2 is
// marked at x = 31 + 1 + 2 = 34, y = 3 when TopItem is 0.
void MenuItemList::Draw() {
  UpdateColumns();
  TListViewer::Draw();
  const int colWidth = Size.x / NumCols + 1;
  for (int i = 0; i < Range; ++i) {
    // The focused entry keeps the colours of the focus bar throughout, its shortcut letter
    // included.
    if (i == Focused) continue;
    const std::string& title = Items.At(static_cast<std::size_t>(i)).Title;
    int k = ShortcutIndex(title);
    // A title without a shortcut, or one whose shortcut lies beyond the column's width, gets no
    // mark; writing it would spill into the next column.
    if (k < 0 || k >= colWidth - 1) continue;
    int x = (i / 10) * colWidth + 1 + k;
    int y = i % 10 - TopItem;
    if (y < 0 || y >= Size.y || x >= Size.x) continue;
    WriteChar(x, y, static_cast<uint8_t>(title[k]), 4, 1);
  }
}

void MenuItemList::HandleEvent(TEvent& event) {
  if ((event.what == evMouseDown && event.mouse.doubleClick) ||
      (event.what == evKeyDown && event.keyDown.keyCode == kbEnter)) {
    if (event.what == evMouseDown) TListViewer::HandleEvent(event);  // focus the clicked entry
    QueueRun(*this);
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown) {
    uint8_t ch = event.keyDown.CharCode();
    if (ch >= 'a' && ch <= 'z' && (event.keyDown.shift & bios::kbAltShift) == 0) {
      TEvent upper = event;
      // Only the character byte changes: 'a' (0x61) less 32 is 'A' (0x41), while the scan code in
      // the high byte stays. The reposted key comes round again as a capital, finds no use here
      // and is left for the window.
      upper.keyDown.keyCode = static_cast<uint16_t>((event.keyDown.keyCode & 0xFF00) | (ch - 32));
      PutEvent(upper);
      ClearEvent(event);
      return;
    }
  }
  if (event.what == evCommand && event.message.command == cmUserMenuShortcut) {
    // Read before ClearEvent, which may overwrite the event's info pointer.
    const char ch = *static_cast<const char*>(event.message.infoPtr);
    ClearEvent(event);
    std::vector<int> candidates;
    // Only entries in the current range count, so a shortcut cannot start an entry that a narrow
    // window hides.
    for (int i = 0; i < Range; ++i)
      if (ShortcutOf(Items.At(static_cast<std::size_t>(i)).Title) == ch) candidates.push_back(i);
    int chosen = ChooseMenuEntry("Please Clarify Choice", Items, candidates, hcUserMenuWindow);
    // A negative choice leaves the focus where it was and runs nothing. Otherwise the focus must
    // move before the run is queued, since RunFocused takes whatever entry is focused when the
    // command arrives.
    if (chosen >= 0) {
      FocusItemNum(chosen);
      DrawView();
      QueueRun(*this);
    }
    return;
  }
  TListViewer::HandleEvent(event);
}

void MenuItemList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  // Until the list is inserted there is no owner whose help context could be switched.
  if (!Owner) return;
  // The status line asks the window for the focused entry's hint under 203.
  Owner->HelpCtx = hcUserMenuItem;
  if (StatusLine) StatusLine->Update();
  // Put back at once: FileData stores the window's HelpCtx, and the entry's context is meant for
  // the status line's update alone.
  Owner->HelpCtx = hcUserMenuWindow;
}

namespace {
// The line above the bottom frame: the file name, the modified mark and the
// help reminder. A view of its own, so that a redrawn frame cannot hide it.
class MenuFileLine : public TView {
 public:
  explicit MenuFileLine(const TRect& r) : TView(r) { GrowMode = gfGrowHiX; }
  void Draw() override {
    auto* w = dynamic_cast<UserMenuWindow*>(Owner);
    // Under any owner other than a UserMenuWindow the line is simply blank.
    std::string line = w ? w->BottomLine() : std::string();
    TDrawBuffer b;
    b.MoveChar(0, ' ', GetColor(uint8_t{1}), Size.x);
    b.MoveStr(0, CutTo(line, Size.x), GetColor(uint8_t{1}));
    WriteLine(0, 0, Size.x, 1, b);
  }
  TPalette GetPalette() const override { return TPalette("\x01", 1); }
};
}  // namespace

// -------------------------------------------------------------- the window

UserMenuWindow::UserMenuWindow(const std::string& menuPath, const std::string& parentPath)
    : TDialog(TRect(0, 0, MenuMaxWidth, MenuHeight), "New Menu") {
  MenuName = MenuNameOf(menuPath);
  ParentName = MenuNameOf(parentPath);
  Options |= ofCentered;
  Build();
}

// Build comes first because it creates the list that the entries and the focus go into. The
// options are set after it, so that the file's values are the ones that get corrected.
UserMenuWindow::UserMenuWindow(const MenuFileData& d)
    : TDialog(TRect(d.X, d.Y, d.X + d.Width, d.Y + d.Height), d.Title) {
  MenuName = d.MenuName;
  ParentName = d.ParentName;
  Build();
  // A loaded menu appears where it was saved; it is never tiled.
  Options =
      static_cast<uint16_t>((d.Options | ofSelectable | ofTopSelect) & ~(ofCentered | ofTileable));
  List->Items = d.Items;
  uint16_t focus = RecalledFocus(MenuName);
  List->UpdateColumns();
  // The recalled focus may come from a wider window: 25 is out of range when two columns show 20
  // entries, and becomes 0.
  List->FocusItemNum(focus < List->Range ? focus : 0);
}

// Both constructors call this once the window has its size, as all the bounds are taken from Size.
// Rows 2 to 11 hold the ten entries of a column, and the file line lies just above the bottom
// frame.
void UserMenuWindow::Build() {
  HelpCtx = hcUserMenuWindow;
  Flags = wfMove | wfGrow | wfClose;
  Options &= static_cast<uint16_t>(~ofTileable);
  auto* bar = new TScrollBar(TRect(Size.x - 3, 2, Size.x - 2, 12));
  bar->SetStep(10, 1);
  bar->GrowMode = gfGrowLoX | gfGrowHiX;
  Insert(bar);
  List = new MenuItemList(TRect(2, 2, Size.x - 3, 12), bar);
  Insert(List);
  Insert(new MenuFileLine(TRect(2, Size.y - 2, Size.x - 1, Size.y - 1)));
  List->UpdateColumns();
  // Selected last, so that the list, not the scroll bar or the file line, receives the keys.
  List->Select();
}

UserMenuWindow::~UserMenuWindow() { Remember(); }

void UserMenuWindow::Remember() {
  // A menu never saved has no name to be found by; it would only push a
  // real one out of the list.
  if (!MenuName.empty())
    RememberMenu(MenuName, ParentName, static_cast<uint16_t>(List ? List->Focused : 0));
}

// Equal minimum and maximum heights leave only the width to be changed, which is what the number
// of columns depends on.
void UserMenuWindow::SizeLimits(TPoint& min, TPoint& max) {
  min = {MenuMinWidth, MenuHeight};
  max = {MenuMaxWidth, MenuHeight};
}

// With the option set, a changed TOOLS menu gives "* TOOLS.MNU" padded to 20, and the reminder
// follows only at full width. Without it the line is a lone "*" or empty. The cut to Size.x - 3
// matches the width of the view that draws it.
std::string UserMenuWindow::BottomLine() const {
  std::string line;
  if (ConfigRecord.Option(optMenuFileLine)) {
    line = Modified ? "* " : "  ";
    line += (MenuName.empty() ? std::string("<new>") : MenuName) + ".MNU";
    line = PadRight(line, 20);
    if (Size.x == MenuMaxWidth) line += "    (press <F1> for help on user menu creation)";
  } else if (Modified) {
    line = "*";
  }
  return CutTo(line, Size.x - 3);
}

void UserMenuWindow::Draw() { TDialog::Draw(); }

void UserMenuWindow::Changed() {
  Modified = true;
  if (List) List->DrawView();
  DrawView();
}

MenuFileData UserMenuWindow::FileData() const {
  MenuFileData d;
  d.X = static_cast<int16_t>(Origin.x);
  d.Y = static_cast<int16_t>(Origin.y);
  d.Width = static_cast<int16_t>(Size.x);
  d.Height = static_cast<int16_t>(Size.y);
  d.Options = Options;
  d.HelpCtx = HelpCtx;
  d.Title = CutTo(Title, 20);
  d.Focused = static_cast<uint16_t>(List->Focused);
  d.Items = List->Items;
  d.ParentName = ParentName;
  d.MenuName = MenuName;
  return d;
}

std::string UserMenuWindow::FilePath() const { return MenuFilePath(StartDir, MenuName); }

// The name is taken by value because callers pass MenuName itself, which is assigned below. A menu
// never saved passes an empty name, so that a plain Save becomes Save As.
bool UserMenuWindow::Save(std::string name) {
  if (name.empty()) {
    std::string path;
    if (FileNameDialog(dos::JoinPath(StartDir, "*.MNU"), "Save As", hcUserMenuSaveAs, path) != cmOK)
      return false;
    // DOS names: the same directory in any case.
    if (UpperStr(RemoveBackslash(dos::DirOf(path))) != UpperStr(RemoveBackslash(StartDir))) {
      MsgBox("File must be saved to startup directory", mfErrorOK);
      return false;
    }
    name = MenuNameOf(path);
    if (name.empty() || !dos::FitsDosName(name)) {
      MsgBox("Invalid menu name %s", {name}, mfErrorOK);
      return false;
    }
  }
  // Saving under the menu's own name asks nothing; only a different name that already has a file
  // does, and any answer but Yes gives up the save.
  if (name != MenuName && FileExists(MenuFilePath(StartDir, name))) {
    if (MsgBox("%s exists, OK to replace?", {name + ".MNU"}, 0x1300) != cmYes) return false;
  }
  std::string oldName = MenuName;
  // Set before the write because FilePath and FileData both read MenuName: the path and the stored
  // name must be the new ones.
  MenuName = name;
  std::string why;
  if (!SaveMenuFile(FilePath(), FileData(), why)) {
    MenuName = oldName;  // still unsaved: the window keeps its name and mark
    MsgBox("Unable to save %s: %s", {name + ".MNU", why}, mfErrorOK);
    DrawView();
    return false;
  }
  Modified = false;
  DrawView();
  NotifyFileWritten(FilePath());
  return true;
}

bool UserMenuWindow::Valid(uint16_t command) {
  // Leaving the program asks too, so that changes are not lost unasked.
  if ((command != cmClose && command != cmUserMenuReplace && command != cmQuit) || !Modified)
    return TDialog::Valid(command);
  std::string name = MenuName.empty() ? std::string("New Menu") : MenuName + ".MNU";
  // Stays false for Cancel or a dismissed box, which keeps the window open.
  bool valid = false;
  switch (MsgBox("Save changes made to %s?", {name}, 0x1300)) {
    // Save's own result decides, so a failed write or an abandoned Save As also keeps the window
    // and its changes.
    case cmYes: valid = Save(MenuName); break;
    case cmNo:
      // Cleared so that a further Valid call does not ask the same question again.
      Modified = false;
      if (command == cmUserMenuReplace && Application)
        Message(Application, evCommand, cmUserMenuDiscarded, &MenuName);
      valid = true;
      break;
    default: break;
  }
  return valid;
}

void UserMenuWindow::SetState(uint16_t state, bool enable) {
  // Worked out before the base class sets sfDragging; afterwards the start of a drag could not be
  // told from its continuation.
  bool dragStarts = (state & sfDragging) && enable && !GetState(sfDragging);
  TDialog::SetState(state, enable);
  if (state & sfActive) {
    SetArrangeCommands(enable, false);
    if (MenuBarPresent()) SetEditMenu(enable ? UserMenuEditMenu() : nullptr);
  }
  if (dragStarts) {
    // Position and size are part of the file, so a drag counts as a change from the moment it
    // starts.
    Modified = true;
    DrawView();
  }
}

// An error is shown before the result is looked at, since a failed write arrives together with
// cmNothingToRun. The batch path or menu name lands in runBuffer_, a member, because its address
// travels with the command.
void UserMenuWindow::RunFocused() {
  MenuItem& item = List->FocusedItem();
  bool check = (ConfigRecord.Options2() & opt2CheckPassword) != 0;
  std::string error;
  uint16_t command = PrepareRun(item, StartDir, check, AskMenuPassword, runBuffer_, error);
  if (!error.empty()) MsgBox("%s", {error}, mfErrorOK);
  if (command == cmNothingToRun) return;
  // The note of what the user left for, and the flag that has a user menu
  // opened again when they are back (the idle pass clears it as it does).
  if ((ConfigRecord.Options2() & opt2MenuActivity) &&
      (command == cmRunRestart || command == cmRunAndExit)) {
    // The menu title takes at most 20 characters and the separator 2, which leaves at least 23 of
    // the 45 for the entry's title.
    ConfigRecord.SetLastActivity(CutTo(CutTo(Title, 20) + ", " + item.Title, 45));
    ConfigRecord.SetActivityFlag(1);
  }
  // What the Timelog record of the run names.
  if (command == cmRunRestart || command == cmRunAndExit)
    NoteProgramRun(Trim(item.Title), item.Command);
  if (!Application) return;
  // Without swap mode the program ends for the launcher to run the entry.
  if (command == cmRunRestart && !ConfigRecord.Option(optSwapMode) &&
      !EndAgreedForBatch(runBuffer_))
    return;
  if (command == cmUserMenuOpen) {
    // The other menu replaces this window: posted, so that it is not closed
    // under the feet of its own event handling; the name outlives it.
    static std::string menuToOpen;
    menuToOpen = runBuffer_;
    TEvent open{};
    open.what = evCommand;
    open.message.command = cmUserMenuOpen;
    open.message.infoPtr = &menuToOpen;
    Application->PutEvent(open);
    return;
  }
  Message(Application, evCommand, command, &runBuffer_);
}

// MenuCutBuffer lies outside the window and holds a single entry: each cut replaces the one
// before, even when the focused entry is empty.
void UserMenuWindow::CutItem() {
  MenuCutBuffer = List->FocusedItem();
  List->FocusedItem().Clear();
  Changed();
}

// Only a title that is not blank brings up the question; an entry with a blank title is
// overwritten without asking. The buffer keeps its entry, which can be pasted again.
void UserMenuWindow::PasteItem() {
  if (!Trim(List->FocusedItem().Title).empty() &&
      MsgBox("Replace existing menu item?", 0x1303) != cmYes)
    return;
  List->FocusedItem() = MenuCutBuffer;
  Changed();
}

void UserMenuWindow::EditItem() {
  // The dialog works on a copy, so a cancelled edit leaves the entry and the modified mark alone.
  MenuItem item = List->FocusedItem();
  if (EditMenuItemDialog(item)) {
    List->FocusedItem() = item;
    Modified = true;
  }
  List->DrawView();
  DrawView();
}

void UserMenuWindow::ChangeTitle() {
  std::string text = CutTo(Title, 20);
  if (InputTextDialog("Title Change", "New Menu Title", text, 20, hcUserMenuTitle) != cmOK) return;
  text = Trim(text);
  Title = text.empty() ? std::string("New Menu") : text;
  Modified = true;
  if (Frame) Frame->DrawView();
  DrawView();
}

// The base class passes the event to the list first, so the cases below see only what was not used
// up there; a cleared event matches none of them.
void UserMenuWindow::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  switch (event.what) {
    case evKeyDown: {
      uint8_t ch = event.keyDown.CharCode();
      if (IsShortcutKey(ch) && (event.keyDown.shift & bios::kbAltShift) == 0) {
        char c = static_cast<char>(ch);
        ClearEvent(event);
        // Message returns only after the list has handled the command, so the address of the local
        // c is good for as long as it is needed.
        Message(List, evCommand, cmUserMenuShortcut, &c);
      }
      break;
    }
    case evCommand: {
      uint16_t cmd = event.message.command;
      switch (cmd) {
        case cmUserMenuSave: Save(MenuName); break;
        case cmUserMenuSaveAs: Save(""); break;
        case cmUserMenuCut: CutItem(); break;
        case cmUserMenuPaste: PasteItem(); break;
        case cmUserMenuEdit: EditItem(); break;
        case cmUserMenuRun: RunFocused(); break;
        case cmUserMenuTitle: ChangeTitle(); break;
        case cmCancel: Close(); break;  // Esc in the window: close, asking when modified
        // Returns without clearing, so that a command not meant for this window can still reach
        // others.
        default: return;
      }
      ClearEvent(event);
      break;
    }
    case evBroadcast: {
      uint16_t cmd = event.message.command;
      if (cmd == cmUserMenuReplace) {
        // Clearing the broadcast is how the window refuses to be replaced; left as it is, the
        // broadcast means that it agrees.
        if (!Valid(cmUserMenuReplace)) ClearEvent(event);
        Remember();
      } else if (cmd == cmUserMenuRedraw) {
        DrawView();
      } else if (cmd == cmMenuBarRebuilt) {
        // A rebuilt menu bar needs the Edit menu put in again, and only the active window may do
        // so.
        if (GetState(sfActive) && MenuBarPresent()) SetEditMenu(UserMenuEditMenu());
      } else if (cmd == cmUserMenuHint) {
        if (auto* hint = static_cast<std::string*>(event.message.infoPtr))
          *hint = List->FocusedItem().Hint;
      } else {
        AnswerDesktopBroadcast(*this, event, cmUserMenuPresent, [this](const std::string& path) {
          return !MenuName.empty() && path == FilePath();
        });
      }
      break;
    }
  }
}

// Built anew at each call, so that the menu follows the permissions of the moment: every command
// goes through CommandAllowed, and PruneMenu then works on the finished tree.
tv::TMenuItem* UserMenuEditMenu() {
  auto allowed = [](uint16_t cmd) { return CommandAllowed(cmd); };
  return PruneMenu(NewSubMenu(
      "~E~dit-menu", hcUserMenuEditMenu,
      NewMenu(NewItem(
          "~O~pen Menu", "F3", kbF3, allowed(cmUserMenuOpen), hcUserMenuOpen,
          NewItem(
              "~S~ave Menu", "F2", kbF2, allowed(cmUserMenuSave), hcUserMenuSave,
              NewItem(
                  "Save ~A~s", "F4", kbF4, allowed(cmUserMenuSaveAs), hcUserMenuSaveAs,
                  NewLine(NewItem(
                      "~F~irst Menu", "Ctrl+F", kbCtrlF, allowed(cmUserMenuFirst), hcUserMenuFirst,
                      NewItem(
                          "~L~ast Menu", "Ctrl+L", kbCtrlL, allowed(cmUserMenuLast), hcUserMenuLast,
                          NewLine(NewItem("~C~ut Item", "Shift+Del", kbShiftDel,
                                          allowed(cmUserMenuCut), hcUserMenuCut,
                                          NewItem("~P~aste Item", "Shift+Ins", kbShiftIns,
                                                  allowed(cmUserMenuPaste), hcUserMenuPaste,
                                                  NewItem("~E~dit Item", "Ctrl+E", kbCtrlE,
                                                          allowed(cmUserMenuEdit), hcUserMenuEdit,
                                                          NewItem("~T~itle Change", "Ctrl+T",
                                                                  kbCtrlT, allowed(cmUserMenuTitle),
                                                                  hcUserMenuTitle))))))))))))));
}
