/*
 * Puts up the modal dialogs behind the file manager's commands, and a progress box for jobs that
 * run outside any dialog. A dialog function builds its controls from the caller's values, selects
 * the control to start in and hands the dialog over to be run, not touching it afterwards. Answers
 * travel back through the lambda given to RunDialogOK, which reads the controls and is the one
 * place where the caller's variables are written. The report has no answer to give and is run
 * without a lambda.
 */
#include "filemgr/ui/fmdialogs.h"

#include <algorithm>

#include "filemgr/filecollection.h"
#include "platform/bios/clock.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/screen/screen.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/helpcontexts.h"
#include "services/ui/dialogs.h"

using namespace tv;

namespace {

// A line of input under its label, the label as wide as the line or its text.
TInputLine* AddLine(TDialog& d, int y, const std::string& label, int maxLen,
                    const std::string& text) {
  // At most 40 characters of the line are in view, longer text scrolls. With maxLen 60 the width
  // is 42 and the line ends at column 45. With maxLen 12 it is 14, while a label of 14 characters,
  // tildes not counted, needs 15, so the label reaches one column further than the line.
  int width = std::min(maxLen, 40) + 2;
  return AddInputUnderLabel(d, y, 3 + width, 3 + std::max(width, CStrLen(label) + 1), label, text,
                            maxLen);
}

// The list of members: a check mark in front of the selected ones.
class MemberList : public TListViewer {
 public:
  // The members are held by reference and the range is set once here, so the vector must outlive
  // the list and keep its size while the list is up.
  MemberList(const TRect& r, TScrollBar* bar, std::vector<ZipMember>& members)
      : TListViewer(r, 1, nullptr, bar), Members(members) {
    SetRange(static_cast<int>(members.size()));
  }
  std::string GetText(int item, int maxLen) override {
    const ZipMember& m = Members[static_cast<std::size_t>(item)];
    std::string line = std::string(m.Selected ? "\xFB " : "  ") + m.Name;
    // Sizes start at column 26, counted with the two characters of the mark: a name of 12 gets 12
    // blanks after it. A longer name pushes its size to the right but keeps one blank between
    // them.
    line += std::string(line.size() < 26 ? 26 - line.size() : 1, ' ') +
            std::to_string(m.UncompressedSize);
    return line.substr(0, static_cast<std::size_t>(maxLen));
  }
  // Toggles the mark in the shared vector and doesn't call the base method, so picking a member
  // leaves the dialog open for the next one.
  void SelectItem(int item) override {
    ZipMember& m = Members[static_cast<std::size_t>(item)];
    m.Selected = !m.Selected;
    DrawView();
  }
  void HandleEvent(TEvent& event) override {
    if (event.what == evKeyDown &&
        (event.keyDown.keyCode == kbIns || event.keyDown.CharCode() == '+')) {
      // Plus sets every mark whatever it was; Ins turns each one over. From marked, unmarked,
      // unmarked, plus gives three marks and Ins gives unmarked, marked, marked. The event is
      // cleared so that the base list doesn't act on the same key.
      for (ZipMember& m : Members) m.Selected = event.keyDown.CharCode() == '+' || !m.Selected;
      DrawView();
      ClearEvent(event);
      return;
    }
    TListViewer::HandleEvent(event);
  }
  std::vector<ZipMember>& Members;
};

// A list to pick from: Enter or a double click on an entry ends it with OK.
class TPickDialog : public TDialog {
 public:
  using TDialog::TDialog;
  void HandleEvent(TEvent& event) override {
    TDialog::HandleEvent(event);
    // The list box announces a picked entry by broadcast. Ending with cmOK makes that the same as
    // pressing the OK button, so the result is read in one place.
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
      EndModal(cmOK);
      ClearEvent(event);
    }
  }
};

}  // namespace

TProgressBox::TProgressBox(const std::string& title) {
  // Without a desktop both pointers stay null: GoOn then draws nothing but still watches for Esc,
  // and the destructor has nothing to remove.
  if (!DeskTop) return;
  box_ = new TWindow(TRect(0, 0, 44, 7), title, wnNoNumber);
  // No flags means no moving, resizing, closing or zooming, so the user can't close the window
  // while box_ still points to it.
  box_->Flags = 0;
  box_->Palette = wpGrayWindow;
  box_->Options |= ofCentered;
  text_ = new TStaticText(TRect(2, 2, 42, 3), "");
  box_->Insert(text_);
  box_->Insert(new TStaticText(TRect(2, 4, 42, 5),
                               "\x03"
                               "Esc stops"));
  DeskTop->Insert(box_);
  Screen().Update();
}

TProgressBox::~TProgressBox() {
  // The text was inserted into the window and is destroyed with it, so text_ needs no freeing of
  // its own.
  if (box_ && DeskTop) DeskTop->Destroy(box_);
}

bool TProgressBox::GoOn(const std::string& line) {
  // A stop is final: later calls answer false at once, without reading keys or drawing, so a job
  // may ask again while it unwinds.
  if (stopped_) return false;
  if (EscapeTyped(true)) stopped_ = true;
  uint32_t now = bios::TheClock().Ticks();
  // Draws on the first call, then when two clock ticks have passed, and at once on a stop. The
  // BIOS clock ticks about 18 times a second, so that is roughly every 110 ms. The subtraction is
  // unsigned: when the counter falls back to a low value at midnight the difference becomes huge
  // and the line is drawn, not held back.
  if (text_ && (shownAt_ == 0 || now - shownAt_ >= 2 || stopped_)) {
    // Zero in shownAt_ means nothing was shown yet, so a tick count of 0 is stored as 1.
    shownAt_ = now ? now : 1;
    text_->Text = line;
    text_->DrawView();
    Screen().Update();
  }
  return !stopped_;
}

bool InputBox(const std::string& title, const std::string& label, std::string& text, int maxLen,
              uint16_t helpCtx) {
  // The same measure as in AddLine, so that line and label both fit. A label of 24 characters over
  // a line of one gives 25, and a dialog 31 wide; shorter ones get the minimum of 30.
  int width = std::max(std::min(maxLen, 40) + 2, CStrLen(label) + 1);
  auto* d = new TDialog(TRect(0, 0, std::max(width + 6, 30), 9), title);
  d->HelpCtx = helpCtx;
  TInputLine* line = AddLine(*d, 2, label, maxLen, text);
  AddOkCancelButtons(*d, 6);
  line->Select();
  return RunDialogOK(d, [&] { text = line->Data; });
}

bool AttributesDialog(uint8_t shown, bool& readOnly) {
  auto* d = new TDialog(TRect(0, 0, 44, 12), "Attributes");
  auto* box = new TCheckBoxes(TRect(3, 3, 20, 4), {"~R~ead-only"});
  // The box starts from the attribute byte, not from readOnly, which is purely a result.
  box->Value = (shown & dos::faReadOnly) ? 1 : 0;
  AddUnderLabel(*d, box, 20, "~A~ttribute");
  std::string others = std::string("Hidden ") + ((shown & dos::faHidden) ? "yes" : "no") +
                       ", system " + ((shown & dos::faSysFile) ? "yes" : "no") + ", archive " +
                       ((shown & dos::faArchive) ? "yes" : "no");
  d->Insert(new TStaticText(TRect(3, 5, 42, 8), others + "\n(not kept by a host folder)"));
  AddOkCancelButtons(*d, 9);
  box->Select();
  return RunDialogOK(d, [&] { readOnly = (box->Value & 1) != 0; });
}

bool SortDialog(uint16_t& mode) {
  auto* d = new TDialog(TRect(0, 0, 32, 13), "Sort Files");
  d->HelpCtx = hcSortFiles;
  auto* radio = new TRadioButtons(TRect(3, 3, 29, 9), {"~N~ame", "~E~xtension", "~D~ate/Time",
                                                       "~I~nv Date", "~S~ize", "~R~ev Size"});
  // The number of the button is the sort mode itself, so the labels must stay in the order of the
  // modes. A mode out of range starts at the first button.
  radio->Value = mode < SortModeCount ? mode : 0;
  radio->Sel = radio->Value;
  AddUnderLabel(*d, radio, 29, "~O~rder");
  AddOkCancelButtons(*d, 10);
  radio->Select();
  return RunDialogOK(d, [&] { mode = radio->Value; });
}

bool SplitDialog(int& layout) {
  auto* d = new TDialog(TRect(0, 0, 36, 10), "Window Split");
  d->HelpCtx = hcWindowSplit;
  auto* radio = new TRadioButtons(TRect(3, 3, 33, 6),
                                  {"~U~pper/lower lists", "~S~ingle list", "~T~wo column list"});
  // The layout number is used as the button number without a range check: the caller must pass 0,
  // 1 or 2. Sel puts the cursor on the button that is set.
  radio->Value = static_cast<uint16_t>(layout);
  radio->Sel = layout;
  AddUnderLabel(*d, radio, 33, "~F~ile lists");
  AddOkCancelButtons(*d, 7);
  radio->Select();
  return RunDialogOK(d, [&] { layout = radio->Value; });
}

bool GatherDialog(std::string& pattern) {
  auto* d = new TDialog(TRect(0, 0, 46, 11), "Gather Files");
  d->HelpCtx = hcGather;
  TInputLine* line = AddLine(*d, 2, "~F~iles matching", 12, pattern);
  d->Insert(new TStaticText(TRect(3, 5, 44, 7),
                            "from the origin directory and every directory below it"));
  AddOkCancelButtons(*d, 8);
  line->Select();
  return RunDialogOK(d, [&] { pattern = line->Data; });
}

bool LocateDialog(std::string& text, bool& hex, bool& matchCase) {
  auto* d = new TDialog(TRect(0, 0, 50, 12), "Locate Text");
  d->HelpCtx = hcLocate;
  TInputLine* line = AddLine(*d, 2, "~T~ext", 60, text);
  auto* boxes =
      new TCheckBoxes(TRect(3, 5, 47, 7), {"~H~exadecimal bytes (4D 5A)", "~M~atch case"});
  // One bit for each box, in the order of the labels: hex is 1, case is 2, both together 3. The
  // lambda below takes them apart by the same bits.
  boxes->Value = static_cast<uint16_t>((hex ? 1 : 0) | (matchCase ? 2 : 0));
  d->Insert(boxes);
  AddOkCancelButtons(*d, 9);
  line->Select();
  return RunDialogOK(d, [&] {
    text = line->Data;
    hex = boxes->Value & 1;
    matchCase = boxes->Value & 2;
  });
}

bool ChooseMembers(const std::string& archive, std::vector<ZipMember>& members) {
  // The marks are changed in a copy, which the list refers to, and copied back by the lambda.
  // Toggling straight in members would leave changed marks behind after Cancel.
  std::vector<ZipMember> work = members;
  auto* d = new TDialog(TRect(0, 0, 46, 18), "Selected Decompress");
  d->HelpCtx = hcSelectedDecompress;
  auto* bar = new TScrollBar(TRect(41, 3, 42, 13));
  d->Insert(bar);
  auto* list = new MemberList(TRect(3, 3, 41, 13), bar, work);
  AddUnderLabel(*d, list, 41, "~M~embers of " + dos::NameOf(archive));
  d->Insert(new TStaticText(TRect(3, 13, 44, 14), "Space marks, + all, Ins turns all"));
  AddOkCancelButtons(*d, 15);
  list->Select();
  return RunDialogOK(d, [&] { members = work; });
}

bool ChooseDeleted(const std::string& dir, const std::vector<DeletedFile>& files,
                   const ListLook& look, int& chosen) {
  std::vector<std::string> lines;
  bool inUse = false;
  for (const DeletedFile& f : files) {
    // A single file that can't be recovered is enough to change the hint under the list.
    inUse = inUse || !f.Recoverable;
    // The deleted file is dressed up as an ordinary entry so that EntryLine formats it with the
    // same look as the file lists.
    TFileEntry e;
    e.Attr = f.Attr;
    e.Time = f.Time;
    e.Size = f.Size;
    e.Name.Set(f.Name);
    lines.push_back(EntryLine(e, false, look) + (f.Recoverable ? "" : " in use"));
  }
  auto* d = new TPickDialog(TRect(0, 0, 58, 18), "Undelete");
  d->HelpCtx = hcUndelete;
  auto* bar = new TScrollBar(TRect(53, 3, 54, 13));
  d->Insert(bar);
  auto* list = new TListBox(TRect(3, 3, 53, 13), 1, bar);
  list->NewList(std::move(lines));
  AddUnderLabel(*d, list, 53, "~D~eleted in " + dir);
  d->Insert(
      new TStaticText(TRect(3, 13, 55, 14), inUse ? "\"in use\": its clusters hold other data now"
                                                  : "Its first letter is asked next"));
  AddOkCancelButtons(*d, 15);
  list->Select();
  // There is one line for each file in the same order, so the focused line is the index into
  // files. It isn't checked against an empty list here; TFileManager::Undelete does that.
  return RunDialogOK(d, [&] { chosen = list->Focused; });
}

void ReportBox(const std::string& title, uint16_t helpCtx, const std::string& summary,
               const std::vector<std::string>& lines) {
  // As wide as an 80-column screen allows: the lines name paths.
  constexpr int width = 78;
  const int listRows = lines.empty() ? 0 : std::min(static_cast<int>(lines.size()), 10);
  // The height follows the list, which has ten rows at most and scrolls beyond that. Three lines
  // give a height of 13, with the list in rows 5 to 7 and the button at row 10; no lines give 9
  // and the button at row 6.
  auto* d = new TDialog(TRect(0, 0, width, 9 + listRows + (listRows ? 1 : 0)), title);
  d->HelpCtx = helpCtx;
  d->Insert(new TStaticText(TRect(3, 2, width - 3, 4), summary));
  TListBox* list = nullptr;
  if (listRows) {
    auto* bar = new TScrollBar(TRect(width - 3, 5, width - 2, 5 + listRows));
    d->Insert(bar);
    list = new TListBox(TRect(2, 5, width - 3, 5 + listRows), 1, bar);
    list->NewList(lines);
    d->Insert(list);
  }
  const int y = d->Size.y - 3, mid = d->Size.x / 2;
  d->Insert(new TButton(TRect(mid - 5, y, mid + 5, y + 2), "O~K~", cmOK, bfDefault));
  if (list) list->Select();
  RunDialog(d);
}
