#include "services/ui/deskdialog.h"

#include "platform/views/menu.h"
#include "platform/views/program.h"
#include "platform/views/statusline.h"

TDeskCentredDialog::TDeskCentredDialog(const tv::TRect& bounds, std::string title)
    : tv::TDialog(bounds, std::move(title)) {
  // Centred across (the application's width is the desktop's); the rows are
  // the desktop's, below the menu bar, which ofCenterY would not give. A drag
  // clears the bit, and the dialog stays where the user put it.
  Options |= tv::ofCenterX;
}

void TDeskCentredDialog::CalcBounds(tv::TRect& bounds, tv::TPoint delta) {
  tv::TDialog::CalcBounds(bounds, delta);
  if (!Owner || !(Options & tv::ofCenterX) || Owner != tv::Application) return;
  // The desktop follows only after the views in front of it: its new height
  // is the application's less the bars.
  int bars =
      (tv::MenuBar ? tv::MenuBar->Size.y : 0) + (tv::StatusLine ? tv::StatusLine->Size.y : 0);
  bounds.Move(0, (Owner->Size.y - bars - bounds.Height()) / 2 - bounds.a.y);
}

tv::TPoint DesktopSize() {
  return tv::DeskTop ? tv::DeskTop->Size
                     : tv::TPoint{tv::Screen().Columns(), tv::Screen().Rows() - 2};
}
