/*
 * Builds small dialogs and runs them modally on the desktop. The helpers insert controls into a
 * dialog made with new, and RunDialog then takes it over: it runs it, lets the callback read the
 * controls and frees it. Callers must therefore not touch the dialog or its controls after
 * RunDialog returns.
 */
#include "services/ui/dialogs.h"

#include <algorithm>

#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/ui/deskdialog.h"
#include "services/ui/linesview.h"

using namespace tv;

uint16_t RunDialog(TDialog* d, const std::function<void(uint16_t)>& take) {
  if (!Application || !DeskTop) {
    delete d;
    return cmCancel;
  }
  d->Options |= ofCentered;
  TView* v = Application->ValidView(d);
  // ValidView has already freed a dialog it rejects, so there is nothing to delete; take is not
  // called either.
  if (!v) return cmCancel;
  uint16_t result = DeskTop->ExecView(v);
  // Must come before the delete, as take reads controls that the dialog owns.
  if (take) take(result);
  delete v;
  return result;
}

bool RunDialogOK(TDialog* d, const std::function<void()>& take) {
  return RunDialog(d, [&](uint16_t result) {
           if (result == cmOK && take) take();
         }) == cmOK;
}

void ShowLinesDialog(const std::string& title, std::vector<std::string> lines, int width) {
  const TPoint desk = DesktopSize();
  auto* d = new TDialog(TRect(0, 0, std::min(width, desk.x), desk.y), title);
  // Leaves the frame free: in a dialog 80 columns wide the text has columns 2 to 77.
  auto* view = new TLinesView(TRect(2, 1, d->Size.x - 2, d->Size.y - 1), std::move(lines));
  d->Insert(view);
  view->Select();
  RunDialog(d);
}

void AddOkCancelButtons(TDialog& d, int y) {
  // In a dialog 40 wide mid is 20: OK covers columns 8 to 17 and Cancel 21 to 30.
  const int mid = d.Size.x / 2;
  d.Insert(new TButton(TRect(mid - 12, y, mid - 2, y + 2), "O~K~", cmOK, bfDefault));
  d.Insert(new TButton(TRect(mid + 1, y, mid + 11, y + 2), "Cancel", cmCancel, bfNormal));
}

void InsertLabelled(TDialog& d, TView* control, const TRect& labelBounds,
                    const std::string& label) {
  d.Insert(control);
  d.Insert(new TLabel(labelBounds, label, control));
}

TInputLine* AddInputUnderLabel(TDialog& d, int y, int right, int labelRight,
                               const std::string& label, const std::string& text, int maxLen) {
  auto* line = new TInputLine(TRect(3, y + 1, right, y + 2), maxLen);
  line->SetText(text);
  // The label's place comes from the line's origin: with y = 2 the line is at column 3, row 3, and
  // the label starts at column 2, row 2.
  return AddUnderLabel(d, line, labelRight, label);
}

TInputLine* AddInputBesideLabel(TDialog& d, int x, int y, int labelWidth, int width,
                                const std::string& label, const std::string& text, int maxLen) {
  auto* line = new TInputLine(TRect(x + labelWidth, y, x + labelWidth + width, y + 1), maxLen);
  line->SetText(text);
  return AddBesideLabel(d, line, x, label);
}

uint16_t InputTextDialog(const std::string& title, const std::string& label, std::string& text,
                         int maxLen, uint16_t helpCtx) {
  // The input line shows at most 40 characters and scrolls for more; the 2 extra columns are its
  // edges. A maxLen of 60 gives a line of 42 in a dialog of 48, while a maxLen of 10 would give 18
  // and is raised to 28.
  const int width = std::min(maxLen, 40) + 2;
  auto* d = new TDialog(TRect(0, 0, std::max(width + 6, 28), 9), title);
  d->HelpCtx = helpCtx;
  TInputLine* line = AddInputUnderLabel(*d, 2, 3 + width, 3 + width, label, text, maxLen);
  AddOkCancelButtons(*d, 6);
  line->Select();
  return RunDialog(d, [&](uint16_t result) {
    // The caller's text changes only on OK; after any other ending it keeps its old value.
    if (result == cmOK) text = line->Data;
  });
}
