#include "editor/ui/editors.h"

#include "editor/editor.h"
#include "editor/ui/editordialogs.h"
#include "platform/views/dialog.h"
#include "services/permission.h"
#include "services/ui/broadcasts.h"

namespace {
bool IsEditorWindow(tv::TWindow* w) {
  return dynamic_cast<TEditWindow*>(w) != nullptr || dynamic_cast<THexWindow*>(w) != nullptr;
}
}  // namespace

void InstallEditors() {
  EditorDialog = StdEditorDialog;
  RegisterEditorStreams();
}

bool EditorsAgreeToEnd(uint16_t command) {
  // Only a log-off leaves the program running with the next user; leaving
  // the program asks every window through Valid(cmQuit) itself.
  if (!CommandLogsOff(command)) return true;
  for (tv::TWindow* w : WindowCensus())
    if (IsEditorWindow(w) && !w->Valid(tv::cmQuit)) return false;
  return true;
}

void CloseEditorWindows() {
  for (tv::TWindow* w : WindowCensus())
    if (IsEditorWindow(w)) w->Close();
}
