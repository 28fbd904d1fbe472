#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/helpcontexts.h"
#include "shell/overlay.h"
#include "shell/shellroutines.h"

namespace {

constexpr int AboutWidth = 50, AboutHeight = 13;

// The text stays short of the box; CR LF pairs of the overlay text become
// line breaks of the static text.
std::string AboutText() {
  std::string text, release;
  if (!OvrLoad(ovrAboutText, text)) text = "\x03Tavora";
  if (OvrLoad(ovrReleaseText, release) && !release.empty()) text += "\n\x03" + release;
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

}  // namespace

void AboutWindow() {
  if (!tv::Application || !tv::DeskTop) return;
  tv::TPoint desk = tv::DeskTop->Size;
  int x = (desk.x - AboutWidth) / 2, y = (desk.y - AboutHeight) / 2;
  auto* box = new tv::TDialog(tv::TRect(x, y, x + AboutWidth, y + AboutHeight), "About");
  box->HelpCtx = hcAbout;
  box->Insert(new tv::TStaticText(tv::TRect(2, 2, AboutWidth - 2, AboutHeight - 4), AboutText()));
  int bx = (AboutWidth - 10) / 2;
  auto* ok = new tv::TButton(tv::TRect(bx, AboutHeight - 3, bx + 10, AboutHeight - 1), "OK",
                             tv::cmOK, tv::bfDefault);
  box->Insert(ok);
  ok->Select();
  tv::Application->ExecuteDialog(box);
}
