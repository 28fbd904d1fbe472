// What the program wires up of the editors: the routines of commands 58000
// and 62000, the file viewer, the editor-dialog function, and the editors'
// part of logging off.
#pragma once

#include <cstdint>
#include <string>

#include "editor/ui/editwindow.h"
#include "editor/ui/hexeditor.h"
#include "editor/ui/viewer.h"

// The editor-dialog function and the stream types (once, at start-up).
void InstallEditors();
// The session-end check's part: before a log-off, every modified text and
// hex editor asks to save; false when the user cancelled.
bool EditorsAgreeToEnd(uint16_t command);
// At log-off: the editor windows go (after EditorsAgreeToEnd).
void CloseEditorWindows();
