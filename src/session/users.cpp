// The users of TAVUSERS: whether there are any, the log-in check, a user's
// permission words, the change of a password. TAVUSERS is opened through the
// databases' engine, so that a Users window of this program shares its
// Fileblock; it is never created here.
#include <algorithm>

#include "database/database.h"
#include "platform/base/doserrors.h"
#include "platform/base/littleendian.h"
#include "platform/dos/paths.h"
#include "services/strings.h"
#include "session/session.h"

namespace {

std::string Trim(const std::string& s) { return StripTrailing(StripLeading(s)); }

// Why TAVUSERS cannot be used, with what mends it: another program's lock
// passes, an account that may not change the files is no damage, and a
// file of another layout says what converts it; the rest is repaired.
std::string WhyUnusable(const Database& db, const std::string& error) {
  if (error.empty())
    return "TAVUSERS is in use by another program: log in again once it has let it go";
  if (!db.LastError) return error;
  if (db.LastError == FbErrDos && db.LastDosError == base::deAccessDenied)
    return "TAVUSERS: " + error +
           ". This account may not change the start directory's files: nobody can log in "
           "with it";
  return "TAVUSERS: " + error + ". Nobody can log in until it is repaired: tavdb repair TAVUSERS";
}

// The Users database open in startDir, or the reason it is not.
struct UsersFile {
  Database Db{*KindOf(dkUsers), nullptr};
  int IdField = Db.Layout.FieldLabelled("User ID");
  int PasswordField = Db.Layout.FieldLabelled("Password");

  UserCheck Open(const std::string& startDir, std::string& error) {
    if (!dos::IsFile(
            dos::JoinPath(startDir, std::string(KindOf(dkUsers)->FileblockName) + ".DB3"))) {
      error = "TAVUSERS holds no users";
      return UserCheck::Refused;
    }
    if (Db.Open(startDir, error)) return UserCheck::Accepted;
    error = WhyUnusable(Db, error);
    return UserCheck::Unusable;
  }

  std::string Text(int field) const { return Trim(Db.TextOf(field, Db.CurrentRecord, false)); }

  // Goes to the record of the id (any case); false when there is none.
  bool Find(const std::string& userId) {
    std::vector<std::uint8_t> probe = Db.EmptyRecord(false);
    const FieldDescriptor& d = Db.Layout.Fields[static_cast<std::size_t>(IdField)];
    if (!StoreFieldText(d, Trim(userId), Db.Layout.ValueIn(probe, IdField), Db.Style()))
      return false;
    std::int32_t found = 0;
    if (Trim(userId).empty() || !Db.FindAtOrAfter(IdField, probe, found) || !Db.GoTo(found))
      return false;
    return Db.KeyOf(IdField, Db.CurrentRecord) == Db.KeyOf(IdField, probe);
  }

  RightsWords Rights() const {
    RightsWords words{};
    for (std::size_t n = 0; n < words.size(); ++n)
      words[n] = base::GetWord(Db.CurrentRecord.data() + UsersRightsOffset + 2 * n);
    return words;
  }

  std::string Password() const {
    const std::uint8_t* v = Db.Layout.ValueIn(Db.CurrentRecord, PasswordField);
    return std::string(reinterpret_cast<const char*>(v) + 1,
                       std::min<std::size_t>(v[0], PasswordRoom));
  }
};

// Compares without stopping at the first difference.
bool SamePassword(const std::string& a, const std::string& b) {
  unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    diff |= static_cast<unsigned char>(i < a.size() ? a[i] : 0) ^
            static_cast<unsigned char>(i < b.size() ? b[i] : 0);
  return diff == 0;
}

}  // namespace

Session CurrentSession;

UsersState FindUsers(const std::string& startDir, std::string& error) {
  UsersFile users;
  switch (users.Open(startDir, error)) {
    case UserCheck::Refused: return UsersState::None;
    case UserCheck::Unusable: return UsersState::Unusable;
    case UserCheck::Accepted: break;
  }
  return users.Db.RecordCount() > 0 ? UsersState::Present : UsersState::None;
}

UserCheck FindUser(const std::string& startDir, const std::string& userId, std::string& storedId,
                   RightsWords& rights, std::string& error) {
  UsersFile users;
  if (UserCheck c = users.Open(startDir, error); c != UserCheck::Accepted) return c;
  if (!users.Find(userId))
    return users.Db.LastError && users.Db.LastError != FbErrNoLarger ? UserCheck::Unusable
                                                                     : UserCheck::Refused;
  storedId = users.Text(users.IdField);
  rights = users.Rights();
  return UserCheck::Accepted;
}

UserCheck CheckLogin(const std::string& startDir, const std::string& userId,
                     const std::string& password, std::string& storedId, RightsWords& rights,
                     std::string& error) {
  UsersFile users;
  if (UserCheck c = users.Open(startDir, error); c != UserCheck::Accepted) return c;
  // A typed password longer than the field can never be the stored one:
  // refused, not cut to match.
  const bool found = users.Find(userId);
  if (!found || password.size() > PasswordRoom || !SamePassword(users.Password(), password))
    return UserCheck::Refused;
  storedId = users.Text(users.IdField);
  rights = users.Rights();
  return UserCheck::Accepted;
}

UserCheck ChangePassword(const std::string& startDir, const std::string& userId,
                         const std::string& oldPassword, const std::string& newPassword,
                         std::string& error) {
  UsersFile users;
  if (UserCheck c = users.Open(startDir, error); c != UserCheck::Accepted) return c;
  if (!users.Find(userId) || oldPassword.size() > PasswordRoom ||
      !SamePassword(users.Password(), oldPassword))
    return UserCheck::Refused;
  if (newPassword.size() > PasswordRoom) {
    error = "A password has at most 10 characters";
    return UserCheck::Refused;
  }
  // The record as stored is the reference of the replace; the engine shifts
  // the new password as it writes it.
  if (users.Db.StoredState() != 1) {
    if (!users.Db.LastError) users.Db.LastError = FbErrRead;
    error = WhyUnusable(users.Db, users.Db.LastErrorText());
    return UserCheck::Unusable;
  }
  std::uint8_t* v = users.Db.Layout.ValueIn(users.Db.CurrentRecord, users.PasswordField);
  std::fill(v, v + 1 + PasswordRoom, 0);
  v[0] = static_cast<std::uint8_t>(newPassword.size());
  std::copy(newPassword.begin(), newPassword.end(), v + 1);
  if (!users.Db.ReplaceCurrent()) {
    error = WhyUnusable(users.Db, users.Db.LastErrorText());
    return UserCheck::Unusable;
  }
  return UserCheck::Accepted;
}
