// The whole shell on the headless screen with the users and sessions, the
// databases and the user menus plugged in as main does it, in a start
// directory of its own; users are added to TAVUSERS through the engine.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "database/ui/dbroutines.h"
#include "fileblock/fileblock.h"
#include "platform/base/littleendian.h"
#include "platform/views/menu.h"
#include "platform/views/views.h"
#include "services/config.h"
#include "services/ui/broadcasts.h"
#include "session/session.h"
#include "session/ui/sessionroutines.h"
#include "support/shellstart.h"
#include "usermenu/usermenu.h"

// The commands of the menu bar's whole tree.
inline std::vector<std::uint16_t> MenuCommands() {
  std::vector<std::uint16_t> out;
  std::function<void(tv::TMenu*)> walk = [&](tv::TMenu* m) {
    for (tv::TMenuItem* i = m ? m->Items : nullptr; i; i = i->Next) {
      if (i->Command) out.push_back(i->Command);
      if (i->SubMenu) walk(i->SubMenu);
    }
  };
  if (tv::MenuBar) walk(tv::MenuBar->Menu);
  return out;
}
inline bool InMenu(std::uint16_t command) {
  for (std::uint16_t c : MenuCommands())
    if (c == command) return true;
  return false;
}

class SessionShell : public shelltest::StartDirTest {
 protected:
  void SetUp() override {
    StartDirTest::SetUp();
    dir = dir_.string();
    // Drive C: on the start directory before the first user is added.
    StartServices();
    FbInit();
    PagestackInit();
    LockWaitPauseMs = 1;
    pauses.clear();
  }
  void TearDown() override {
    FbCloseAll();
    PagestackRelease();
    SetLoginPause(nullptr);
    StartDirTest::TearDown();
  }

  // A start of the program: TAV.CFG as ConfigRecord holds it (unless the
  // test wrote its own), the start-up, the routines in main's order.
  void Start(bool restarted = false, bool writeConfig = true) {
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    if (writeConfig)
      WriteBytes(dir_ / "TAV.CFG",
                 std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
    StartFromDisk();
    RegisterSessionRoutines(restarted);
    SetStartupCheck(SessionStartupCheck);
    RegisterUserMenuRoutines();
    RegisterDatabaseRoutines();
    SetSessionEndCheck(
        [](std::uint16_t c) { return DatabasesAgreeToEnd(c) && SessionAgreesToEnd(c); });
    AddShutdownRoutine(KeepSessionForTheRun);
    AddLogOffRoutine(CloseDatabaseWindows);
    AddLogOffRoutine(CloseSessionWindows);
    SetLoginPause([this](int seconds) { pauses.push_back(seconds); });
  }

  // A user of TAVUSERS with the four permission words.
  void AddUser(const std::string& id, const std::string& password, RightsWords rights) {
    Database db(*KindOf(dkUsers), nullptr);
    std::string error;
    ASSERT_TRUE(db.Open("C:\\", error)) << error;
    db.CurrentRecord = db.EmptyRecord(false);
    auto put = [&](const char* label, const std::string& text) {
      const int f = db.Layout.FieldLabelled(label);
      ASSERT_TRUE(StoreFieldText(db.Layout.Fields[static_cast<std::size_t>(f)], text,
                                 db.Layout.ValueIn(db.CurrentRecord, f), db.Style()));
    };
    put("User ID", id);
    put("Name", "User " + id);
    put("Password", password);
    for (std::size_t n = 0; n < 4; ++n)
      base::PutWord(&db.CurrentRecord[UsersRightsOffset + 2 * n], rights[n]);
    ASSERT_TRUE(db.AddCurrent());
  }

  // Types a log-in and accepts it.
  static void LogIn(tv::THeadless& h, const std::string& id, const std::string& password,
                    const std::string& project = "") {
    h.Text(id).Key(tv::kbTab).Text(password).Key(tv::kbTab).Text(project).Key(tv::kbF2);
  }

  static bool LogInShown(tv::THeadless& h) {
    return RowWith(h, "Log In") >= 0 && RowWith(h, "User ID") >= 0;
  }

  std::string dir;
  std::vector<int> pauses;  // the waits after refused passwords
};
