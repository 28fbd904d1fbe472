// The log-in dialog and Password Change.
#include <chrono>

#include "platform/bios/keys.h"
#include "platform/screen/screen.h"
#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/helpcontexts.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/dialogs.h"
#include "services/ui/entrydialog.h"
#include "services/ui/msgbox.h"
#include "services/ui/passwordline.h"
#include "session/ui/sessiondialogs.h"
#include "session/ui/sessionroutines.h"

using namespace tv;

namespace {

// Refusals in a row since PasswordAccepted last ran. The log-in and Password Change share the
// count, so a wrong old password lengthens the wait after the next refused log-in too.
int Refusals = 0;

// The wait: a note on the desktop while the time runs; what is typed or
// clicked meanwhile is dropped.
void WaitOnDesktop(int seconds) {
  TWindow* note = nullptr;
  if (DeskTop) {
    const int w = 34, h = 5;
    const int x = std::max(0, (DeskTop->Size.x - w) / 2),
              y = std::max(0, (DeskTop->Size.y - h) / 2);
    note = new TWindow(TRect(x, y, x + w, y + h), "Wait", wnNoNumber);
    note->Flags = 0;
    note->Insert(new TStaticText(TRect(2, 2, w - 2, 3), "\x03Please wait..."));
    DeskTop->Insert(note);
    // Drawn by hand, as the loop below blocks and does not return to the program's event loop.
    Screen().Update();
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  TEvent dropped;
  // Events go into a variable that nothing dispatches, so no view sees them; the steady clock
  // alone ends the loop, whatever is typed.
  while (std::chrono::steady_clock::now() < until)
    if (!Screen().Backend() || !Screen().Backend()->PollEvent(dropped, 100)) continue;
  bios::KeyRingFlush();
  if (note) {
    DeskTop->Remove(note);
    delete note;
  }
}

LoginPause Pause = WaitOnDesktop;

TInputLine* AddLine(TDialog& d, const char* label, TInputLine* line, uint16_t helpCtx) {
  line->HelpCtx = helpCtx;
  return AddBesideLabel(d, line, 2, label);
}

// Two columns wider than the text, for the margins of an input line: an 8-character ID takes the
// ten columns 15 to 24.
TInputLine* PlainLine(int y, int width, int maxLen) {
  return new TInputLine(TRect(15, y, 17 + width, y + 1), maxLen);
}
TInputLine* MaskedLine(int y) { return NewPasswordLine(TRect(15, y, 27, y + 1)); }

// The log-in: only an accepted user ends it. Esc, Cancel and the close icon
// do nothing (the dialog has no close icon), and being modal it leaves the
// menu bar and its hot keys out of reach.
class LoginDialog : public EntryDialog {
 public:
  explicit LoginDialog(Session& session)
      : EntryDialog(TRect(0, 0, 42, 11), "Log In"), session_(session) {
    Flags = 0;
    Options |= ofCentered;
    user_ = AddLine(*this, "~U~ser ID", PlainLine(2, 8, 8), hcLoginUser);
    password_ = AddLine(*this, "~P~assword", MaskedLine(4), hcLoginPassword);
    project_ = AddLine(*this, "P~r~oject ID", PlainLine(6, 10, 10), hcLoginProject);
    Insert(new TButton(TRect(16, 8, 26, 10), "O~K~", cmOK, bfDefault));
    user_->Select();
  }

  void HandleEvent(TEvent& event) override {
    if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
        (event.what == evCommand &&
         (event.message.command == cmCancel || event.message.command == cmClose))) {}
    EntryDialog::HandleEvent(event);
  }

  // Valid(cmOK) carries out the log-in itself, so OK closes the dialog only when TryLogIn accepts.
  // cmValid merely asks whether the dialog was built properly and must not start a log-in.
  bool Valid(uint16_t command) override {
    if (command == cmValid) return true;
    return command != cmOK || TryLogIn();
  }

 private:
  bool TryLogIn() {
    std::string storedId, error;
    RightsWords rights{};
    switch (CheckLogin(StartDir, user_->Data, password_->Data, storedId, rights, error)) {
      case UserCheck::Accepted:
        PasswordAccepted();
        // Starts from an empty session so that nothing of an earlier one, such as a pending
        // Timelog run, carries over. The ID is taken as the record stores it, not as it was typed.
        session_ = Session{};
        session_.LoggedIn = true;
        session_.UserId = storedId;
        session_.ProjectId = StripTrailing(StripLeading(project_->Data));
        session_.Rights = rights;
        return true;
      case UserCheck::Refused:
        MsgBox("Invalid user ID or password", mfErrorOK);
        PasswordRefused();
        break;
      // An unusable database says nothing about the password, so it is not counted and brings no
      // wait.
      case UserCheck::Unusable: TellUsersUnusable(error); break;
    }
    password_->SetText("");
    password_->DrawView();
    (user_->Data.empty() ? user_ : password_)->Select();
    return false;
  }

  Session& session_;
  TInputLine *user_, *password_, *project_;
};

class PasswordDialog : public EntryDialog {
 public:
  explicit PasswordDialog(const Session& session)
      : EntryDialog(TRect(0, 0, 44, 12), "Password Change"), session_(session) {
    Options |= ofCentered;
    HelpCtx = hcPasswordChange;
    old_ = AddLine(*this, "~O~ld", MaskedLine(2), hcPasswordChange);
    new_ = AddLine(*this, "~N~ew", MaskedLine(4), hcPasswordChange);
    again_ = AddLine(*this, "~A~gain", MaskedLine(6), hcPasswordChange);
    Insert(new TButton(TRect(9, 9, 19, 11), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(23, 9, 33, 11), "Cancel", cmCancel, bfNormal));
    old_->Select();
  }

  // OK changes the password from within Valid, and a false result keeps the dialog open. The
  // repetition and PasswordFits are checked before ChangePassword, so a slip in the new password
  // costs neither a refusal nor a wait.
  bool Valid(uint16_t command) override {
    if (command != cmOK) return EntryDialog::Valid(command);
    if (new_->Data != again_->Data) {
      MsgBox("The new password and its repetition differ", mfErrorOK);
      return Retry(new_);
    }
    if (!PasswordFits(new_->Data, PasswordRoom)) return Retry(new_);
    std::string error;
    switch (ChangePassword(StartDir, session_.UserId, old_->Data, new_->Data, error)) {
      case UserCheck::Accepted:
        PasswordAccepted();
        MsgBox("Password changed", mfInformation | mfOKButton);
        return true;
      case UserCheck::Refused:
        MsgBox("Invalid password", mfErrorOK);
        PasswordRefused();
        return Retry(old_);
      case UserCheck::Unusable: TellUsersUnusable(error); return Retry(old_);
    }
    return false;
  }

 private:
  // Every line emptied, the focus on the one to type again.
  bool Retry(TInputLine* focus) {
    for (TInputLine* l : {old_, new_, again_}) {
      // A slip in the new password keeps the old one: Retry(new_) empties new_ and again_ only,
      // while Retry(old_) empties all three.
      if (l == old_ && focus != old_) continue;
      l->SetText("");
      l->DrawView();
    }
    focus->Select();
    return false;
  }

  const Session& session_;
  TInputLine *old_, *new_, *again_;
};

}  // namespace

void SetLoginPause(LoginPause pause) {
  // An empty function brings back the desktop wait, so Pause always holds something that can be
  // called.
  Pause = pause ? std::move(pause) : LoginPause(WaitOnDesktop);
}

int LoginDelaySeconds(int refusals) {
  // Doubles from one second: 1, 2, 4, 8 and 16 for refusals 1 to 5. The sixth would give 32, so
  // from there on it is held at 30, which also keeps the shift small for large counts.
  return refusals <= 0 ? 0 : refusals >= 6 ? 30 : 1 << (refusals - 1);
}

void PasswordRefused() {
  ++Refusals;
  Pause(LoginDelaySeconds(Refusals));
}

void PasswordAccepted() { Refusals = 0; }

// The error goes in as an argument, so a percent sign in it is not read as a format.
void TellUsersUnusable(const std::string& error) { MsgBox("%s", {error}, mfErrorOK); }

void RunLogIn(Session& session) {
  // Only an accepted user ends it, whatever ends a modal run.
  session.LoggedIn = false;
  // A modal run that ends without an accepted user leaves LoggedIn false, so a new dialog with
  // empty lines opens. Without a desktop the loop does not start and the session stays logged out.
  while (DeskTop && !session.LoggedIn) {
    auto* d = new LoginDialog(session);
    DeskTop->ExecView(d);
    delete d;
  }
}

void RunPasswordChange(const Session& session) {
  if (DeskTop) RunDialog(new PasswordDialog(session));
}
