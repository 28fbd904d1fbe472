/*
 * Builds, lays out and runs the message box, and reports common file and stream failures through
 * it. MsgBox takes the geometry from LayoutMsgBox, makes one button for each flag set, runs the
 * box modally and reduces the result to OK, Yes, No or Cancel. The routines below it do their
 * check or their input and output first, and call MsgBox only to tell the user of a problem.
 */
#include "services/ui/msgbox.h"

#include "platform/bios/beep.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/stream/stream.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/config.h"
#include "services/filesave.h"
#include "services/helpcontexts.h"
#include "services/ui/broadcasts.h"
#include "services/ui/deskdialog.h"

namespace {

// Indexed by the two lowest bits of the flags, so the order of the titles is part of the flags'
// meaning.
constexpr const char* Titles[4] = {"Warning", "Error", "Information", "Confirm"};

struct ButtonDef {
  uint16_t Flag;
  const char* Text;
  uint16_t Command;
};
// OK and Retry end the box alike: a caller offering Retry and Cancel takes
// anything but Cancel as "retry".
constexpr ButtonDef Buttons[5] = {
    {mfYesButton, "~Y~es", tv::cmYes},
    {mfNoButton, "~N~o", tv::cmNo},
    {mfOKButton, "OK", tv::cmOK},
    {mfRetryButton, "~R~etry", tv::cmOK},
    {mfCancelButton, "Cancel", tv::cmCancel},
};
constexpr int ButtonWidth = 10, ButtonHeight = 2, ButtonGap = 2;

}  // namespace

// The mask keeps the index within 0 to 3 whatever button bits are set.
const char* MsgBoxTitle(uint16_t flags) { return Titles[flags & 0x0003]; }

MsgBoxLayout LayoutMsgBox(int desktopWidth, int desktopHeight, uint16_t flags) {
  MsgBoxLayout l;
  l.BoxX = (desktopWidth - MsgBoxLayout::Width) / 2;
  l.BoxY = (desktopHeight - MsgBoxLayout::Height) / 2;
  // The buttons stand in the order of the table, not in the order in which the caller combined the
  // flags.
  for (const ButtonDef& b : Buttons)
    if (flags & b.Flag) l.ButtonFlag[l.ButtonCount++] = b.Flag;
  // The last button has no gap after it. Two buttons take 2 * 12 - 2 = 22 columns, so in a box of
  // 40 they start at columns 9 and 21.
  int total = l.ButtonCount * (ButtonWidth + ButtonGap) - ButtonGap;
  int x = (MsgBoxLayout::Width - total) / 2;
  for (int i = 0; i < l.ButtonCount; ++i, x += ButtonWidth + ButtonGap) l.ButtonX[i] = x;
  return l;
}

void Beep() { bios::Beep(); }

uint16_t MsgBox(MsgFormat format, uint16_t flags) { return MsgBox(format, {}, flags); }

uint16_t MsgBox(MsgFormat format, const tv::TFormatArgs& args, uint16_t flags) {
  tv::TPoint desk = DesktopSize();
  MsgBoxLayout l = LayoutMsgBox(desk.x, desk.y, flags);
  auto* box = new TDeskCentredDialog(
      tv::TRect(l.BoxX, l.BoxY, l.BoxX + MsgBoxLayout::Width, l.BoxY + MsgBoxLayout::Height),
      MsgBoxTitle(flags));
  box->HelpCtx = hcMessageBox;  // F1: what the buttons do, what to do about the usual ones
  box->Insert(
      new tv::TStaticText(tv::TRect(3, 2, MsgBoxLayout::Width - 2, MsgBoxLayout::Height - 3),
                          tv::FormatStr(format.Text, args)));
  tv::TView* first = nullptr;
  for (int i = 0; i < l.ButtonCount; ++i) {
    for (const ButtonDef& b : Buttons) {
      if (b.Flag != l.ButtonFlag[i]) continue;
      auto* button =
          new tv::TButton(tv::TRect(l.ButtonX[i], MsgBoxLayout::ButtonY, l.ButtonX[i] + ButtonWidth,
                                    MsgBoxLayout::ButtonY + ButtonHeight),
                          b.Text, b.Command, tv::bfNormal);
      box->Insert(button);
      if (!first) first = button;
    }
  }
  // The leftmost button gets the focus, whatever it stands for.
  if (first) first->Select();
  if (ConfigRecord.Option(optBeep)) Beep();

  // Stays Cancel when there is no application to run the box, so the caller sees a refusal and not
  // an agreement.
  uint16_t result = tv::cmCancel;
  if (tv::Application) result = tv::Application->ExecView(box);
  // The box is still owned here after ExecView, and deleted on both paths.
  delete box;
  // Only the four answers exist; anything else ended the box like Esc.
  if (result != tv::cmOK && result != tv::cmYes && result != tv::cmNo) result = tv::cmCancel;
  return result;
}

bool FileInUse(const std::string& fullPath) {
  tv::TWindow* owner = WindowWithFileOpen(fullPath);
  if (!owner) return false;
  std::string title = owner->GetTitle(80);
  if (title.empty()) title = "Untitled";
  // Keeps only the part before the first colon, so "Editor: A.TXT" is reported as "Editor".
  if (auto colon = title.find(':'); colon != std::string::npos) title.erase(colon);
  // The colon counts as a separator too: both "C:\DIR\A.TXT" and "C:A.TXT" give "A.TXT".
  std::size_t slash = fullPath.find_last_of("\\:");
  std::string name = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
  MsgBox("%s in use by %s window", {name, title}, mfErrorOK);
  return true;
}

bool ReadFileOrTell(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                    MsgFormat tooLarge) {
  int e = 0;
  switch (ReadWholeFile(dosPath, maxSize, bytes, e)) {
    // This message gets the bare file name, while the read error below shows the path as the
    // caller passed it.
    case TReadResult::TooLarge: MsgBox(tooLarge, {dos::NameOf(dosPath)}, mfErrorOK); return false;
    case TReadResult::Failed:
      MsgBox("Unable to read %s: %s", {dosPath, dos::DosErrorReport(e)}, mfErrorOK);
      return false;
    case TReadResult::Ok: break;
  }
  return true;
}

bool StreamWriteStr(tv::TStream& stream, const std::string& s) {
  // Nothing to write counts as success, and the stream is not touched.
  if (s.empty()) return true;
  stream.Write(s.data(), s.size());
  if (stream.Ok()) return true;
  MsgBox("Stream Error", mfErrorOK);
  // Clears the error once it is reported, or the next call would find the stream still failed.
  stream.Reset();
  return false;
}
