#include "exec/rundos.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "exec/launcher.h"
#include "execfixture.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "usermenu/runentry.h"

namespace {
struct StdoutCapture {
  int Saved = -1;
  explicit StdoutCapture(const std::string& path) {
    std::fflush(stdout);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Saved = ::dup(1);
    ::dup2(fd, 1);
    ::close(fd);
  }
  ~StdoutCapture() {
    std::fflush(stdout);
    ::dup2(Saved, 1);
    ::close(Saved);
  }
};
}  // namespace

class RunDos : public ExecTest {
 protected:
  std::vector<std::string> Calls;
  bool SwapOn = false;
  std::string SwapDirValue;

  void SetUp() override {
    ExecTest::SetUp();
    auto& h = DosCommandLayer;
    h.SuspendScreen = [this] { Calls.push_back("suspend"); };
    h.ResumeScreen = [this] { Calls.push_back("resume"); };
    h.SwapMode = [this] { return SwapOn; };
    h.SwapDir = [this] { return SwapDirValue; };
    h.StartDir = [] { return std::string("C:\\"); };
    h.SwapFailed = [this] {
      Calls.push_back("swapfailed");
      SwapOn = false;
    };
    h.Error = [this](const std::string& t) { Calls.push_back("error:" + t); };
    h.WaitKey = [this] { Calls.push_back("key"); };
    Fill(1u << 20, 21);
  }
  void TearDown() override {
    DosCommandLayer = DosCommandHooks{};
    ExecTest::TearDown();
  }
};

TEST_F(RunDos, PlainRunSuspendsAndResumes) {
  RunDosCommand("printf plain > \"$OUT/plain\"", false);
  EXPECT_EQ(ReadBytes(Base + "/plain"), "plain");
  EXPECT_EQ(Calls, (std::vector<std::string>{"suspend", "resume"}));
}

TEST_F(RunDos, PauseWaitsForAKeyAndNeverSwaps) {
  SwapOn = true;
  {
    StdoutCapture cap(Base + "/stdout");
    RunDosCommand("test -e TAV.SWP && touch \"$OUT/swapped\"; printf ran", true);
  }
  EXPECT_EQ(ReadBytes(Base + "/stdout"),
            "ran\r\nPress any key...\r\n");  // what follows starts a line
  EXPECT_FALSE(HostExists(Base + "/swapped"));
  EXPECT_EQ(Calls, (std::vector<std::string>{"suspend", "key", "resume"}));
}

TEST_F(RunDos, PauseWithAnEmptyLineRunsTheShellOnIt) {
  Script("SHELL.SH", "printf '%s|' \"$@\" > \"$OUT/args\"");
  ::setenv("COMSPEC", (Root + "/SHELL.SH").c_str(), 1);
  {
    StdoutCapture cap(Base + "/stdout");
    RunDosCommand("", true);
  }
  EXPECT_EQ(ReadBytes(Base + "/args"), "-c||");  // not the interactive shell
  EXPECT_EQ(ReadBytes(Base + "/stdout"), "\r\nPress any key...\r\n");
  EXPECT_EQ(Calls, (std::vector<std::string>{"suspend", "key", "resume"}));
}

// The DOS window's lines run in the shell: CD, a drive change, SET and PATH
// move it, as they moved the whole machine on DOS, and so do the CDs of a
// batch file it runs; a line for the host shell runs in a child.
TEST_F(RunDos, DirectoryCommandsActOnTheShell) {
  ::mkdir((Root + "/sub").c_str(), 0755);
  ::mkdir((Other + "/data").c_str(), 0755);
  std::ofstream(Root + "/sub/GO.BAT", std::ios::binary) << "@ECHO OFF\r\nD:\r\nCD \\DATA\r\n";
  RunDosCommand("cd \\sub", true);
  EXPECT_EQ(dos::CurrentDir(), "C:\\SUB");
  RunDosCommand("go", true);
  EXPECT_EQ(dos::CurrentDir(), "D:\\DATA");
  ASSERT_TRUE(dos::SetCurrentDrive('C'));
  {
    StdoutCapture cap(Base + "/stdout");
    RunDosCommand("CD \\NOWHERE", true);
  }
  EXPECT_EQ(ReadBytes(Base + "/stdout"), "Invalid directory\n\r\nPress any key...\r\n");
  EXPECT_EQ(dos::CurrentDir(), "C:\\SUB");
  RunDosCommand("SET TAVTEST=on", true);
  EXPECT_STREQ(std::getenv("TAVTEST"), "on");
  ::unsetenv("TAVTEST");
  RunDosCommand("cd / && touch \"$OUT/shell\"", false);  // a shell line: run by the shell
  EXPECT_TRUE(HostExists(Base + "/shell"));
  EXPECT_EQ(dos::CurrentDir(), "C:\\SUB");
}

TEST_F(RunDos, SwapModeUsesSwapDirOrStartDir) {
  SwapOn = true;
  ::mkdir((Root + "/swaps").c_str(), 0755);
  struct Case {
    const char* SwapDir;
    std::string Expect;
  } cases[] = {
      {"C:\\SWAPS", Root + "/swaps/TAV.SWP"}, {"", Root + "/TAV.SWP"},  // empty: StartDir
  };
  for (const Case& c : cases) {
    SwapDirValue = c.SwapDir;
    std::remove((Base + "/seen").c_str());
    RunDosCommand("test -f '" + c.Expect + "' && touch \"$OUT/seen\"", false);
    EXPECT_TRUE(HostExists(Base + "/seen")) << c.SwapDir;
    EXPECT_FALSE(HostExists(c.Expect));
  }
  EXPECT_EQ(SwapFilePath(), "C:\\TAV.SWP");
}

TEST_F(RunDos, FailedSwapSwitchesSwapModeOff) {
  SwapOn = true;
  SwapDirValue = "C:\\NODIR";
  RunDosCommand("touch \"$OUT/ran\"", false);
  EXPECT_FALSE(HostExists(Base + "/ran"));
  EXPECT_EQ(Calls, (std::vector<std::string>{"suspend", "resume", "swapfailed"}));
  Calls.clear();
  RunDosCommand("touch \"$OUT/ran\"", false);  // later commands run without swapping
  EXPECT_TRUE(HostExists(Base + "/ran"));
  EXPECT_EQ(Calls, (std::vector<std::string>{"suspend", "resume"}));
  // A swap directory that makes the path longer than 79 characters is refused the same way.
  SwapOn = true;
  SwapDirValue = "C:\\" + std::string(70, 'D');
  Calls.clear();
  RunDosCommand("true", false);
  EXPECT_EQ(Calls.back(), "swapfailed");
}

TEST_F(RunDos, InteractiveShell) {
  Script("SHELL.SH", "echo \"$#\" > \"$OUT/args\"");
  ::setenv("COMSPEC", (Root + "/SHELL.SH").c_str(), 1);
  for (bool swap : {false, true}) {
    SwapOn = swap;
    {
      StdoutCapture cap(Base + "/stdout");
      RunDosCommand("", false);
    }
    EXPECT_EQ(ReadBytes(Base + "/stdout"), "Type EXIT to return to Tavora...\r\n");
    EXPECT_EQ(ReadBytes(Base + "/args"), "0\n") << swap;
  }
}

TEST_F(RunDos, TooLongIsRefusedNotCut) {
  RunDosCommand("touch \"$OUT/ran\" #" + std::string(260, 'x'), false);
  EXPECT_FALSE(HostExists(Base + "/ran"));
  EXPECT_EQ(Calls, (std::vector<std::string>{"error:Command line too long"}));
  // A command shell path past its 127 characters, in swap mode: said so,
  // nothing run, swap mode kept (the swap itself could be done).
  std::string dir = Root + "/" + std::string(120, 'S');
  ::mkdir(dir.c_str(), 0755);
  ::symlink("/bin/sh", (dir + "/sh").c_str());
  ::setenv("COMSPEC", (dir + "/sh").c_str(), 1);
  SwapOn = true;
  Calls.clear();
  RunDosCommand("touch \"$OUT/ran\"", false);
  EXPECT_FALSE(HostExists(Base + "/ran"));
  EXPECT_EQ(Calls,
            (std::vector<std::string>{"suspend", "resume", "error:Command shell path too long"}));
  EXPECT_TRUE(SwapOn);
}

// Commands 65022/65023: TAVCPROG.BAT runs through the batch runner, with and
// without swapping.
TEST_F(RunDos, RestartBatchInBothModes) {
  ::mkdir((Root + "/prog dir").c_str(), 0755);
  for (bool swap : {false, true}) {
    std::ofstream(Root + "/TAVCPROG.BAT", std::ios::binary)
        << "ECHO OFF\r\nC:\r\nCD \"C:\\PROGDI~1\"\r\npwd > \"$OUT/pwd\"\r\ntest -f /nonexistent || "
           "test -e \""
        << Root << "/TAV.SWP\" && touch \"$OUT/swapped\"\r\n";
    SwapOn = swap;
    std::remove((Base + "/pwd").c_str());
    std::remove((Base + "/swapped").c_str());
    {
      StdoutCapture cap(Base + "/stdout");
      RunRestartBatchFile("C:\\TAVCPROG.BAT");
    }
    EXPECT_EQ(ReadBytes(Base + "/pwd"), Root + "/prog dir\n") << swap;
    EXPECT_EQ(HostExists(Base + "/swapped"), swap);
    EXPECT_EQ(dos::CurrentDir(), "C:\\");  // the batch ran in a child: the shell's directory stays
    // Run once: a later exit to the launcher must not run the entry again.
    EXPECT_FALSE(HostExists(Root + "/TAVCPROG.BAT")) << swap;
  }
}

// The loop that brings the shell back, however it was started: by the
// launcher itself, or by M.BAT's TAV line as the installer writes the file.
// A stand-in for the shell asks first for an entry made of DOS commands only
// (no prompt may follow it), then for Goto Dir (a prompt in that folder),
// then ends to DOS.
TEST_F(RunDos, LauncherLoop) {
  ::mkdir((Root + "/tavora").c_str(), 0755);
  ::mkdir((Root + "/tavora/sub").c_str(), 0755);
  std::ofstream(Root + "/tavora/M.BAT", std::ios::binary)
      << "@ECHO OFF\r\nC:\r\nCD C:\\TAVORA\r\nTAV\r\nTAVCPROG\r\n";
  Script("tavora/TAV",
         "n=$(cat \"$OUT/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$OUT/count\"\n"
         "echo \"$n:${TAV_RESTARTED:-}\" >> \"$OUT/restarted\"\n"
         "[ $n -eq 1 ] && printf '@ECHO OFF\\r\\nECHO entry-ran>> C:\\\\LOG\\r\\n' > TAVCPROG.BAT\n"
         "[ $n -eq 2 ] && printf 'ECHO OFF\\r\\nC:\\r\\nCD \\\\TAVORA\\\\SUB\\r\\nECHO Type \"M\" "
         "to return to Tavora\\r\\n' > TAVCPROG.BAT\n"
         "exit 0");
  // The command shell both runs the batch's host lines and is the prompt.
  Script("SHELL.SH", "[ \"$1\" = -c ] && exec /bin/sh -c \"$2\"\npwd >> \"$OUT/prompts\"");
  ::setenv("COMSPEC", (Root + "/SHELL.SH").c_str(), 1);
  for (bool fromMBat : {false, true}) {
    for (const char* f : {"count", "restarted", "prompts", "stdout"})
      std::remove((Base + "/" + f).c_str());
    std::remove((Root + "/LOG").c_str());
    ASSERT_EQ(dos::ChDir("C:\\TAVORA"), 0);
    std::ofstream(Root + "/tavora/TAVCPROG.BAT", std::ios::binary) << "touch \"$OUT/stale\"\r\n";
    int rc;
    {
      StdoutCapture cap(Base + "/stdout");
      rc = fromMBat ? RunBatchFileCommand("C:\\TAVORA\\M.BAT", {}) : RunLauncher(LauncherOptions{});
    }
    EXPECT_EQ(rc, 0) << fromMBat;
    EXPECT_EQ(ReadBytes(Base + "/count"), "3\n") << fromMBat;
    EXPECT_EQ(ReadBytes(Root + "/LOG"), "entry-ran\r\n");
    EXPECT_EQ(ReadBytes(Base + "/prompts"), Root + "/tavora/sub\n")
        << "one prompt, after Goto Dir only";
    EXPECT_FALSE(HostExists(Base + "/stale"));  // a file left from before never runs
    EXPECT_EQ(ReadBytes(Base + "/restarted"),
              "1:\n2:1\n3:1\n");  // only the first start is a first start
    std::string out = ReadBytes(Base + "/stdout");
    EXPECT_NE(out.find("Type \"M\" to return to Tavora"), std::string::npos) << out;
    EXPECT_EQ(out.find("Bad command or file name"), std::string::npos) << out;
    // TAVCPROG.BAT runs with echo off, as M.BAT's last line runs it on DOS:
    // Goto Dir's "ECHO OFF" is not shown with a prompt before it.
    EXPECT_EQ(out.find(">ECHO OFF"), std::string::npos) << out;
    // M.BAT's last line finds the batch file the loop left empty.
    EXPECT_EQ(HostExists(Root + "/tavora/TAVCPROG.BAT"), fromMBat);
    if (fromMBat) EXPECT_EQ(ReadBytes(Root + "/tavora/TAVCPROG.BAT"), "");
    std::remove((Root + "/tavora/TAVCPROG.BAT").c_str());
  }
}

// The runner program as the shell and the installer start it, through a real shell.
TEST_F(RunDos, LauncherProgramRunsABatchFile) {
  std::ofstream(Root + "/T.BAT", std::ios::binary)
      << "@ECHO OFF\r\nECHO %1> C:\\RAN\r\nprintf %s \"$(tr -d '\\r\\n' < RAN)\" > "
         "\"$OUT/ran\"\r\n";
  std::string prog = std::string(TAV_BINARY_DIR) + "/tav-launch";
  struct Case {
    std::string Dir, Args;
    int Exit;
    const char* Ran;
  } cases[] = {
      {Root, "--batch 'C:\\T.BAT' dos-form", 0, "dos-form"},
      {Root, "--batch '" + Root + "/T.BAT' host-form", 0, "host-form"},
      {Base, "--batch 'C:\\T.BAT' outside", 1, ""},  // the start directory is on no drive
      {Root, "--batch 'C:\\NONE.BAT'", 1, ""},
  };
  for (const Case& c : cases) {
    std::remove((Base + "/ran").c_str());
    std::string cmd = "cd '" + c.Dir + "' && TAV_DRIVES='C=" + Root + "' '" + prog + "' " + c.Args +
                      " 2> \"$OUT/err\"";
    int st = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(st), c.Exit) << c.Args;
    EXPECT_EQ(ReadBytes(Base + "/ran"), c.Ran) << c.Args;
  }
  std::string err = ReadBytes(Base + "/err");
  EXPECT_NE(err.find("NONE.BAT"), std::string::npos) << err;
  std::system(
      ("cd '" + Base + "' && TAV_DRIVES='C=" + Root + "' '" + prog + "' 2> \"$OUT/err\"").c_str());
  err = ReadBytes(Base + "/err");
  EXPECT_NE(err.find("outside every mapped drive"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one console line";
  // Started where no shell is to be found, it says where to start it.
  int st = std::system(("cd '" + Root + "' && TAV_PROGRAM=/nonexistent/tav TAV_DRIVES='C=" + Root +
                        "' '" + prog + "' 2> \"$OUT/err\"")
                           .c_str());
  EXPECT_EQ(WEXITSTATUS(st), 1);
  EXPECT_EQ(ReadBytes(Base + "/err"),
            "Cannot start /nonexistent/tav: start tav-launch in the folder that holds TAV (as "
            "M.BAT does), "
            "or name the shell in TAV_PROGRAM\n");
}

// The program search of DOS for menu entries, in both run modes: swapped (the
// shell runs TAVCPROG.BAT through the engine) and through the launcher (the
// shell ends and comes back). Each program logs its name and arguments.
TEST_F(RunDos, EntryProgramsInBothRunModes) {
  for (const char* d : {"progs", "wp", "bin", "tav"}) ::mkdir((Root + "/" + d).c_str(), 0755);
  for (const char* p :
       {"progs/doom", "wp/wp", "progs/my long name.sh", "progs/lower.sh", "bin/tool"})
    Script(p, std::string("echo \"") + p + " $*\" >> \"$OUT/log\"");
  std::ofstream(Root + "/progs/DOOM.BAT", std::ios::binary) << "@ECHO OFF\r\nDOOM %1\r\n";
  const char* commands[] = {
      "DOOM e1m1",  "DOOM.BAT e2m2", "C:\\WP\\wp file.txt",    "MYLONG~1.SH x",
      "LOWER.SH y", "TOOL z",        "echo low; touch RAN.FLG"};
  const std::string expected =
      "progs/doom e1m1\nprogs/doom e2m2\nwp/wp file.txt\nprogs/my long name.sh x\n"
      "progs/lower.sh y\nbin/tool z\n";
  std::string saved = std::getenv("PATH");
  dos::SetEnv("PATH", "C:\\BIN");
  // Swapped: each entry's TAVCPROG.BAT run by the shell itself.
  SwapOn = true;
  ASSERT_EQ(dos::ChDir("C:\\TAV"), 0);
  for (const char* c : commands) {
    std::ofstream(Root + "/tav/TAVCPROG.BAT", std::ios::binary)
        << RunBatchText(MenuItem{"E", "", c, "", "C:\\PROGS"}, "C:\\TAV");
    RunRestartBatchFile("C:\\TAV\\TAVCPROG.BAT");
  }
  EXPECT_EQ(ReadBytes(Base + "/log"), expected);
  EXPECT_TRUE(HostExists(Root + "/progs/RAN.FLG"));
  // Through the launcher: a stand-in shell leaves the n-th entry's batch file.
  std::remove((Base + "/log").c_str());
  std::remove((Root + "/progs/RAN.FLG").c_str());
  int n = 0;
  for (const char* c : commands)
    std::ofstream(Base + "/entry" + std::to_string(++n), std::ios::binary)
        << RunBatchText(MenuItem{"E", "", c, "", "C:\\PROGS"}, "C:\\TAV");
  Script("tav/fake-tav",
         "n=$(cat \"$OUT/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$OUT/count\"\n"
         "[ -f \"$OUT/entry$n\" ] && cp \"$OUT/entry$n\" TAVCPROG.BAT; exit 0");
  LauncherOptions o;
  o.TavProgram = Root + "/tav/fake-tav";
  EXPECT_EQ(RunLauncher(o), 0);
  EXPECT_EQ(ReadBytes(Base + "/log"), expected);
  EXPECT_TRUE(HostExists(Root + "/progs/RAN.FLG"));
  ::setenv("PATH", saved.c_str(), 1);
}
