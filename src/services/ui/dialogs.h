// The small dialogs every window uses: running one centred on the desktop,
// its OK and Cancel buttons, labelled input lines, one line of input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/views/dialog.h"

namespace tv {
class TInputLine;
}

// Runs the dialog centred and modal on the desktop and frees it; take reads
// its controls (given the command that ended it) before it goes. cmCancel
// when it cannot run.
uint16_t RunDialog(tv::TDialog* d, const std::function<void(uint16_t)>& take = {});

// RunDialog, where take reads the controls only when OK ended it; true then.
bool RunDialogOK(tv::TDialog* d, const std::function<void()>& take);

// "O~K~" (the default) and "Cancel", side by side about the middle, at row y.
void AddOkCancelButtons(tv::TDialog& d, int y);

// Inserts the control and its label at labelBounds (the label's hot key and
// a click select the control).
void InsertLabelled(tv::TDialog& d, tv::TView* control, const tv::TRect& labelBounds,
                    const std::string& label);

// The control under its label, which runs from the column left of it to
// labelRight on the row above; the control.
template <class Control>
Control* AddUnderLabel(tv::TDialog& d, Control* control, int labelRight, const std::string& label) {
  const tv::TPoint at = control->Origin;
  InsertLabelled(d, control, tv::TRect(at.x - 1, at.y - 1, labelRight, at.y), label);
  return control;
}

// The control beside its label, which runs from column x up to it on its
// row; the control.
template <class Control>
Control* AddBesideLabel(tv::TDialog& d, Control* control, int x, const std::string& label) {
  const tv::TPoint at = control->Origin;
  InsertLabelled(d, control, tv::TRect(x, at.y, at.x, at.y + 1), label);
  return control;
}

// An input line of maxLen characters holding text, from column 3 to right on
// row y + 1, under its label from column 2 to labelRight; the line.
tv::TInputLine* AddInputUnderLabel(tv::TDialog& d, int y, int right, int labelRight,
                                   const std::string& label, const std::string& text, int maxLen);

// An input line width wide of maxLen characters holding text, labelWidth
// columns right of its label's column x on row y; the line.
tv::TInputLine* AddInputBesideLabel(tv::TDialog& d, int x, int y, int labelWidth, int width,
                                    const std::string& label, const std::string& text, int maxLen);

// Lines of text in a dialog of that width (at most the desktop's) and the
// desktop's height, scrolled by the cursor keys; Esc ends it.
void ShowLinesDialog(const std::string& title, std::vector<std::string> lines, int width);

// One line of input; returns the command that ended the dialog (10 for OK).
uint16_t InputTextDialog(const std::string& title, const std::string& label, std::string& text,
                         int maxLen, uint16_t helpCtx);
