// How windows find each other: broadcasts to the desktop, answered by the
// window that clears the event. The numbers, what travels in the info
// pointer, and helpers for the senders and for the windows that answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/views/window.h"

// Presence: a window kind that exists at most once answers its own number.
constexpr uint16_t cmCalculatorPresent = 52001;
constexpr uint16_t cmCalendarPresent = 53001;
constexpr uint16_t cmDosWindowPresent = 55001;
constexpr uint16_t cmFileManagerPresent = 59001;
constexpr uint16_t cmUserMenuPresent = 61001;

// Queries and notices for every window (info pointer in brackets).
constexpr uint16_t cmCloseRequest = 4;        // close if Valid allows it
constexpr uint16_t cmCensus = 65039;          // [TWindowCollection*] insert yourself
constexpr uint16_t cmFileInUseQuery = 65002;  // [std::string* full path] answer if open here
constexpr uint16_t cmFileWritten = 65008;     // [std::string* full path] refresh that entry
constexpr uint16_t cmMenuBarRebuilt = 65029;  // the active window installs its Edit menu again
constexpr uint16_t cmUserMenuReplace = 65018; // a user menu window clears it to refuse
constexpr uint16_t cmUserMenuRedraw = 61015;
constexpr uint16_t cmUserMenuHint = 61017;    // [std::string*] the focused entry's hint
constexpr uint16_t cmOriginDir = 59013;       // [std::string*] the file manager's origin
constexpr uint16_t cmBuildTreeNotice = 59021; // rebuild the directory tree
constexpr uint16_t cmCalcExport = 52031;
// To the menu bar.
constexpr uint16_t cmClockUpdate = 54001;
constexpr uint16_t cmClockReset = 54002;

using TWindowCollection = std::vector<tv::TWindow*>;

// Sends the broadcast to the desktop's windows, front to back; the window
// that answered, or nullptr (also when there is no desktop).
tv::TView* AskDesktop(uint16_t command, void* info = nullptr);
tv::TWindow* PresentWindow(uint16_t presence);
// Selects the window of that kind when one exists; true when it did.
bool SelectPresentWindow(uint16_t presence);
// The census: every open window that takes part, front to back.
TWindowCollection WindowCensus();
// The window that has this very file open, or nullptr.
tv::TWindow* WindowWithFileOpen(const std::string& fullPath);
void NotifyFileWritten(const std::string& fullPath);
// Asks every window to close (each decides through its Valid).
void CloseRequestAll();

// Window arrangement 251-254: enabled while a window is active; a window
// that cannot be tiled leaves Cascade and Tile disabled.
void SetArrangeCommands(bool windowActive, bool tileable = true);

// The answers every window gives, for a window's HandleEvent to call after
// the platform's: presence (when `presence` is non-zero), the census, the
// close request and, through hasFileOpen, the in-use question. True when the
// event was one of these.
template <typename HasFileOpen>
bool AnswerDesktopBroadcast(tv::TWindow& window, tv::TEvent& event, uint16_t presence,
                            HasFileOpen&& hasFileOpen);
bool AnswerDesktopBroadcast(tv::TWindow& window, tv::TEvent& event, uint16_t presence);

// A desktop window that gives those answers and switches 251-254 with its
// activation. Kinds override HasFileOpen and set Presence and Tileable.
class TSystemWindow : public tv::TWindow {
 public:
  TSystemWindow(const tv::TRect& bounds, std::string title, int number, uint16_t presence);
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  virtual bool HasFileOpen(const std::string& fullPath);
  uint16_t Presence;
  bool Tileable = true;
};

// ---------------------------------------------------------------------------

namespace broadcasts_detail {
bool AnswerCommon(tv::TWindow& window, tv::TEvent& event, uint16_t presence);
}

template <typename HasFileOpen>
bool AnswerDesktopBroadcast(tv::TWindow& window, tv::TEvent& event, uint16_t presence,
                            HasFileOpen&& hasFileOpen) {
  if (event.what == tv::evBroadcast && event.message.command == cmFileInUseQuery) {
    auto* path = static_cast<const std::string*>(event.message.infoPtr);
    if (path && hasFileOpen(*path)) window.ClearEvent(event);
    return true;
  }
  return broadcasts_detail::AnswerCommon(window, event, presence);
}
