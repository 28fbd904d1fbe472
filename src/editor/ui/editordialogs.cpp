/*
 * Builds the dialogs of the editors and hands the answers back to the caller. StdEditorDialog fits
 * the engine's EditorDialog hook: it picks a dialog by code, casts info to the type that code
 * calls for and returns the command that ended it. Find and Replace change the caller's record
 * unless they are cancelled. AskFileName builds on AskText and turns the typed text into a full
 * path.
 */
#include "editor/ui/editordialogs.h"

#include "editor/editor.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/helpcontexts.h"
#include "services/ui/dialogs.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// A line of input across the dialog, under its label.
TInputLine* AddInput(TDialog& d, int y, const std::string& label, const std::string& text,
                     int maxLen) {
  return AddInputUnderLabel(d, y, d.Size.x - 3, d.Size.x - 3, label, text, maxLen);
}

uint16_t FindDialog(TFindDialogRec& rec) {
  auto* d = new TDialog(TRect(0, 0, 40, 11), "Find");
  d->HelpCtx = hcEditorFind;
  TInputLine* text = AddInput(*d, 2, "~T~ext to find", rec.Find, static_cast<int>(MaxFindText));
  auto* opts = new TCheckBoxes(TRect(3, 5, 37, 7), {"~C~ase sensitive", "~W~hole words only"});
  // The boxes' value is used directly as option bits, so the order of the labels must match the
  // order of the flags.
  opts->Value = rec.Options & (efCaseSensitive | efWholeWordsOnly);
  d->Insert(opts);
  AddOkCancelButtons(*d, d->Size.y - 3);
  text->Select();
  // The callback reads the controls, so it relies on the dialog still existing when it is called.
  return RunDialog(d, [&](uint16_t result) {
    if (result == cmCancel) return;
    rec.Find = text->Data;
    // Flags without a box here, such as efPromptOnReplace, keep their value.
    rec.Options =
        static_cast<uint16_t>((rec.Options & ~(efCaseSensitive | efWholeWordsOnly)) | opts->Value);
  });
}

uint16_t ReplaceDialog(TReplaceDialogRec& rec) {
  auto* d = new TDialog(TRect(0, 0, 40, 16), "Replace");
  d->HelpCtx = hcEditorReplace;
  TInputLine* find = AddInput(*d, 2, "~T~ext to find", rec.Find, static_cast<int>(MaxFindText));
  TInputLine* with = AddInput(*d, 4, "~N~ew text", rec.Replace, static_cast<int>(MaxFindText));
  auto* opts = new TCheckBoxes(TRect(3, 7, 37, 11), {"~C~ase sensitive", "~W~hole words only",
                                                     "~P~rompt on replace", "~R~eplace all"});
  // The flags that have a box. The others, such as efBackupFiles, pass through the dialog
  // unchanged.
  constexpr uint16_t shown = efCaseSensitive | efWholeWordsOnly | efPromptOnReplace | efReplaceAll;
  opts->Value = rec.Options & shown;
  d->Insert(opts);
  AddOkCancelButtons(*d, d->Size.y - 3);
  find->Select();
  return RunDialog(d, [&](uint16_t result) {
    if (result == cmCancel) return;
    rec.Find = find->Data;
    rec.Replace = with->Data;
    rec.Options = static_cast<uint16_t>((rec.Options & ~shown) | opts->Value);
  });
}

// Placed away from the occurrence, so that the user sees what is replaced:
// centred across only, it is run here rather than by RunDialog.
uint16_t ReplacePrompt(const TPoint& cursor) {
  const int height = 7, width = 40;
  int deskHeight = DeskTop ? DeskTop->Size.y : 23;
  TPoint local = DeskTop ? DeskTop->MakeLocal(cursor) : cursor;
  // An occurrence in the upper half puts the box at the bottom, otherwise it goes to row 1. On a
  // desktop of 23 rows, a cursor at row 5 gives 23 - 7 - 1 = 15, and one at row 11 gives 1.
  int y = local.y < deskHeight / 2 ? deskHeight - height - 1 : 1;
  auto* d = new TDialog(TRect(0, y, width, y + height), "Replace");
  d->Options |= ofCenterX;
  d->Insert(new TStaticText(TRect(3, 2, width - 3, 3), "Replace this occurrence?"));
  d->Insert(new TButton(TRect(3, 4, 13, 6), "~Y~es", cmYes, bfDefault));
  d->Insert(new TButton(TRect(15, 4, 25, 6), "~N~o", cmNo, bfNormal));
  d->Insert(new TButton(TRect(27, 4, 37, 6), "Cancel", cmCancel, bfNormal));
  d->SelectNext(false);  // Yes
  // With no desktop to run on, the answer is cmCancel, which ends a replace run.
  uint16_t result = DeskTop ? DeskTop->ExecView(d) : uint16_t{cmCancel};
  delete d;
  return result;
}

}  // namespace

// The caller must pass info of the type its code is cast to below. The two plain messages ignore
// it, so null will do for them.
uint16_t StdEditorDialog(int code, void* info) {
  switch (code) {
    case edOutOfMemory: return MsgBox("Not enough memory for this operation", mfErrorOK);
    case edFind: return FindDialog(*static_cast<TFindDialogRec*>(info));
    case edSearchFailed: return MsgBox("Search string not found", mfInformation | mfOKButton);
    case edReplace: return ReplaceDialog(*static_cast<TReplaceDialogRec*>(info));
    case edReplacePrompt: return ReplacePrompt(*static_cast<TPoint*>(info));
    default: return cmCancel;
  }
}

bool AskText(const std::string& title, const std::string& label, std::string& text, int maxLen,
             uint16_t helpCtx) {
  auto* d = new TDialog(TRect(0, 0, 50, 8), title);
  d->HelpCtx = helpCtx;
  TInputLine* input = AddInput(*d, 2, label, text, maxLen);
  AddOkCancelButtons(*d, d->Size.y - 3);
  input->Select();
  // The caller's text is written in the OK callback, so it keeps its old value when the dialog is
  // cancelled.
  return RunDialogOK(d, [&] { text = input->Data; });
}

bool AskFileName(const std::string& title, const std::string& label, std::string& path,
                 uint16_t helpCtx) {
  // Edits a copy, so path is untouched on a cancel or an empty answer.
  std::string typed = path;
  if (!AskText(title, label, typed, 79, helpCtx)) return false;
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  while (!typed.empty() && typed.front() == ' ') typed.erase(typed.begin());
  // An answer of nothing but spaces counts as a cancel.
  if (typed.empty()) return false;
  path = dos::FExpandKeepCase(typed);
  return true;
}
