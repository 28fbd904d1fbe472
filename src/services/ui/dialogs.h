// The small dialogs every window uses: running one centred on the desktop,
// its OK and Cancel buttons, one line of input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/views/dialog.h"

// Runs the dialog centred and modal on the desktop and frees it; take reads
// its controls (given the command that ended it) before it goes. cmCancel
// when it cannot run.
uint16_t RunDialog(tv::TDialog* d, const std::function<void(uint16_t)>& take = {});

// "O~K~" (the default) and "Cancel", side by side about the middle, at row y.
void AddOkCancelButtons(tv::TDialog& d, int y);

// Lines of text in a dialog of that width (at most the desktop's) and the
// desktop's height, scrolled by the cursor keys; Esc ends it.
void ShowLinesDialog(const std::string& title, std::vector<std::string> lines, int width);

// One line of input; returns the command that ended the dialog (10 for OK).
uint16_t InputTextDialog(const std::string& title, const std::string& label, std::string& text,
                         int maxLen, uint16_t helpCtx);
