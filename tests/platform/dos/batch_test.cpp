// The batch runner: internal lines act on the DOS state; every other line is
// run by a real /bin/sh, whose output files tell what it saw.
#include "platform/dos/batch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos/env.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"
#include "support/scratchdrives.h"

using namespace dos;

class Batch : public ScratchDrives {
 protected:
  // Grows with each Echo call and is not cleared by Run, so a test that compares the text of
  // several runs has to clear it between them.
  std::string Echoed;
  BatchOptions Options;

  void SetUp() override {
    // The scratch drives must exist before the current drive and directory can be set on them.
    ScratchDrives::SetUp();
    ::setenv("COMSPEC", "/bin/sh", 1);
    Options.Echo = [this](std::string_view s) { Echoed += s; };
    // Each drive keeps its own current directory, so choosing C: is not enough: the directory on
    // it is set as well. If either fails, the test body does not run.
    ASSERT_TRUE(SetCurrentDrive('C'));
    ASSERT_EQ(ChDir("C:\\"), 0);
  }
  void TearDown() override {
    ::unsetenv("COMSPEC");
    ScratchDrives::TearDown();
  }
  // Writes a batch file with CR LF line ends, as the system does.
  void WriteBatch(const std::string& rel, std::initializer_list<const char*> lines) {
    // Binary mode keeps the CR LF pairs exactly as written below. The path is a host path relative
    // to Root, in host case, while the batch names the same file in DOS form.
    std::ofstream f(Root + "/" + rel, std::ios::binary);
    for (const char* l : lines) f << l << "\r\n";
  }
  int Run(const char* dosPath) {
    std::string err;
    // RunBatch gives a negative result when the run itself fails, with the reason in err;
    // otherwise the result is the status of the last command. The check is not fatal, so the
    // caller still gets the number.
    int rc = RunBatch(dosPath, {}, Options, err);
    EXPECT_GE(rc, 0) << err;
    return rc;
  }
};

TEST_F(Batch, InternalLinesChangeWhatTheShellSees) {
  MakeDir("work");
  MakeDir("work/deep");
  ::mkdir((Other + "/data").c_str(), 0755);
  // Each pwd is run by the shell, so it shows whether CD and the drive letters moved the host
  // process too, not just the DOS state. HOME_OUT may be set after this file is written because
  // the shell expands it only when the line runs.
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
  EXPECT_EQ(ReadBytes(Base + "/pwd3"), Root + "/work\n");  // C: kept its own directory
  EXPECT_EQ(ReadBytes(Base + "/env"), "hello there");
  // %GREETING% takes the value SET stored a few lines earlier, and %% becomes one percent sign.
  // The REM, SET, CD and drive lines add nothing under ECHO OFF.
  EXPECT_EQ(Echoed, "hello there, 100% sure\n");
  EXPECT_EQ(CurrentDir(), "C:\\WORK");  // the batch's changes stay, as on DOS
  ::unsetenv("HOME_OUT");
  ::unsetenv("GREETING");
}

TEST_F(Batch, EchoStatesAndTexts) {
  WriteBatch("E.BAT",
             {"REM shown with the prompt", "@ECHO OFF", "ECHO Type \"M\" to return to Tavora",
              "ECHO.", "ECHO", "ECHO ON", "@ECHO", "ECHO OFF"});
  Run("C:\\E.BAT");
  // A line is shown according to the state in force before it runs. ECHO ON is therefore missing
  // here, since echo was still off, while the final ECHO OFF appears after its prompt. The bare
  // ECHO only reports the state, and the @ on the second one hides the line but not its answer.
  EXPECT_EQ(Echoed,
            "\nC:\\>REM shown with the prompt\n"
            "Type \"M\" to return to Tavora\n"
            "\n"
            "ECHO is off\n"
            "ECHO is on\n"
            "\nC:\\>ECHO OFF\n");
}

TEST_F(Batch, CallReturnsAPlainNameDoesNot) {
  // B is started twice: CALL comes back for the next line, while the plain b.bat hands control
  // over for good, so the last ECHO is not reached.
  WriteBatch("A.BAT",
             {"@ECHO OFF", "CALL B", "ECHO after-call>> log", "b.bat", "ECHO never>> log"});
  // printf writes CR LF itself, to match the line ends that a redirected ECHO puts in the same
  // log.
  WriteBatch("B.BAT", {"printf 'in-b\\r\\n' >> log"});
  Run("C:\\A.BAT");
  EXPECT_EQ(ReadBytes(Root + "/log"), "in-b\r\nafter-call\r\nin-b\r\n");
}

TEST_F(Batch, ArgumentsAndPathSearch) {
  MakeDir("bin");
  // No space stands before > in the first line, so the file gets just the two arguments and the
  // hyphen. %0 gives the name as the caller typed it, SHOW, without folder or extension.
  WriteBatch("bin/SHOW.BAT", {"@ECHO %1-%2> C:\\ARGS", "@ECHO %0>> C:\\ARGS"});
  // SHOW.BAT lies in C:\BIN while the current directory is C:\, so CALL can find it only through
  // the PATH set one line earlier. The spaces around = do not become part of the value.
  WriteBatch("MAIN.BAT", {"@PATH = C:\\BIN", "@CALL SHOW first second"});
  // Copied into a string before the run, because the batch replaces PATH in this process and the
  // pointer from getenv may not outlast that. It is put back at the end so that later tests find
  // the host's tools.
  std::string saved = std::getenv("PATH");
  Run("C:\\MAIN.BAT");
  EXPECT_EQ(GetEnv("PATH"), "C:\\BIN");
  EXPECT_EQ(ReadBytes(Root + "/ARGS"), "first-second\r\nSHOW\r\n");
  ::setenv("PATH", saved.c_str(), 1);
}

TEST_F(Batch, OtherLinesGoToTheShellAsWritten) {
  // The second line tests for the file the first one leaves, so each shell line has to finish
  // before the next starts. Relative names land in Root because the shell starts in the current
  // directory of C:.
  WriteBatch("S.BAT", {"@printf 'one two\\n' | tr a-z A-Z > up.txt",
                       "@test -f up.txt && printf 'yes\\n' > and.txt", "@sh -c \"exit 3\""});
  EXPECT_EQ(Run("C:\\S.BAT"), 3);  // the status of the last command
  EXPECT_EQ(ReadBytes(Root + "/up.txt"), "ONE TWO\n");
  EXPECT_EQ(ReadBytes(Root + "/and.txt"), "yes\n");
}

// In a batch file % is the batch language's on every line, as on DOS: a
// line for the host shell gets %1 and %NAME% too, %% is one percent sign,
// and a % that starts nothing stays.
TEST_F(Batch, PercentSignsOnShellLines) {
  ::setenv("Y", "why", 1);
  // The printf format needs %%s to reach the shell as %s. In the text, %1 becomes first, %Y%
  // becomes why and 100%% becomes 100%, while the %Y of date has no closing % directly after its
  // name and stays, although Y is set.
  WriteBatch("P.BAT", {"@ECHO OFF", "printf '%%s\\n' '%1|%Y%|100%%|date +%Y|%s %s' > pct",
                       "SET WHO=%Y%", "ECHO %WHO%"});
  std::string err;
  // Called directly because Run passes no arguments and this batch needs a %1.
  RunBatch("C:\\P.BAT", {"first"}, Options, err);
  EXPECT_EQ(ReadBytes(Root + "/pct"), "first|why|100%|date +%Y|%s %s\n");
  EXPECT_EQ(Echoed, "why\n");
  ::unsetenv("Y");
  ::unsetenv("WHO");
}

TEST_F(Batch, QuotedFolderNamesCannotAddACommand) {
  MakeDir("a&b");       // '&' is a valid DOS name character and a shell operator
  MakeDir("q;x");       // not 8.3: reached by its alias
  MakeDir("%1%PATH%");  // '%' is a DOS name character too: not expanded
  std::string line1 = "CD " + BatchQuote("C:\\A&B");
  std::string line2 = "CD " + BatchQuote("C:\\" + ToDos(Root + "/q;x")->substr(3));
  std::string line3 = "CD " + BatchQuote("C:\\" + ToDos(Root + "/%1%PATH%")->substr(3));
  // The quote and the line end inside the name are dropped, so a name can neither close the quotes
  // early nor start a second batch line. The rest stays as plain text within one pair of quotes.
  EXPECT_EQ(BatchQuote("C:\\X\"\r\nrm -rf ~"), "\"C:\\Xrm -rf ~\"");
  std::ofstream(Root + "/G.BAT", std::ios::binary) << "@ECHO OFF\r\n"
                                                   << line1 << "\r\npwd > ../p1\r\nCD \\\r\n"
                                                   << line2 << "\r\npwd > ../p2\r\nCD \\\r\n"
                                                   << line3 << "\r\npwd > ../p3\r\n";
  Run("C:\\G.BAT");
  EXPECT_EQ(ReadBytes(Root + "/p1"), Root + "/a&b\n");
  EXPECT_EQ(ReadBytes(Root + "/p2"), Root + "/q;x\n");
  EXPECT_EQ(ReadBytes(Root + "/p3"), Root + "/%1%PATH%\n");
  EXPECT_EQ(Echoed, "");  // nothing was run as a command from the folder names
}

TEST_F(Batch, ShellQuoteSurvivesARealShell) {
  // Each text holds something the shell would otherwise split, expand or end a word at: spaces, a
  // single quote, substitutions, a backslash, a newline or a wildcard.
  const char* cases[] = {"plain", "two words", "it's", "$HOME `id` $(id)", "back\\slash", "\"dq\"",
                         "",      "a\nb",      "*?[x]"};
  for (const char* c : cases) {
    std::string out = Base + "/q";
    int status = 0;
    // The return value tells whether the shell could be run, and status holds what the command
    // itself returned. The > empties the file each time, so one name serves all cases, and printf
    // %s adds no newline that would spoil the comparison.
    ASSERT_EQ(RunShellLine("printf %s " + ShellQuote(c) + " > '" + out + "'", status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(out), c) << c;
  }
}

TEST_F(Batch, TavRunsTheShellProgram) {
  // M.BAT as the installer writes it, with /bin/sh standing in for the shell.
  MakeDir("tavora");
  // TAV is run as the program in Options.TavProgram, so here the line becomes /bin/sh with -c and
  // a command. TAVCPROG has no CALL, so control passes to it and does not return.
  WriteBatch("tavora/M.BAT", {"@ECHO OFF", "C:", "CD C:\\TAVORA",
                              "TAV -c \"echo shell-ran > ran.txt\"", "TAVCPROG"});
  // This ECHO OFF has no @, so it would be printed with its prompt if the file started with echo
  // on.
  WriteBatch("tavora/TAVCPROG.BAT",
             {"ECHO OFF", "C:", "CD C:\\", "printf 'prog-ran\\n' > prog.txt"});
  Options.TavProgram = "/bin/sh";
  // Starting on D: makes the batch's own C: and CD lines matter: without them ran.txt would not
  // end up in the tavora folder.
  ASSERT_EQ(ChDir("D:\\"), 0);
  ASSERT_TRUE(SetCurrentDrive('D'));
  Run("C:\\TAVORA\\M.BAT");
  EXPECT_EQ(ReadBytes(Root + "/tavora/ran.txt"), "shell-ran\n");
  EXPECT_EQ(ReadBytes(Root + "/prog.txt"), "prog-ran\n");
  EXPECT_EQ(Echoed, "");  // the ECHO state carries over into the file control passes to
}

TEST_F(Batch, MissingDosCommandGetsTheDosAnswer) {
  // M.BAT's last line when the shell left no TAVCPROG.BAT: DOS's answer,
  // not the host shell's. Lower-case words stay the host shell's to run.
  struct Case {
    const char* line;
    const char* echoed;
    // True when the line must reach the RunCommand callback instead of being answered by the batch
    // runner.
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
    // Stands in for the shell, recording the command without running it, so printf x leaves no
    // output. It is set again on each pass because it refers to that pass's ran.
    Options.RunCommand = [&](const std::string& cmd) {
      ran = cmd;
      return 0;
    };
    WriteBatch("ONE.BAT", {"@ECHO OFF", c.line});
    Run("C:\\ONE.BAT");
    EXPECT_EQ(Echoed, c.echoed) << c.line;
    EXPECT_EQ(!ran.empty(), c.ranShell) << c.line;
  }
}

TEST_F(Batch, RunawayFilesEndWithAnError) {
  // SELF nests one level deeper with each CALL, whereas X and Y pass control to each other without
  // nesting. Both kinds of endless run have to be stopped.
  WriteBatch("SELF.BAT", {"@CALL SELF"});
  WriteBatch("X.BAT", {"@Y"});
  WriteBatch("Y.BAT", {"@X"});
  Options.MaxDepth = 5;
  std::string err;
  EXPECT_EQ(RunBatch("C:\\SELF.BAT", {}, Options, err), 1);
  // Too many nested CALLs are reported as batch output with status 1. The X and Y loop and the
  // missing file instead give -1 and a message in err.
  EXPECT_NE(Echoed.find("Batch files nested too deeply"), std::string::npos);
  EXPECT_EQ(RunBatch("C:\\X.BAT", {}, Options, err), -1);
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(RunBatch("C:\\MISSING.BAT", {}, Options, err), -1);
  EXPECT_NE(err.find("MISSING.BAT"), std::string::npos);
}

TEST_F(Batch, EchoRedirection) {
  MakeDir("out");
  // The blank before > is not written, so both forms give the bare word and CR LF. Q: is no drive,
  // so the third line prints an error in place of its text.
  WriteBatch("R.BAT", {"@ECHO first > C:\\OUT\\F.TXT", "@ECHO second>>C:\\OUT\\F.TXT",
                       "@ECHO x > Q:\\NO.TXT"});
  Run("C:\\R.BAT");
  EXPECT_EQ(ReadBytes(Root + "/out/F.TXT"), "first\r\nsecond\r\n");
  EXPECT_EQ(Echoed, "File creation error\n");
}

TEST_F(Batch, PromptAndPauseOfAnAutoexec) {
  // PROMPT stores its text unexpanded, so the shell later sees $P$G itself. M is the last line and
  // passes control to M.BAT, which shows that the variable survives the change of file.
  WriteBatch("AUTOEXEC.BAT", {"@ECHO OFF", "PROMPT $P$G", "PATH = C:\\", "PAUSE", "M"});
  WriteBatch("M.BAT", {"@printf %s \"$PROMPT\" > prompt"});
  int keys = 0;
  // Replaces the keyboard, so PAUSE does not wait; the count shows that it takes exactly one key.
  Options.ReadKey = [&] {
    ++keys;
    return 'x';
  };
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
  // Neither failure ends the batch or moves it: the bare CD still prints C:\. CD D: prints that
  // drive's directory without switching to it.
  EXPECT_EQ(Echoed, "Invalid drive\nInvalid directory\nC:\\\nD:\\\n");
}

// The batch language as DOS documents it: each case a batch file, its
// arguments, the files beside it, what it prints and which files it leaves.
TEST_F(Batch, LanguageAsDosRunsIt) {
  // The quotes around %1 leave something to compare when there is no argument: ""=="" is true and
  // jumps to NOARG. With x the test is "x"=="", so the next line prints and GOTO END skips the
  // other branch.
  const char* const kNoArg[] = {
      "@ECHO OFF", "IF \"%1\"==\"\" GOTO NOARG", "ECHO arg %1", "GOTO END",
      ":NOARG",    "ECHO no argument",           ":END"};
  // DEL is reached only if BACKUP.TXT exists. With DATA.TXT alone the batch prints kept and the
  // file stays; with both files it prints deleted and only BACKUP.TXT is left.
  const char* const kGuard[] = {"@ECHO OFF",    "IF NOT EXIST BACKUP.TXT GOTO NOBACKUP",
                                "DEL DATA.TXT", "ECHO deleted",
                                "GOTO END",     ":NOBACKUP",
                                "ECHO kept",    ":END"};
  struct Case {
    const char* why;
    std::vector<std::string> lines;
    std::vector<std::string> args;
    // A name ending in / makes a folder and must come before the files inside it. INNER.BAT gets
    // batch lines in place of the x.
    std::vector<std::string> files;  // made (as "x") before the run
    const char* echoed;
    std::vector<std::string> after;  // C:'s files afterwards, sorted
  };
  // Some results need tracing. After eleven SHIFTs %1 is empty and %0 holds the last argument, so
  // k is printed twice. A status of 3 passes ERRORLEVEL 3 and 1 but not 4, and the ECHO between
  // those tests does not reset it. longlabel2 finds LONGLABEL1 because both start with the same
  // eight letters, longlabe. IF EXIST SUB is false for a folder, while SUB\NUL is true.
  const Case cases[] = {
      {"IF == with quotes, no argument",
       {std::begin(kNoArg), std::end(kNoArg)},
       {},
       {},
       "no argument\n",
       {}},
      {"IF == with quotes, an argument",
       {std::begin(kNoArg), std::end(kNoArg)},
       {"x"},
       {},
       "arg x\n",
       {}},
      {"IF == compares case and all",
       {"@IF %1==Yes ECHO yes", "@IF NOT %1==Yes ECHO not", "@IF \"%2\"==\"\" ECHO none"},
       {"yes"},
       {},
       "not\nnone\n",
       {}},
      {"IF NOT EXIST guards a DEL",
       {std::begin(kGuard), std::end(kGuard)},
       {},
       {"DATA.TXT"},
       "kept\n",
       {"DATA.TXT"}},
      {"the guard lets it go",
       {std::begin(kGuard), std::end(kGuard)},
       {},
       {"DATA.TXT", "BACKUP.TXT"},
       "deleted\n",
       {"BACKUP.TXT"}},
      {"IF EXIST with a wildcard and DIR\\NUL",
       {"@IF EXIST *.TXT ECHO text", "@IF EXIST *.DOC ECHO doc", "@IF EXIST SUB\\NUL ECHO folder",
        "@IF EXIST SUB ECHO not a file"},
       {},
       {"A.TXT", "SUB/"},
       "text\nfolder\n",
       {"A.TXT", "SUB"}},
      {"IF EXIST takes a quoted long name as DIR shows it",
       {"@ECHO OFF", "IF NOT EXIST \"My Backup\\data copy.txt\" GOTO NOBACKUP", "DEL DATA.TXT",
        "ECHO deleted", "GOTO END", ":NOBACKUP", "ECHO kept", ":END"},
       {},
       {"DATA.TXT", "My Backup/", "My Backup/data copy.txt"},
       "deleted\n",
       {"My Backup"}},
      {"FOR keeps a quoted name whole",
       {"@FOR %%F IN (\"My Backup\\data copy.txt\" A.TXT) DO ECHO [%%F]",
        "@FOR %%F IN (\"My Backup\\*.TXT\") DO TYPE %%F"},
       {},
       {"A.TXT", "My Backup/", "My Backup/data copy.txt"},
       "[\"My Backup\\data copy.txt\"]\n[A.TXT]\nx",
       {"A.TXT", "My Backup"}},
      {"ERRORLEVEL n is at least n",
       {"@ECHO OFF", "sh -c \"exit 3\"", "IF ERRORLEVEL 4 ECHO four", "IF ERRORLEVEL 3 ECHO three",
        "IF ERRORLEVEL 1 ECHO one", "IF NOT ERRORLEVEL 3 ECHO below", "true",
        "IF NOT ERRORLEVEL 1 ECHO zero"},
       {},
       {},
       "three\none\nzero\n",
       {}},
      {"SHIFT walks past the ninth",
       {"@ECHO OFF", ":LOOP", "IF \"%1\"==\"\" GOTO END", "ECHO %1", "SHIFT", "GOTO LOOP", ":END",
        "ECHO %0"},
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
       {},
       "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nk\n",
       {}},
      {"FOR over a set",
       {"@FOR %%V IN (one two,three;four) DO ECHO [%%V]"},
       {},
       {},
       "[one]\n[two]\n[three]\n[four]\n",
       {}},
      {"FOR over a wildcard, with its folder",
       {"@FOR %%F IN (*.TXT SUB\\*.TXT) DO ECHO %%F", "@FOR %%F IN (*.TXT) DO DEL %%F"},
       {},
       {"b.txt", "A.TXT", "C.DAT", "SUB/", "SUB/in.txt"},
       "A.TXT\nB.TXT\nSUB\\IN.TXT\n",
       {"C.DAT", "SUB"}},
      {"FOR runs a program for each",
       {"@FOR %%N IN (1 2) DO sh -c \"printf %%N >> ran\""},
       {},
       {},
       "",
       {"ran"}},
      {"labels: eight characters count, any case",
       {"@GOTO longlabel2", "@ECHO skipped", ":LONGLABEL1", "@ECHO here", "@GOTO nowhere",
        "@ECHO never"},
       {},
       {},
       "here\nLabel not found\n",
       {}},
      {"PAUSE takes any key",
       {"@PAUSE", "@ECHO after"},
       {},
       {},
       "Press any key to continue . . .\nafter\n",
       {}},
      {"ECHO. and ECHO with variables",
       {"@ECHO.", "@ECHO %TAVBATCH%!", "@ECHO [%UNSET%]", "@ECHO 100%%"},
       {},
       {},
       "\nset here!\n[]\n100%\n",
       {}},
      {"echo of lines, @ and ECHO OFF",
       {"REM one", "@REM two", "ECHO OFF", "REM three"},
       {},
       {},
       "\nC:\\>REM one\n\nC:\\>ECHO OFF\n",
       {}},
      {"EXIT ends the called file and the caller",
       {"@CALL INNER", "@ECHO not after exit"},
       {},
       {"INNER.BAT"},
       "inner\n",
       {"INNER.BAT"}},
  };
  ::setenv("TAVBATCH", "set here", 1);
  Options.ReadKey = [] { return 'q'; };
  for (const Case& c : cases) {
    // Empties C: so that the final listing shows only this case's files. Root itself stays, since
    // it is the current directory of C:.
    for (const auto& e : std::filesystem::directory_iterator(Root))
      std::filesystem::remove_all(e.path());
    for (const std::string& f : c.files) {
      if (f.back() == '/')
        MakeDir(f.substr(0, f.size() - 1));
      else if (f == "INNER.BAT")
        WriteBatch(f, {"@ECHO inner", "@EXIT", "@ECHO not after exit"});
      else
        Write(f);
    }
    std::ofstream out(Root + "/T.BAT", std::ios::binary);
    for (const std::string& l : c.lines) out << l << "\r\n";
    // Closing writes out the buffered lines, which must be on disk before RunBatch opens the file.
    out.close();
    Echoed.clear();
    std::string err;
    EXPECT_GE(RunBatch("C:\\T.BAT", c.args, Options, err), 0) << c.why << ": " << err;
    EXPECT_EQ(Echoed, c.echoed) << c.why;
    std::vector<std::string> left = ListFolder(Root);
    // T.BAT is the harness's own file, so it is taken out before comparing with the files the case
    // expects.
    left.erase(std::remove(left.begin(), left.end(), "T.BAT"), left.end());
    EXPECT_EQ(left, c.after) << c.why;
  }
  ::unsetenv("TAVBATCH");
}

// The rule that splits DOS commands from the host shell's lines, the same in
// batch files, entries and the DOS window.
TEST(DosCommandLine, WhichLinesAreDos) {
  // The text alone decides, with no look at the disk: DOOM is not a DOS line even in capitals
  // because it is no DOS command. A command name may be followed directly by a dot or slash, as in
  // cd.. and dir/w, but not by more of a word, as in dir2 or set-up.sh.
  struct Case {
    const char* line;
    bool dos;
  } cases[] = {
      {"ECHO %PATH%", true},
      {"echo Hello; date +%Y", false},  // ';' is the host shell's
      {"echo low; touch RAN.FLG", false},
      {"echo $HOME", false},
      {"echo 'two words'", false},     // a pair of single quotes
      {"ECHO Don't panic", true},      // one apostrophe is text
      {"ECHO Save; then quit", true},  // no host shell has ECHO in capitals
      {"Echo $HOME", true},
      {"IF ==x GOTO END", true},  // DOS's syntax error, not a host line
      {"echo `id`", false},
      {"cd / && touch x", false},
      {"sort < in", false},
      {"ECHO (C) 1991 > NOTES.TXT", true},  // DOS's redirection
      {"DIR | sort", true},                 // DOS's pipe
      {"CD \"C:\\A&B;C\"", true},           // inside double quotes
      {"PATH C:\\TAVORA;C:\\DOS", true},    // PATH's ';'
      {"SET PROMPT=$P$G", true},            // PROMPT's '$'
      {"REM don't; do $this", true},
      {"IF EXIST X echo a; echo b", true},  // IF's own part is DOS; its command is judged alone
      {"FOR %V IN (a b) DO printf '%s' %V", true},
      {"for i in 1 2; do echo $i; done", false},
      {"if [ -f x ]; then echo y; fi", false},
      {"cd..", true},
      {"ECHO.", true},
      {"dir/w", true},
      {"D:", true},
      {"dir2", false},
      {"ls -l", false},
      {"set-up.sh", false},
      {"DOOM", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDosCommandLine(c.line), c.dos) << c.line;
}
