// The batch runner: internal lines act on the DOS state; every other line is
// run by a real /bin/sh, whose output files tell what it saw.
#include <cstdlib>
#include <fstream>

#include "platform/dos/batch.h"
#include "platform/dos/env.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"
#include "support/scratchdrives.h"

using namespace dos;

class Batch : public ScratchDrives {
protected:
    std::string Echoed;
    BatchOptions Options;

    void SetUp() override {
        ScratchDrives::SetUp();
        ::setenv("COMSPEC", "/bin/sh", 1);
        Options.Echo = [this](std::string_view s) { Echoed += s; };
        ASSERT_TRUE(SetCurrentDrive('C'));
        ASSERT_EQ(ChDir("C:\\"), 0);
    }
    void TearDown() override {
        ::unsetenv("COMSPEC");
        ScratchDrives::TearDown();
    }
    // Writes a batch file with CR LF line ends, as the system does.
    void WriteBatch(const std::string& rel, std::initializer_list<const char*> lines) {
        std::ofstream f(Root + "/" + rel, std::ios::binary);
        for (const char* l : lines) f << l << "\r\n";
    }
    int Run(const char* dosPath) {
        std::string err;
        int rc = RunBatch(dosPath, {}, Options, err);
        EXPECT_GE(rc, 0) << err;
        return rc;
    }
};

TEST_F(Batch, InternalLinesChangeWhatTheShellSees) {
    MakeDir("work");
    MakeDir("work/deep");
    ::mkdir((Other + "/data").c_str(), 0755);
    WriteBatch("T.BAT", {
        "@ECHO OFF",
        "REM nothing happens here",
        "CD \\WORK\\DEEP",
        "pwd > \"$HOME_OUT/pwd1\"",
        "D:",
        "CD DATA",
        "pwd > \"$HOME_OUT/pwd2\"",
        "SET GREETING=hello there",
        "printf %s \"$GREETING\" > \"$HOME_OUT/env\"",
        "ECHO %GREETING%, 100%% sure",
        "C:",
        "CD ..",
        "pwd > \"$HOME_OUT/pwd3\"",
    });
    ::setenv("HOME_OUT", Base.c_str(), 1);
    EXPECT_EQ(Run("C:\\T.BAT"), 0);
    EXPECT_EQ(ReadBytes(Base + "/pwd1"), Root + "/work/deep\n");
    EXPECT_EQ(ReadBytes(Base + "/pwd2"), Other + "/data\n");
    EXPECT_EQ(ReadBytes(Base + "/pwd3"), Root + "/work\n");   // C: kept its own directory
    EXPECT_EQ(ReadBytes(Base + "/env"), "hello there");
    EXPECT_EQ(Echoed, "hello there, 100% sure\n");
    EXPECT_EQ(CurrentDir(), "C:\\WORK");                  // the batch's changes stay, as on DOS
    ::unsetenv("HOME_OUT");
    ::unsetenv("GREETING");
}

TEST_F(Batch, EchoStatesAndTexts) {
    WriteBatch("E.BAT", {"REM shown with the prompt", "@ECHO OFF", "ECHO Type \"M\" to return to Tavora", "ECHO.",
                         "ECHO", "ECHO ON", "@ECHO", "ECHO OFF"});
    Run("C:\\E.BAT");
    EXPECT_EQ(Echoed,
              "\nC:\\>REM shown with the prompt\n"
              "Type \"M\" to return to Tavora\n"
              "\n"
              "ECHO is off\n"
              "ECHO is on\n"
              "\nC:\\>ECHO OFF\n");
}

TEST_F(Batch, CallReturnsAPlainNameDoesNot) {
    WriteBatch("A.BAT", {"@ECHO OFF", "CALL B", "ECHO after-call>> log", "b.bat", "ECHO never>> log"});
    WriteBatch("B.BAT", {"printf 'in-b\\r\\n' >> log"});
    Run("C:\\A.BAT");
    EXPECT_EQ(ReadBytes(Root + "/log"), "in-b\r\nafter-call\r\nin-b\r\n");
}

TEST_F(Batch, ArgumentsAndPathSearch) {
    MakeDir("bin");
    WriteBatch("bin/SHOW.BAT", {"@ECHO %1-%2> C:\\ARGS", "@ECHO %0>> C:\\ARGS"});
    WriteBatch("MAIN.BAT", {"@PATH = C:\\BIN", "@CALL SHOW first second"});
    std::string saved = std::getenv("PATH");
    Run("C:\\MAIN.BAT");
    EXPECT_EQ(GetEnv("PATH"), "C:\\BIN");
    EXPECT_EQ(ReadBytes(Root + "/ARGS"), "first-second\r\nSHOW\r\n");
    ::setenv("PATH", saved.c_str(), 1);
}

TEST_F(Batch, OtherLinesGoToTheShellAsWritten) {
    WriteBatch("S.BAT", {"@printf 'one two\\n' | tr a-z A-Z > up.txt", "@test -f up.txt && printf 'yes\\n' > and.txt",
                         "@exit 3"});
    EXPECT_EQ(Run("C:\\S.BAT"), 3);   // the status of the last command
    EXPECT_EQ(ReadBytes(Root + "/up.txt"), "ONE TWO\n");
    EXPECT_EQ(ReadBytes(Root + "/and.txt"), "yes\n");
}

// A user's command reaches the shell as written: no %...% expansion there.
TEST_F(Batch, ShellLinesKeepTheirPercentSigns) {
    ::setenv("Y", "not-this", 1);
    WriteBatch("P.BAT", {"@ECHO OFF", "printf '%s\\n' 'x|%Y%|100%%' > pct", "SET WHO=%Y%", "ECHO %WHO%"});
    Run("C:\\P.BAT");
    EXPECT_EQ(ReadBytes(Root + "/pct"), "x|%Y%|100%%\n");
    EXPECT_EQ(Echoed, "not-this\n");   // the runner's own commands do expand
    ::unsetenv("Y");
    ::unsetenv("WHO");
}

TEST_F(Batch, QuotedFolderNamesCannotAddACommand) {
    MakeDir("a&b");   // '&' is a valid DOS name character and a shell operator
    MakeDir("q;x");   // not 8.3: reached by its alias
    MakeDir("%1%PATH%");   // '%' is a DOS name character too: not expanded
    std::string line1 = "CD " + BatchQuote("C:\\A&B");
    std::string line2 = "CD " + BatchQuote("C:\\" + ToDos(Root + "/q;x")->substr(3));
    std::string line3 = "CD " + BatchQuote("C:\\" + ToDos(Root + "/%1%PATH%")->substr(3));
    EXPECT_EQ(BatchQuote("C:\\X\"\r\nrm -rf ~"), "\"C:\\Xrm -rf ~\"");
    std::ofstream(Root + "/G.BAT", std::ios::binary) << "@ECHO OFF\r\n" << line1 << "\r\npwd > ../p1\r\nCD \\\r\n"
                                                      << line2 << "\r\npwd > ../p2\r\nCD \\\r\n"
                                                      << line3 << "\r\npwd > ../p3\r\n";
    Run("C:\\G.BAT");
    EXPECT_EQ(ReadBytes(Root + "/p1"), Root + "/a&b\n");
    EXPECT_EQ(ReadBytes(Root + "/p2"), Root + "/q;x\n");
    EXPECT_EQ(ReadBytes(Root + "/p3"), Root + "/%1%PATH%\n");
    EXPECT_EQ(Echoed, "");   // nothing was run as a command from the folder names
}

TEST_F(Batch, ShellQuoteSurvivesARealShell) {
    const char* cases[] = {"plain", "two words", "it's", "$HOME `id` $(id)", "back\\slash", "\"dq\"", "", "a\nb", "*?[x]"};
    for (const char* c : cases) {
        std::string out = Base + "/q";
        int status = 0;
        ASSERT_EQ(RunShellLine("printf %s " + ShellQuote(c) + " > '" + out + "'", status), 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(out), c) << c;
    }
}

TEST_F(Batch, TavRunsTheShellProgram) {
    // M.BAT as the installer writes it, with /bin/sh standing in for the shell.
    MakeDir("tavora");
    WriteBatch("tavora/M.BAT", {"@ECHO OFF", "C:", "CD C:\\TAVORA", "TAV -c \"echo shell-ran > ran.txt\"", "TAVCPROG"});
    WriteBatch("tavora/TAVCPROG.BAT", {"ECHO OFF", "C:", "CD C:\\", "printf 'prog-ran\\n' > prog.txt"});
    Options.TavProgram = "/bin/sh";
    int programs = 0;
    Options.ProgramsRun = &programs;
    ASSERT_EQ(ChDir("D:\\"), 0);
    ASSERT_TRUE(SetCurrentDrive('D'));
    Run("C:\\TAVORA\\M.BAT");
    EXPECT_EQ(ReadBytes(Root + "/tavora/ran.txt"), "shell-ran\n");
    EXPECT_EQ(ReadBytes(Root + "/prog.txt"), "prog-ran\n");
    EXPECT_EQ(programs, 2);
    EXPECT_EQ(Echoed, "");   // the ECHO state carries over into the file control passes to
}

TEST_F(Batch, MissingDosCommandGetsTheDosAnswer) {
    // M.BAT's last line when the shell left no TAVCPROG.BAT: DOS's answer,
    // not the host shell's. Lower-case words stay the host shell's to run.
    struct Case {
        const char* line;
        const char* echoed;
        bool ranShell;
    };
    const Case cases[] = {
        {"TAVCPROG", "Bad command or file name\n", false},
        {"NOSUCH.EXE", "Bad command or file name\n", false},
        {"true", "", true},
        {"printf x", "", true},
    };
    for (const Case& c : cases) {
        Echoed.clear();
        std::string ran;
        Options.RunCommand = [&](const std::string& cmd) { ran = cmd; return 0; };
        WriteBatch("ONE.BAT", {"@ECHO OFF", c.line});
        Run("C:\\ONE.BAT");
        EXPECT_EQ(Echoed, c.echoed) << c.line;
        EXPECT_EQ(!ran.empty(), c.ranShell) << c.line;
    }
}

TEST_F(Batch, RunawayFilesEndWithAnError) {
    WriteBatch("SELF.BAT", {"@CALL SELF"});
    WriteBatch("X.BAT", {"@Y"});
    WriteBatch("Y.BAT", {"@X"});
    Options.MaxDepth = 5;
    std::string err;
    EXPECT_EQ(RunBatch("C:\\SELF.BAT", {}, Options, err), 1);
    EXPECT_NE(Echoed.find("Batch files nested too deeply"), std::string::npos);
    EXPECT_EQ(RunBatch("C:\\X.BAT", {}, Options, err), -1);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(RunBatch("C:\\MISSING.BAT", {}, Options, err), -1);
    EXPECT_NE(err.find("MISSING.BAT"), std::string::npos);
}

TEST_F(Batch, EchoRedirection) {
    MakeDir("out");
    WriteBatch("R.BAT", {"@ECHO first > C:\\OUT\\F.TXT", "@ECHO second>>C:\\OUT\\F.TXT", "@ECHO x > Q:\\NO.TXT"});
    Run("C:\\R.BAT");
    EXPECT_EQ(ReadBytes(Root + "/out/F.TXT"), "first\r\nsecond\r\n");
    EXPECT_EQ(Echoed, "File creation error\n");
}

TEST_F(Batch, PromptAndPauseOfAnAutoexec) {
    WriteBatch("AUTOEXEC.BAT", {"@ECHO OFF", "PROMPT $P$G", "PATH = C:\\", "PAUSE", "M"});
    WriteBatch("M.BAT", {"@printf %s \"$PROMPT\" > prompt"});
    int keys = 0;
    Options.WaitKey = [&] { ++keys; };
    std::string saved = std::getenv("PATH");
    Run("C:\\AUTOEXEC.BAT");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(Echoed, "Press any key to continue . . .\n");
    EXPECT_EQ(ReadBytes(Root + "/prompt"), "$P$G");
    ::unsetenv("PROMPT");
}

TEST_F(Batch, BadDriveAndDirectory) {
    WriteBatch("B.BAT", {"@Q:", "@CD \\NOWHERE", "@CD", "@CD D:"});
    Run("C:\\B.BAT");
    EXPECT_EQ(Echoed, "Invalid drive\nInvalid directory\nC:\\\nD:\\\n");
}
