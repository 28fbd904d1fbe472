#include "shellfixture.h"

#include <cstdio>

#include "common/broadcasts.h"
#include "database/database.h"

void ShellWithDatabases::SetUp() {
  char name[] = "/tmp/tav-dbwin-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  dir = std::filesystem::canonical(name).string();
  std::filesystem::current_path(dir);
  setenv("TAV_DRIVES", ("C=" + dir).c_str(), 1);
  Write("TAV.OVR", BuildOverlayImage({{ovrAboutText, "\x03Test"}, {ovrReleaseText, "T"}}));
  ConfigRecord.SetDefaults();
  ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  FbInit();
  PagestackInit();
  LockWaitPauseMs = 1;
  LockWaitRounds = 30;
}

void ShellWithDatabases::TearDown() {
  FbCloseAll();
  PagestackRelease();
  FbFaults = nullptr;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  ConfigRecord.SetDefaults();
  ClearCommandRoutines();
  ClearShellRoutines();
}

void ShellWithDatabases::Start() {
  Write("TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
  ClearCommandRoutines();
  ClearShellRoutines();
  OvrDone();
  StartDir.clear();
  std::string line;
  ASSERT_TRUE(InitCommonServices(line)) << line;
  RegisterShellRoutines();
  RegisterDatabaseRoutines();
  AddLogOffRoutine(CloseDatabaseWindows);
}

std::string ShellWithDatabases::Read(const std::string& n) const {
  std::ifstream in(dir + "/" + n, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ShellWithDatabases::Write(const std::string& n, const std::string& bytes) const {
  std::ofstream(dir + "/" + n, std::ios::binary) << bytes;
}

std::string ShellWithDatabases::Tavdb(const std::string& args, int* rc) const {
  std::string cmd = "cd '" + dir + "' && '" TAV_BINARY_DIR "/tavdb' " + args + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    if (rc) *rc = WEXITSTATUS(status);
  }
  return out;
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

int ShellWithDatabases::RowWith(tv::THeadless& h, const std::string& text) {
  for (int y = 0; y < tv::Screen().Rows(); ++y)
    if (h.Row(y).find(text) != std::string::npos) return y;
  return -1;
}

void ShellWithDatabases::Type(tv::THeadless& h, const std::string& text) {
  h.Text(text).Key(tv::kbTab);
}
