// How windows find each other: broadcasts to the desktop, answered by the
// window that clears the event (the numbers and what travels in the info
// pointer are in services/commands.h): helpers for the senders and for the
// windows that answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/views/window.h"
#include "services/commands.h"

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
