#include "editor/ui/editors.h"

#include "editor/editor.h"
#include "editor/ui/editordialogs.h"
#include "platform/views/dialog.h"
#include "services/config.h"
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
  const bool logOff =
      (command == 65020 || command == 65010) && !(ConfigRecord.Rights(1) & rightExitToDos);
  if (!logOff) return true;
  for (tv::TWindow* w : WindowCensus())
    if (IsEditorWindow(w) && !w->Valid(tv::cmQuit)) return false;
  return true;
}

void CloseEditorWindows() {
  for (tv::TWindow* w : WindowCensus())
    if (IsEditorWindow(w)) w->Close();
}
