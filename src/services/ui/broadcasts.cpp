/*
 * Sends questions and notices to the desktop's windows as broadcasts and gives the answers a
 * window owes them. A question ends at the first window that clears the event, which becomes the
 * result; the census and the close request are left uncleared so that they reach every window.
 * TSystemWindow ties the answers to its event handling and switches the arrange commands as it
 * gains or loses activation.
 */
#include "services/ui/broadcasts.h"

#include "platform/views/program.h"

tv::TView* AskDesktop(uint16_t command, void* info) {
  if (!tv::DeskTop) return nullptr;
  return tv::Message(tv::DeskTop, tv::evBroadcast, command, info);
}

tv::TWindow* PresentWindow(uint16_t presence) {
  return dynamic_cast<tv::TWindow*>(AskDesktop(presence));
}

bool SelectPresentWindow(uint16_t presence) {
  tv::TWindow* w = PresentWindow(presence);
  if (!w) return false;
  w->Select();
  return true;
}

TWindowCollection WindowCensus() {
  TWindowCollection windows;
  AskDesktop(cmCensus, &windows);
  return windows;
}

tv::TWindow* WindowWithFileOpen(const std::string& fullPath) {
  // The info pointer is not const, so a local copy travels; it lives until the broadcast has
  // returned.
  std::string path = fullPath;
  return dynamic_cast<tv::TWindow*>(AskDesktop(cmFileInUseQuery, &path));
}

void NotifyFileWritten(const std::string& fullPath) {
  std::string path = fullPath;
  AskDesktop(cmFileWritten, &path);
}

void CloseRequestAll() { AskDesktop(cmCloseRequest); }

void SetArrangeCommands(bool windowActive, bool tileable) {
  if (windowActive) {
    tv::TProgram::EnableCommands({253, 254});
    if (tileable)
      tv::TProgram::EnableCommands({251, 252});
    else
      tv::TProgram::DisableCommands({251, 252});
  } else {
    tv::TProgram::DisableCommands({251, 252, 253, 254});
  }
}

bool broadcasts_detail::AnswerCommon(tv::TWindow& window, tv::TEvent& event, uint16_t presence) {
  if (event.what != tv::evBroadcast) return false;
  uint16_t command = event.message.command;
  // Presence 0 means the window answers no presence question, so it never matches, even for a
  // command of 0.
  if (presence != 0 && command == presence) {
    window.ClearEvent(event);
    return true;
  }
  if (command == cmCensus) {
    if (auto* windows = static_cast<TWindowCollection*>(event.message.infoPtr))
      windows->push_back(&window);
    return true;  // every window must see it: not cleared
  }
  if (command == cmCloseRequest) {
    window.Close();  // asks Valid(cmClose) itself; the freeing waits for the event's end
    return true;
  }
  return false;
}

bool AnswerDesktopBroadcast(tv::TWindow& window, tv::TEvent& event, uint16_t presence) {
  // With a predicate that is always false the in-use question counts as handled but is not
  // cleared, so the search goes on to the next window.
  return AnswerDesktopBroadcast(window, event, presence, [](const std::string&) { return false; });
}

TSystemWindow::TSystemWindow(const tv::TRect& bounds, std::string title, int number,
                             uint16_t presence)
    : tv::TWindow(bounds, std::move(title), number), Presence(presence) {}

void TSystemWindow::HandleEvent(tv::TEvent& event) {
  // The platform goes first; an event it has cleared is no longer a broadcast and gets no answer
  // here.
  tv::TWindow::HandleEvent(event);
  AnswerDesktopBroadcast(*this, event, Presence,
                         [this](const std::string& path) { return HasFileOpen(path); });
}

void TSystemWindow::SetState(uint16_t state, bool enable) {
  tv::TWindow::SetState(state, enable);
  // Tileable is read only at this moment, so a later change takes effect at the next activation.
  if (state & tv::sfActive) SetArrangeCommands(enable, Tileable);
}

bool TSystemWindow::HasFileOpen(const std::string&) { return false; }
