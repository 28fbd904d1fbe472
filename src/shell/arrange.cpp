/*
 * Carries out the window commands of the desktop: cascade, tile, a close request to all windows,
 * and a modal list to pick one from. ArrangeWindows checks for the desktop first, and ListWindows
 * relies on that. The list dialog changes no window itself: it ends with a command and a focused
 * index, which ListWindows maps back to its census once the dialog is deleted.
 */
#include <algorithm>

#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/helpcontexts.h"
#include "services/ui/broadcasts.h"
#include "shell/menutable.h"
#include "shell/shellroutines.h"

namespace {

constexpr uint16_t cmListSelect = 1200, cmListDelete = 1201;

// The List dialog: the windows of the census, front first; Select brings
// one to the front, Delete asks it to close.
class TWindowListDialog : public tv::TDialog {
 public:
  TWindowListDialog(const tv::TRect& bounds, tv::TListBox* list)
      : tv::TDialog(bounds, "Windows"), list_(list) {}
  void HandleEvent(tv::TEvent& event) override {
    // Choosing an entry in the list itself, as by a double click, counts as the Select button.
    if (event.what == tv::evBroadcast && event.message.command == tv::cmListItemSelected) {
      ClearEvent(event);
      EndModal(cmListSelect);
      return;
    }
    tv::TDialog::HandleEvent(event);
    // The base dialog ends its modal run for standard commands such as cmCancel only, so these two
    // must end it here; the command becomes the result of ExecView.
    if (event.what == tv::evCommand &&
        (event.message.command == cmListSelect || event.message.command == cmListDelete)) {
      uint16_t command = event.message.command;
      ClearEvent(event);
      EndModal(command);
    }
  }
  int Focused() const { return list_->Focused; }

 private:
  tv::TListBox* list_;
};

void ListWindows() {
  TWindowCollection windows = WindowCensus();
  if (windows.empty() || !tv::Application) return;
  std::vector<std::string> titles;
  for (tv::TWindow* w : windows) {
    std::string title = w->GetTitle(40);
    // An untitled window still gets an entry, as the index in titles must match the one in
    // windows.
    titles.push_back(title.empty() ? "Untitled" : title);
  }
  constexpr int width = 50, height = 14;
  tv::TPoint desk = tv::DeskTop->Size;
  int x = (desk.x - width) / 2, y = (desk.y - height) / 2;
  auto* bar = new tv::TScrollBar(tv::TRect(width - 16, 2, width - 15, height - 2));
  auto* list = new tv::TListBox(tv::TRect(3, 2, width - 16, height - 2), 1, bar);
  list->NewList(titles);
  auto* dialog = new TWindowListDialog(tv::TRect(x, y, x + width, y + height), list);
  dialog->HelpCtx = hcWindowList;
  dialog->Insert(bar);
  dialog->Insert(list);
  dialog->Insert(new tv::TButton(tv::TRect(width - 14, 2, width - 3, 4), "~S~elect", cmListSelect,
                                 tv::bfDefault));
  dialog->Insert(new tv::TButton(tv::TRect(width - 14, 5, width - 3, 7), "~D~elete", cmListDelete,
                                 tv::bfNormal));
  dialog->Insert(new tv::TButton(tv::TRect(width - 14, 8, width - 3, 10), "Cancel", tv::cmCancel,
                                 tv::bfNormal));
  list->Select();
  uint16_t result = tv::Application->ExecView(dialog);
  // Read before the delete, since the list box goes with the dialog that owns it.
  int chosen = dialog->Focused();
  delete dialog;
  if (chosen < 0 || chosen >= static_cast<int>(windows.size())) return;
  // The census is taken again: a window may have gone while the list was up.
  TWindowCollection now = WindowCensus();
  tv::TWindow* w = windows[static_cast<std::size_t>(chosen)];
  // Until it is found in the new census the pointer is only compared, never followed, as its
  // window may be destroyed.
  if (std::find(now.begin(), now.end(), w) == now.end()) return;
  // Cancel matches neither command and leaves the window as it is.
  if (result == cmListSelect)
    w->Select();
  else if (result == cmListDelete)
    w->Close();
}

}  // namespace

void ArrangeWindows(uint16_t command) {
  if (!tv::DeskTop) return;
  switch (command) {
    case cmCascade: tv::DeskTop->Cascade(tv::DeskTop->GetExtent()); break;
    case cmTile: tv::DeskTop->Tile(tv::DeskTop->GetExtent()); break;
    case cmEraseAll: CloseRequestAll(); break;
    case cmWindowList: ListWindows(); break;
    default: break;
  }
}
