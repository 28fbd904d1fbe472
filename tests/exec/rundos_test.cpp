#include <fcntl.h>

#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "exec/launcher.h"
#include "exec/rundos.h"
#include "execfixture.h"
#include "platform/dos/drives.h"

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
        h.SwapFailed = [this] { Calls.push_back("swapfailed"); SwapOn = false; };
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
    EXPECT_EQ(ReadBytes(Base + "/stdout"), "ran\r\nPress any key...");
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
    EXPECT_EQ(ReadBytes(Base + "/args"), "-c||");   // not the interactive shell
    EXPECT_EQ(ReadBytes(Base + "/stdout"), "\r\nPress any key...");
    EXPECT_EQ(Calls, (std::vector<std::string>{"suspend", "key", "resume"}));
}

// CD, a drive change, SET and PATH move the shell itself, as they moved the
// whole machine on DOS; anything with a pipe or redirection is the shell's.
TEST_F(RunDos, DirectoryCommandsActOnTheShell) {
    ::mkdir((Root + "/sub").c_str(), 0755);
    RunDosCommand("cd \\sub", true);
    EXPECT_EQ(dos::CurrentDir(), "C:\\SUB");
    {
        StdoutCapture cap(Base + "/stdout");
        RunDosCommand("CD \\NOWHERE", true);
    }
    EXPECT_EQ(ReadBytes(Base + "/stdout"), "Invalid directory\n\r\nPress any key...");
    EXPECT_EQ(dos::CurrentDir(), "C:\\SUB");
    RunDosCommand("SET TAVTEST=on", false);
    EXPECT_STREQ(std::getenv("TAVTEST"), "on");
    ::unsetenv("TAVTEST");
    RunDosCommand("cd / && touch \"$OUT/shell\"", false);   // a shell line: run by the shell
    EXPECT_TRUE(HostExists(Base + "/shell"));
    EXPECT_EQ(dos::CurrentDir(), "C:\\SUB");
}

TEST_F(RunDos, SwapModeUsesSwapDirOrStartDir) {
    SwapOn = true;
    ::mkdir((Root + "/swaps").c_str(), 0755);
    struct Case { const char* SwapDir; std::string Expect; } cases[] = {
        {"C:\\SWAPS", Root + "/swaps/TAV.SWP"},
        {"", Root + "/TAV.SWP"},   // empty: StartDir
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
    RunDosCommand("touch \"$OUT/ran\"", false);   // later commands run without swapping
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
    EXPECT_EQ(Calls, (std::vector<std::string>{"suspend", "resume", "error:Command shell path too long"}));
    EXPECT_TRUE(SwapOn);
}

// Commands 65022/65023: TAVCPROG.BAT runs through the batch runner, with and
// without swapping.
TEST_F(RunDos, RestartBatchInBothModes) {
    ::mkdir((Root + "/prog dir").c_str(), 0755);
    for (bool swap : {false, true}) {
        std::ofstream(Root + "/TAVCPROG.BAT", std::ios::binary)
            << "ECHO OFF\r\nC:\r\nCD \"C:\\PROGDI~1\"\r\npwd > \"$OUT/pwd\"\r\ntest -f /nonexistent || test -e \"" << Root
            << "/TAV.SWP\" && touch \"$OUT/swapped\"\r\n";
        SwapOn = swap;
        std::remove((Base + "/pwd").c_str());
        std::remove((Base + "/swapped").c_str());
        {
            StdoutCapture cap(Base + "/stdout");
            RunRestartBatchFile("C:\\TAVCPROG.BAT");
        }
        EXPECT_EQ(ReadBytes(Base + "/pwd"), Root + "/prog dir\n") << swap;
        EXPECT_EQ(HostExists(Base + "/swapped"), swap);
        EXPECT_EQ(dos::CurrentDir(), "C:\\");   // the batch ran in a child: the shell's directory stays
        // Run once: a later exit to the launcher must not run the entry again.
        EXPECT_FALSE(HostExists(Root + "/TAVCPROG.BAT")) << swap;
    }
}

TEST_F(RunDos, LauncherLoop) {
    ::mkdir((Root + "/sub").c_str(), 0755);
    // A stand-in for the shell: the first run asks for a program, the second
    // for Goto Dir, the third ends to DOS.
    Script("fake-tav.sh",
           "n=$(cat \"$OUT/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$OUT/count\"\n"
           "echo \"$n:${TAV_RESTARTED:-}\" >> \"$OUT/restarted\"\n"
           "[ $n -eq 1 ] && printf 'ECHO OFF\\r\\nCD \\\\SUB\\r\\nprintf run >> \"$OUT/prog\"\\r\\n' > TAVCPROG.BAT\n"
           "[ $n -eq 2 ] && printf 'ECHO OFF\\r\\nC:\\r\\nCD \\\\SUB\\r\\nECHO Type \"M\" to return to Tavora\\r\\n' > TAVCPROG.BAT\n"
           "exit 0");
    // The command shell both runs the batch's command lines and is the prompt.
    Script("SHELL.SH", "[ \"$1\" = -c ] && exec /bin/sh -c \"$2\"\npwd > \"$OUT/gotodir\"");
    ::setenv("COMSPEC", (Root + "/SHELL.SH").c_str(), 1);
    std::ofstream(Root + "/TAVCPROG.BAT", std::ios::binary) << "touch \"$OUT/stale\"\r\n";
    LauncherOptions o;
    o.TavProgram = Root + "/fake-tav.sh";
    int rc;
    {
        StdoutCapture cap(Base + "/stdout");
        rc = RunLauncher(o);
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadBytes(Base + "/count"), "3\n");
    EXPECT_EQ(ReadBytes(Base + "/prog"), "run");
    EXPECT_EQ(ReadBytes(Base + "/gotodir"), Root + "/sub\n");   // Goto Dir: a prompt in that directory
    EXPECT_FALSE(HostExists(Base + "/stale"));                 // a file left from before never runs
    EXPECT_EQ(ReadBytes(Base + "/restarted"), "1:\n2:1\n3:1\n"); // only the first start is a first start
    EXPECT_NE(ReadBytes(Base + "/stdout").find("Type \"M\" to return to Tavora"), std::string::npos);
}

// The runner program as the shell and the installer start it, through a real shell.
TEST_F(RunDos, LauncherProgramRunsABatchFile) {
    std::ofstream(Root + "/T.BAT", std::ios::binary) << "@ECHO OFF\r\nECHO %1> C:\\RAN\r\nprintf %s \"$(tr -d '\\r\\n' < RAN)\" > \"$OUT/ran\"\r\n";
    std::string prog = std::string(TAV_BINARY_DIR) + "/tav-launch";
    struct Case { std::string Dir, Args; int Exit; const char* Ran; } cases[] = {
        {Root, "--batch 'C:\\T.BAT' dos-form", 0, "dos-form"},
        {Root, "--batch '" + Root + "/T.BAT' host-form", 0, "host-form"},
        {Base, "--batch 'C:\\T.BAT' outside", 1, ""},   // the start directory is on no drive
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
    std::system(("cd '" + Base + "' && TAV_DRIVES='C=" + Root + "' '" + prog + "' 2> \"$OUT/err\"").c_str());
    err = ReadBytes(Base + "/err");
    EXPECT_NE(err.find("outside every mapped drive"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one console line";
}
