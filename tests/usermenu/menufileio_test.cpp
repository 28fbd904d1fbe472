// Menu files on disk: saving through a temporary file, loading bad files.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "layout.h"
#include "support/scratchdrives.h"
#include "usermenu/menufile.h"
#include "usermenu/usermenu.h"

using MenuFileOnDisk = ScratchDrives;

TEST_F(MenuFileOnDisk, SaveWritesTheEncodingAndLoadReadsItBack) {
  MenuFileData d;
  d.MenuName = "WORK";
  d.Items.At(3) = {"Top", "pw", "top", "Processes", "C:\\"};
  std::string why;
  ASSERT_TRUE(SaveMenuFile("C:\\WORK.MNU", d, why)) << why;
  EXPECT_EQ(FirstDifference(Read("WORK.MNU"), EncodeMenuFile(d)), -1);
  MenuFileData back;
  ASSERT_TRUE(LoadMenuFile("C:\\WORK.MNU", back, why)) << why;
  EXPECT_EQ(back, d);
  // Nothing but the menu is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root), {}), 1);
}

TEST_F(MenuFileOnDisk, FailedSaveIsReportedAndLeavesNoTemporaryFile) {
  // A folder in the menu's place cannot be replaced (this works as root too).
  std::filesystem::create_directory(Root + "/BUSY.MNU");
  std::filesystem::create_directory(Root + "/BUSY.MNU/x");
  MenuFileData d;
  std::string why;
  EXPECT_FALSE(SaveMenuFile("C:\\BUSY.MNU", d, why));
  EXPECT_NE(why, "");
  EXPECT_TRUE(std::filesystem::is_directory(Root + "/BUSY.MNU/x"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root), {}), 1);
  EXPECT_FALSE(SaveMenuFile("C:\\NOSUCH\\WORK.MNU", d, why));
}

// A write that fails half way (the file size limit, which holds for root
// too) leaves the old file whole.
TEST_F(MenuFileOnDisk, FailedSaveKeepsTheOldFile) {
  MenuFileData d;
  std::string why;
  ASSERT_TRUE(SaveMenuFile("C:\\WORK.MNU", d, why)) << why;
  const std::string old = Read("WORK.MNU");
  d.Title = "Changed";
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saveResult = SaveMenuFile("C:\\WORK.MNU", d, why);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saveResult);
  EXPECT_NE(why, "");
  EXPECT_EQ(FirstDifference(Read("WORK.MNU"), old), -1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root), {}), 1)
      << "no temporary file left";
}

TEST_F(MenuFileOnDisk, LoadRefusesMissingShortAndHugeFiles) {
  Write("SHORT.MNU", std::string("\x48\xee", 2));
  Write("HUGE.MNU", std::string(100000, 'x'));
  for (const char* path : {"C:\\NONE.MNU", "C:\\SHORT.MNU", "C:\\HUGE.MNU"}) {
    MenuFileData d;
    std::string why;
    EXPECT_FALSE(LoadMenuFile(path, d, why)) << path;
    EXPECT_NE(why, "") << path;
    EXPECT_EQ(d, MenuFileData{}) << path;
  }
}

// User Menu Upgrade names every menu file that is not of this layout and
// says, when all are, that nothing needs upgrading.
TEST_F(MenuFileOnDisk, UpgradeReportNamesFilesOfAnotherLayout) {
  MenuFileData d;
  std::string why;
  ASSERT_TRUE(SaveMenuFile("C:\\WORK.MNU", d, why)) << why;
  ASSERT_TRUE(SaveMenuFile("C:\\GAMES.MNU", d, why)) << why;
  std::vector<std::string> lines = MenuUpgradeReport("C:\\");
  EXPECT_EQ(lines.back(), "2 menus in the current layout: nothing needs upgrading.");
  std::string old = EncodeMenuFile(d);
  old.resize(old.size() - 266 * 10);  // twenty entries, as no version of this layout stored
  Write("OLD.MNU", old);
  lines = MenuUpgradeReport("C:\\");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].rfind("OLD.MNU: not a menu of this layout (", 0), 0u)
      << lines[lines.size() - 2];
  EXPECT_EQ(lines.back(), "2 menus in the current layout.");
}
