// The dialogs of the editors: the editor-dialog function the application
// plugs into the engine, and a file-name question for Save As, Ctrl+K R/W
// and printing to a file.
#pragma once

#include <cstdint>
#include <string>

// The editor-dialog function (codes edOutOfMemory .. edReplacePrompt).
uint16_t StdEditorDialog(int code, void* info);

// Asks for a DOS path; returns true with the full path when ended with OK.
bool AskFileName(const std::string& title, const std::string& label, std::string& path,
                 uint16_t helpCtx);

// A one-line text question (the hex editor's find text); true on OK.
bool AskText(const std::string& title, const std::string& label, std::string& text, int maxLen,
             uint16_t helpCtx);
