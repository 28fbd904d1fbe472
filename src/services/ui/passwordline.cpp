/*
 * Makes the masked password lines and tells the user when a password is longer than its field
 * allows.
 */
#include "services/ui/passwordline.h"

#include "services/ui/msgbox.h"

tv::TPasswordLine* NewPasswordLine(const tv::TRect& bounds) {
  return new tv::TPasswordLine(bounds, PasswordLineRoom);
}

bool PasswordFits(const std::string& password, std::size_t room) {
  if (password.size() <= room) return true;
  MsgBox("A password has at most %d characters", {static_cast<int>(room)}, mfErrorOK);
  return false;
}
