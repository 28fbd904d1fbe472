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

// An input line of maxLen characters holding text, from column 3 to right on
// row y + 1, under its label (whose hot key selects it), from column 2 to
// labelRight on row y; the line.
tv::TInputLine* AddInputUnderLabel(tv::TDialog& d, int y, int right, int labelRight,
                                   const std::string& label, const std::string& text, int maxLen);

// The line inserted with its label on its row, from column x up to the line;
// the line.
tv::TInputLine* AddBesideLabel(tv::TDialog& d, tv::TInputLine* line, int x,
                               const std::string& label);

// An input line width wide of maxLen characters holding text, labelWidth
// columns right of its label's column x on row y; the line.
tv::TInputLine* AddInputBesideLabel(tv::TDialog& d, int x, int y, int labelWidth, int width,
                                    const std::string& label, const std::string& text,
                                    int maxLen);

// Lines of text in a dialog of that width (at most the desktop's) and the
// desktop's height, scrolled by the cursor keys; Esc ends it.
void ShowLinesDialog(const std::string& title, std::vector<std::string> lines, int width);

// One line of input; returns the command that ended the dialog (10 for OK).
uint16_t InputTextDialog(const std::string& title, const std::string& label, std::string& text,
                         int maxLen, uint16_t helpCtx);
