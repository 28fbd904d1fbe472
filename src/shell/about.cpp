#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/strings.h"
#include "services/ui/msgbox.h"
#include "services/ui/printing.h"
#include "shell/overlay.h"
#include "shell/shellroutines.h"

namespace {

constexpr int AboutWidth = 50, AboutHeight = 13;

// The About box prints the order form without closing.
class TAboutDialog : public tv::TDialog {
 public:
  using tv::TDialog::TDialog;
  void HandleEvent(tv::TEvent& event) override {
    tv::TDialog::HandleEvent(event);
    if (event.what == tv::evCommand && event.message.command == cmAboutPrint) {
      ClearEvent(event);
      PrintOrderForm();
    }
  }
};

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

void PrintOrderForm() {
  std::string form;
  if (!OvrLoad(ovrOrderForm, form) || form.empty()) {
    MsgBox("No order form in this version", mfInformation | mfOKButton);
    return;
  }
  std::vector<std::string> lines = SplitLines(form);
  lines.push_back("\f");  // the form on a page of its own
  PrintJob(lines);
}

void AboutWindow() {
  if (!tv::Application || !tv::DeskTop) return;
  tv::TPoint desk = tv::DeskTop->Size;
  int x = (desk.x - AboutWidth) / 2, y = (desk.y - AboutHeight) / 2;
  auto* box = new TAboutDialog(tv::TRect(x, y, x + AboutWidth, y + AboutHeight), "About");
  box->HelpCtx = hcAboutWindow;
  box->Insert(new tv::TStaticText(tv::TRect(2, 2, AboutWidth - 2, AboutHeight - 4), AboutText()));
  // OK and Print side by side, centred.
  int bx = (AboutWidth - 22) / 2;
  auto* ok = new tv::TButton(tv::TRect(bx, AboutHeight - 3, bx + 10, AboutHeight - 1), "OK",
                             tv::cmOK, tv::bfDefault);
  box->Insert(ok);
  auto* print = new tv::TButton(tv::TRect(bx + 12, AboutHeight - 3, bx + 22, AboutHeight - 1),
                                "~P~rint", cmAboutPrint, tv::bfNormal);
  box->Insert(print);
  ok->Select();
  tv::Application->ExecuteDialog(box);
}
