// Running an entry: TAVCPROG.BAT and the password check before it is written.
#include "usermenu/runentry.h"

#include <filesystem>

#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "support/scratchdrives.h"

TEST(RunBatchText, LinesForTheEntry) {
  struct Case {
    const char* startDir;
    const char* expected;
  } cases[] = {
      {"C:\\WORK", "@ECHO OFF\r\nC:\r\nCD \"C:\\WORK\"\r\nls -l\r\nC:\r\nCD \"C:\\TAV\"\r\n"},
      {"D:", "@ECHO OFF\r\nD:\r\nls -l\r\nC:\r\nCD \"C:\\TAV\"\r\n"},
      {"  ", "@ECHO OFF\r\nls -l\r\nC:\r\nCD \"C:\\TAV\"\r\n"},  // blanks: stay where we are
      {"SUB", "@ECHO OFF\r\nCD \"SUB\"\r\nls -l\r\nC:\r\nCD \"C:\\TAV\"\r\n"},
  };
  for (const Case& c : cases) {
    MenuItem m{"List", "", "ls -l", "", c.startDir};
    EXPECT_EQ(RunBatchText(m, "C:\\TAV"), c.expected) << c.startDir;
  }
  // The command line: a DOS command as it is, the host shell's with % doubled.
  struct Line {
    const char* command;
    const char* written;
  } lines[] = {
      {"date +%Y-%m", "date +%%Y-%%m"},
      {"ECHO %PATH%", "ECHO %PATH%"},
      {"echo 100%; ls", "echo 100%%; ls"},
  };
  for (const Line& l : lines)
    EXPECT_EQ(RunBatchText(MenuItem{"X", "", l.command, "", ""}, "C:\\"),
              std::string("@ECHO OFF\r\n") + l.written + "\r\nC:\r\nCD \"C:\\\"\r\n")
        << l.command;
}

using RunEntry = ScratchDrives;

// The batch run by the batch runner and a real shell: the command runs in the
// entry's folder even when the folder's name holds shell syntax, and exactly
// as the user wrote it.
TEST_F(RunEntry, BatchRunsCommandInFolderWithHostileName) {
  const std::string folder = "A&B;touch PWNED";
  std::filesystem::create_directory(Root + "/" + folder);
  std::filesystem::create_directory(Root + "/TAV");
  MenuItem m{"Where", "", "pwd > where.txt; echo second >> where.txt", "", "C:\\" + folder};
  std::string buffer, error;
  ASSERT_EQ(PrepareRun(m, "C:\\TAV", false, nullptr, buffer, error), cmRunRestart) << error;
  EXPECT_EQ(buffer, "C:\\TAV\\TAVCPROG.BAT");
  dos::BatchOptions opt;
  std::string runError;
  dos::RunBatch(buffer, {}, opt, runError);
  EXPECT_EQ(runError, "");
  EXPECT_EQ(Read(folder + "/where.txt"), Root + "/" + folder + "\nsecond\n");
  EXPECT_FALSE(Exists("PWNED"));
  EXPECT_FALSE(Exists(folder + "/PWNED"));
  EXPECT_EQ(dos::CurrentDir(), "C:\\TAV");  // the batch comes back to the start folder
}

TEST_F(RunEntry, PasswordIsCheckedBeforeTheBatchIsWritten) {
  struct Case {
    const char* password;
    bool checkOption, answer;
    uint16_t result;
    int asked;
  } cases[] = {
      {"secret", true, false, cmNothingToRun, 1},
      {"secret", true, true, cmRunRestart, 1},
      {"", true, false, cmRunRestart, 0},         // no password: nothing to ask
      {"secret", false, false, cmRunRestart, 0},  // checking switched off
  };
  for (const Case& c : cases) {
    Write("TAVCPROG.BAT", "@ECHO OFF\r\nold\r\n");
    int asked = 0;
    std::string seen;
    PasswordCheck check = [&](const std::string& p) {
      ++asked, seen = p;
      return c.answer;
    };
    MenuItem m{"Edit", c.password, "vi", "", "C:\\"};
    std::string buffer, error;
    EXPECT_EQ(PrepareRun(m, "C:\\", c.checkOption, check, buffer, error), c.result) << c.password;
    EXPECT_EQ(asked, c.asked);
    if (c.asked) {
      EXPECT_EQ(seen, c.password);
    }
    if (c.result == cmRunRestart) {
      EXPECT_EQ(Read("TAVCPROG.BAT"), RunBatchText(m, "C:\\"));
    } else {
      EXPECT_FALSE(Exists("TAVCPROG.BAT")) << "a refused entry leaves no batch to run";
    }
  }
}

TEST_F(RunEntry, NothingToRunAndFailedWrite) {
  std::string buffer, error;
  EXPECT_EQ(PrepareRun(MenuItem{"Empty", "", "   ", "", ""}, "C:\\", false, nullptr, buffer, error),
            cmNothingToRun);
  EXPECT_FALSE(Exists("TAVCPROG.BAT"));
  // A folder name with a line break in it would put a line of its own into the batch.
  EXPECT_EQ(PrepareRun(MenuItem{"Bad", "", "date", "", "C:\\X\r\ntouch PWNED"}, "C:\\", false,
                       nullptr, buffer, error),
            cmNothingToRun);
  EXPECT_EQ(error, "Invalid directory name");
  EXPECT_FALSE(Exists("TAVCPROG.BAT"));
  // A folder in the batch file's place cannot be replaced (this works as root too).
  std::filesystem::create_directories(Root + "/TAVCPROG.BAT/x");
  EXPECT_EQ(PrepareRun(MenuItem{"Date", "", "date", "", ""}, "C:\\", false, nullptr, buffer, error),
            cmNothingToRun);
  EXPECT_NE(error, "");
}

// An entry's command gives what the same text gives in the DOS window: the
// batch file the run preparation writes hands it over as typed.
TEST_F(RunEntry, EntryRunsAsTheDosWindowRunsIt) {
  std::filesystem::create_directory(Root + "/TAV");
  ::setenv("TAVWHO", "me", 1);
  ::setenv("COMSPEC", "/bin/sh", 1);
  const char* commands[] = {
      "echo Hello; date +%Y > out.txt",  // the host shell's, % and all
      "printf '%s|%d|100%%\\n' \"$TAVWHO\" 7 > out.txt",
      "ECHO %TAVWHO% is 100%% > out.txt",  // a DOS command: %NAME% as in the window
      "ECHO Don't %UNSET%stop > out.txt",
      "IF NOT EXIST NOWHERE echo first; echo twice > out.txt",  // IF's command: the host shell's
                                                                // line
  };
  for (const char* command : commands) {
    std::filesystem::remove(Root + "/out.txt");
    ASSERT_EQ(dos::ChDir("C:\\"), 0);
    dos::RunCommandLine(command, dos::BatchOptions{});
    const std::string window = Read("out.txt");
    std::filesystem::remove(Root + "/out.txt");
    MenuItem m{"Same", "", command, "", "C:\\"};
    std::string buffer, error;
    ASSERT_EQ(PrepareRun(m, "C:\\TAV", false, nullptr, buffer, error), cmRunRestart) << error;
    dos::BatchOptions opt;
    std::string runError;
    dos::RunBatch(buffer, {}, opt, runError);
    EXPECT_EQ(Read("out.txt"), window) << command;
    EXPECT_NE(window, "") << command;
  }
  EXPECT_EQ(Read("out.txt"), "twice\n");
  ::unsetenv("TAVWHO");
  ::unsetenv("COMSPEC");
}

// Menus of menus: an entry whose command is a menu file's name opens it.
TEST_F(RunEntry, EntryNamingAMenuFileOpensIt) {
  struct Case {
    const char* command;
    uint16_t result;
    const char* menu;
  } cases[] = {
      {"TOOLS.MNU", cmUserMenuOpen, "TOOLS"},
      {"  games.mnu ", cmUserMenuOpen, "GAMES"},
      {"C:\\TAV\\TAV.MNU", cmUserMenuOpen, "TAV"},
      {"edit TOOLS.MNU", cmRunRestart, ""},  // a program given the file
      {"LONGERNAME.MNU", cmRunRestart, ""},  // no menu has a name that long
  };
  for (const Case& c : cases) {
    std::string buffer, error;
    EXPECT_EQ(
        PrepareRun(MenuItem{"Sub", "", c.command, "", ""}, "C:\\", false, nullptr, buffer, error),
        c.result)
        << c.command;
    if (c.result == cmUserMenuOpen) {
      EXPECT_EQ(buffer, c.menu);
    }
  }
}
