/*
 * Builds the help dialog for one context, at most 76 by 18 cells and centred on the desktop, with
 * a scrolling view of the topic's lines inside it.
 */
#include <algorithm>

#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/ui/deskdialog.h"
#include "services/ui/helpfile.h"
#include "services/ui/linesview.h"

std::unique_ptr<tv::TWindow> NewHelpWindow(const THelpFile& file, uint16_t helpCtx) {
  tv::TPoint desk = DesktopSize();
  int width = std::min(76, desk.x), height = std::min(18, desk.y);
  if (width < 20 || height < 5) return nullptr;
  int x = (desk.x - width) / 2, y = (desk.y - height) / 2;
  auto window =
      std::make_unique<TDeskCentredDialog>(tv::TRect(x, y, x + width, y + height), "Help");
  // A copy, because Topic returns a reference into the file's own lists and the view takes its
  // lines over by move.
  std::vector<std::string> lines = file.Topic(helpCtx);
  if (lines.empty()) lines.push_back("No help is available for this item.");
  auto* text = new TLinesView(tv::TRect(2, 1, width - 2, height - 1), std::move(lines));
  window->Insert(text);
  text->Select();
  return window;
}
