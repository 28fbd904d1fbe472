/*
 * Builds and clears the shell state around each database test. SetUp prepares the directory and
 * the engine, the test may then change ConfigRecord, and Start writes that out and brings up the
 * services.
 */
#include "shellfixture.h"

#include "services/config.h"

void ShellWithDatabases::SetUp() {
  StartDirTest::SetUp();
  dir = dir_.string();
  ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  FbInit();
  PagestackInit();
  LockWaitPauseMs = 1;
  LockWaitRounds = 30;
}

void ShellWithDatabases::TearDown() {
  FbCloseAll();
  PagestackRelease();
  fb::Faults = nullptr;
  StartDirTest::TearDown();
}

void ShellWithDatabases::Start() {
  Write("TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
  // A test may call Start again for its next case, so earlier registrations are cleared before the
  // new ones are made.
  ClearCommandRoutines();
  ClearShellRoutines();
  OvrDone();
  StartDir.clear();
  StartServices();
  RegisterDatabaseRoutines();
  SetSessionEndCheck(DatabasesAgreeToEnd);
  AddLogOffRoutine(CloseDatabaseWindows);
}

std::vector<DatabaseWindow*> ShellWithDatabases::Windows() {
  std::vector<DatabaseWindow*> out;
  for (tv::TWindow* w : WindowCensus())
    if (auto* d = dynamic_cast<DatabaseWindow*>(w)) out.push_back(d);
  return out;
}

DatabaseWindow* ShellWithDatabases::Front() {
  auto all = Windows();
  return all.empty() ? nullptr : all.front();
}
