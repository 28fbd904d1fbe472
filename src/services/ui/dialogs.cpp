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
  if (!v) return cmCancel;
  uint16_t result = DeskTop->ExecView(v);
  if (take) take(result);
  delete v;
  return result;
}

void ShowLinesDialog(const std::string& title, std::vector<std::string> lines, int width) {
  const TPoint desk = DesktopSize();
  auto* d = new TDialog(TRect(0, 0, std::min(width, desk.x), desk.y), title);
  auto* view = new TLinesView(TRect(2, 1, d->Size.x - 2, d->Size.y - 1), std::move(lines));
  d->Insert(view);
  view->Select();
  RunDialog(d);
}

void AddOkCancelButtons(TDialog& d, int y) {
  const int mid = d.Size.x / 2;
  d.Insert(new TButton(TRect(mid - 12, y, mid - 2, y + 2), "O~K~", cmOK, bfDefault));
  d.Insert(new TButton(TRect(mid + 1, y, mid + 11, y + 2), "Cancel", cmCancel, bfNormal));
}

uint16_t InputTextDialog(const std::string& title, const std::string& label, std::string& text,
                         int maxLen, uint16_t helpCtx) {
  const int width = std::min(maxLen, 40) + 2;
  auto* d = new TDialog(TRect(0, 0, std::max(width + 6, 28), 9), title);
  d->HelpCtx = helpCtx;
  auto* line = new TInputLine(TRect(3, 3, 3 + width, 4), maxLen);
  line->SetText(text);
  d->Insert(line);
  d->Insert(new TLabel(TRect(2, 2, 3 + width, 3), label, line));
  AddOkCancelButtons(*d, 6);
  line->Select();
  return RunDialog(d, [&](uint16_t result) {
    if (result == cmOK) text = line->Data;
  });
}
