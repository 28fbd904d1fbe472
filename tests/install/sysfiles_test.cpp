// The AUTOEXEC.BAT and CONFIG.SYS rewrites as tables of lines, and their
// application to a boot drive folder with backups.
#include "install/sysfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/unprivileged.h"
#include "testfiles.h"

namespace {

using Lines = std::vector<std::string>;
// Without a backslash at the end, the form in which it is put into the PATH lines.
const std::string Install = "C:\\TAVORA";

// Each row is one line of the file, followed by an M line so that no M has to be added and only
// the treatment of the first line shows.
TEST(RewriteAutoexec, PathLines) {
  struct Case {
    std::string Read, Written, Why;
  } cases[] = {
      {"PATH C:\\DOS", "PATH C:\\TAVORA;C:\\DOS", ""},
      {"SET PATH=C:\\DOS", "SET PATH=C:\\TAVORA;C:\\DOS", ""},
      {"PATH = C:\\DOS", "PATH = C:\\TAVORA;C:\\DOS", ""},
      {"PATH C:\\TAVORA;C:\\DOS", "PATH C:\\TAVORA;C:\\DOS", "already there"},
      {"path c:\\dos;c:\\tavora\\", "path c:\\dos;c:\\tavora\\", "case and trailing backslash"},
      {"PATH=C:\\DOS", "PATH=C:\\TAVORA;C:\\DOS", ""},
      {"  @path  c:\\dos", "  @path  C:\\TAVORA;c:\\dos", "blanks in front kept in place"},
      {"set   path = c:\\dos", "set   path = C:\\TAVORA;c:\\dos", ""},
      {"PATH C:\\TAVORA2;C:\\DOS", "PATH C:\\TAVORA;C:\\TAVORA2;C:\\DOS", "whole entries compared"},
      {"PATH C:\\OLD\\TAVORA", "PATH C:\\TAVORA;C:\\OLD\\TAVORA", "whole entries compared"},
      {"PATH %PATH%;C:\\BIN", "PATH C:\\TAVORA;%PATH%;C:\\BIN", ""},
      {"PATH;C:\\DOS", "PATH C:\\TAVORA;;C:\\DOS", "the keyword stays a word of its own"},
      {"REM set the path", "REM set the path", "a remark is no PATH command"},
      {"SET PATHEXT=.COM", "SET PATHEXT=.COM", "another variable"},
      {"ECHO PATH C:\\DOS", "ECHO PATH C:\\DOS", ""},
      {"C:\\UTIL\\PATHFIND.EXE", "C:\\UTIL\\PATHFIND.EXE", ""},
      {std::string(300, 'x'), std::string(300, 'x'), "a long line is not cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Read + " " + c.Why);
    Lines out = RewriteAutoexec({c.Read, "M"}, Install);
    bool isPath = IsPathCommand(c.Read);
    // A file without any PATH command gets one on top. Such rows therefore expect an extra first
    // line, with their own line unchanged below it.
    Lines expected = isPath ? Lines{c.Written, "M"} : Lines{"PATH = C:\\TAVORA", c.Written, "M"};
    EXPECT_EQ(out, expected);
  }
}

TEST(RewriteAutoexec, WholeFiles) {
  // The rows show the rules for a whole file: every PATH command gets the folder, a file that sets
  // none gets a new line on top, and M goes to the end unless it is there already. KV lines are
  // removed in any case, but only when nothing else is on the line.
  struct Case {
    const char* Why;
    Lines Read, Written;
  } cases[] = {
      {"empty", {}, {"PATH = C:\\TAVORA", "M"}},
      {"no PATH: added on top, M at the end",
       {"@ECHO OFF", "PROMPT $P$G"},
       {"PATH = C:\\TAVORA", "@ECHO OFF", "PROMPT $P$G", "M"}},
      {"a bare PATH only shows it", {"PATH"}, {"PATH = C:\\TAVORA", "PATH", "M"}},
      {"M already there (any case)", {"PATH C:\\DOS", "m"}, {"PATH C:\\TAVORA;C:\\DOS", "m"}},
      {"the old launcher KV goes, with a blank it stays",
       {"PATH C:\\DOS", "kv", "KV ", "KV"},
       {"PATH C:\\TAVORA;C:\\DOS", "KV ", "M"}},
      {"every PATH command",
       {"PATH C:\\DOS", "SET PATH=%PATH%;D:\\"},
       {"PATH C:\\TAVORA;C:\\DOS", "SET PATH=C:\\TAVORA;%PATH%;D:\\", "M"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // The result is fed back in. The folder is then in each PATH command and M is there, so
    // nothing may be added twice.
    Lines once = RewriteAutoexec(c.Read, Install);
    EXPECT_EQ(once, c.Written);
    EXPECT_EQ(RewriteAutoexec(once, Install), once) << "a second run changes nothing";
  }
}

TEST(RewriteConfigSys, FilesAndBuffers) {
  // The least value is 20 for both. A lower one is replaced by a line in the fixed spelling,
  // FILES=10 as FILES = 20, while a value that is high enough keeps its line as the user wrote it.
  // A missing statement goes in front, FILES before BUFFERS. A value that is no number of up to 16
  // bits, such as 99999, is left alone and reported.
  struct Case {
    const char* Why;
    Lines Read, Written, Messages;
  } cases[] = {
      {"empty", {}, {"FILES = 20", "BUFFERS = 20"}, {}},
      {"raised", {"FILES=10", "BUFFERS=15"}, {"FILES = 20", "BUFFERS = 20"}, {}},
      {"enough stays", {"FILES=30", "buffers = 40"}, {"FILES=30", "buffers = 40"}, {}},
      {"missing one added in front",
       {"DEVICE=C:\\DOS\\HIMEM.SYS", "FILES=40"},
       {"BUFFERS = 20", "DEVICE=C:\\DOS\\HIMEM.SYS", "FILES=40"},
       {}},
      {"secondary buffer count kept",
       {"FILES=20", "BUFFERS=15,0"},
       {"FILES=20", "BUFFERS = 20,0"},
       {}},
      {"secondary count with enough buffers",
       {"FILES=20", "BUFFERS=25, 8"},
       {"FILES=20", "BUFFERS=25, 8"},
       {}},
      {"trailing blank read", {"FILES=10 ", "BUFFERS=20"}, {"FILES = 20", "BUFFERS=20"}, {}},
      {"keyword, not a substring: DEVICE=C:\\PROFILES\\X.SYS is no FILES line",
       {"DEVICE=C:\\PROFILES\\X.SYS", "BUFFERS=30"},
       {"FILES = 20", "DEVICE=C:\\PROFILES\\X.SYS", "BUFFERS=30"},
       {}},
      {"unreadable values kept with a message",
       {"FILES=many", "BUFFERS=10 20"},
       {"FILES=many", "BUFFERS=10 20"},
       {"Unable to modify FILES statement in CONFIG.SYS",
        "Unable to modify BUFFERS statement in CONFIG.SYS"}},
      {"beyond 16 bits",
       {"FILES=99999", "BUFFERS=20"},
       {"FILES=99999", "BUFFERS=20"},
       {"Unable to modify FILES statement in CONFIG.SYS"}},
      {"blank form", {"  files 8", "BUFFERS=20"}, {"FILES = 20", "BUFFERS=20"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    ConfigRewrite r = RewriteConfigSys(c.Read);
    EXPECT_EQ(r.Lines, c.Written);
    EXPECT_EQ(r.Messages, c.Messages);
    // Only the lines are compared: a value that cannot be read is still there in the second run.
    EXPECT_EQ(RewriteConfigSys(r.Lines).Lines, r.Lines) << "a second run changes nothing";
  }
}

// For tests that do not look at which backups were moved; that list is dropped here. Without a
// show function the messages go nowhere.
bool Modify(const std::string& boot, const std::string& install,
            const std::function<void(const std::string&)>& show = nullptr) {
  std::vector<KeptBackup> kept;
  return ModifySystemFiles(boot, install, show, kept);
}

// Makes each moved backup one string, old name>new name, so that the lists can be compared in
// order.
std::vector<std::string> Kept(const std::vector<KeptBackup>& kept) {
  std::vector<std::string> out;
  for (const KeptBackup& k : kept) out.push_back(k.Was + ">" + k.Now);
  return out;
}

// Missing files are treated as empty ones. There is nothing to save, so no .BAK appears beside
// them.
TEST(ModifySystemFiles, CreatesMissingFiles) {
  ScratchDir boot;
  ASSERT_TRUE(Modify(boot.Path(), Install));
  EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.BAT"), "PATH = C:\\TAVORA\r\nM\r\n");
  EXPECT_EQ(ReadBytes(boot / "CONFIG.SYS"), "FILES = 20\r\nBUFFERS = 20\r\n");
  EXPECT_EQ(ListFolder(boot.Path()), Lines({"AUTOEXEC.BAT", "CONFIG.SYS"}));
}

TEST(ModifySystemFiles, BacksUpThenRewritesAndASecondRunChangesNothing) {
  ScratchDir boot;
  // The \x1A is the end-of-file mark of DOS. The backup has to carry it, while the rewritten file
  // comes out without it.
  const std::string autoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\nKV\r\n\x1A";
  // Line feeds alone, unlike the other file, and a BUFFERS value that cannot be read: it stays as
  // it is and gives the one message.
  const std::string config = "files=8\nDEVICE=HIMEM.SYS\nBUFFERS=x\n";
  // In small letters on purpose: the file is found in any case and keeps its name, while its
  // backup gets the name in capitals.
  WriteBytes(boot / "autoexec.bat", autoexec);
  WriteBytes(boot / "CONFIG.SYS", config);
  Lines messages;
  auto show = [&](const std::string& m) { messages.push_back(m); };
  ASSERT_TRUE(Modify(boot.Path(), Install, show));
  EXPECT_EQ(ListFolder(boot.Path()),
            Lines({"AUTOEXEC.BAK", "CONFIG.BAK", "CONFIG.SYS", "autoexec.bat"}));
  EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.BAK"), autoexec) << "byte for byte";
  EXPECT_EQ(ReadBytes(boot / "CONFIG.BAK"), config);
  EXPECT_EQ(ReadBytes(boot / "autoexec.bat"), "@ECHO OFF\r\nPATH C:\\TAVORA;C:\\DOS\r\nM\r\n");
  EXPECT_EQ(ReadBytes(boot / "CONFIG.SYS"), "FILES = 20\nDEVICE=HIMEM.SYS\nBUFFERS=x\n")
      << "line ends as the file had them";
  EXPECT_EQ(messages, Lines({"Unable to modify BUFFERS statement in CONFIG.SYS"}));

  // Again: the files stay, the backups hold them as they were before this
  // run, and those of the first run are kept under numbers.
  struct stat before, after;
  // A file replaced by a new one under the same name would get another inode, so the number shows
  // what the contents cannot: the bytes would be the same either way.
  stat((boot / "autoexec.bat").c_str(), &before);
  std::vector<KeptBackup> kept;
  ASSERT_TRUE(ModifySystemFiles(boot.Path(), Install, show, kept));
  stat((boot / "autoexec.bat").c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino) << "not written again";
  EXPECT_EQ(ReadBytes(boot / "autoexec.bat"), "@ECHO OFF\r\nPATH C:\\TAVORA;C:\\DOS\r\nM\r\n");
  // A backup is made even when the rewrite has nothing to change. The one of the first run holds
  // other bytes and so moves to 001.
  EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.BAK"), ReadBytes(boot / "autoexec.bat"));
  EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.001"), autoexec);
  EXPECT_EQ(ReadBytes(boot / "CONFIG.001"), config);
  EXPECT_EQ(Kept(kept), Lines({"AUTOEXEC.BAK>AUTOEXEC.001", "CONFIG.BAK>CONFIG.001"}));
  // A third run finds backups that hold the files: nothing more is kept.
  kept.clear();
  ASSERT_TRUE(ModifySystemFiles(boot.Path(), Install, show, kept));
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(ListFolder(boot.Path()), Lines({"AUTOEXEC.001", "AUTOEXEC.BAK", "CONFIG.001",
                                            "CONFIG.BAK", "CONFIG.SYS", "autoexec.bat"}));
}

TEST(ModifySystemFiles, AnOlderBackupMovesToTheFirstFreeNumber) {
  // Kept lists the moves expected, and an empty Numbered means that nothing moves. Numbers are
  // tried from 001 upwards, and a name taken in any case counts: with AUTOEXEC.001 and
  // autoexec.002 there, the backup goes to 003. The old name is reported as it is spelled on the
  // drive.
  struct Case {
    const char* Why;
    std::vector<std::pair<std::string, std::string>> Before;  // files there
    Lines Kept;
    std::string Numbered;  // where the older backup went, holding "older\r\n"
  } cases[] = {
      {"no backup yet", {}, {}, ""},
      {"the same bytes", {{"AUTOEXEC.BAK", "PATH C:\\DOS\r\n"}}, {}, ""},
      {"another backup",
       {{"AUTOEXEC.BAK", "older\r\n"}},
       {"AUTOEXEC.BAK>AUTOEXEC.001"},
       "AUTOEXEC.001"},
      {"numbers taken, in any case",
       {{"autoexec.bak", "older\r\n"}, {"AUTOEXEC.001", "x"}, {"autoexec.002", "y"}},
       {"autoexec.bak>AUTOEXEC.003"},
       "AUTOEXEC.003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    ScratchDir boot;
    WriteBytes(boot / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    for (const auto& [name, bytes] : c.Before) WriteBytes(boot / name, bytes);
    std::vector<KeptBackup> kept;
    // The program's drive and the boot drive are independent: D:\SHELL goes into PATH, while the
    // files changed are those in the boot folder.
    ASSERT_TRUE(ModifySystemFiles(boot.Path(), "D:\\SHELL", nullptr, kept));
    EXPECT_EQ(Kept(kept), c.Kept);
    EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.BAK"), "PATH C:\\DOS\r\n") << "as it was just before";
    if (!c.Numbered.empty()) EXPECT_EQ(ReadBytes(boot / c.Numbered), "older\r\n");
    EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.BAT"), "PATH D:\\SHELL;C:\\DOS\r\nM\r\n");
  }
}

// DOS does not write a read-only file: the installation stops with
// "I/O error" before either file is touched.
TEST(ModifySystemFiles, ReadOnlySystemFilesAreRefusedAndNothingChanges) {
  // Each file has its turn. With CONFIG.SYS read-only, AUTOEXEC.BAT could be written and still
  // must not be, so both are checked before the first change; no backups are left either.
  for (const char* readOnly : {"AUTOEXEC.BAT", "CONFIG.SYS"}) {
    SCOPED_TRACE(readOnly);
    ScratchDir boot;
    WriteBytes(boot / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    WriteBytes(boot / "CONFIG.SYS", "FILES=8\r\n");
    chmod((boot / readOnly).c_str(), 0444);
    EXPECT_FALSE(Modify(boot.Path(), Install));
    EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
    EXPECT_EQ(ReadBytes(boot / "CONFIG.SYS"), "FILES=8\r\n");
    EXPECT_EQ(ListFolder(boot.Path()), Lines({"AUTOEXEC.BAT", "CONFIG.SYS"}));
  }
}

TEST(ModifySystemFiles, LeftoversOfAnInterruptedRunGo) {
  ScratchDir boot;
  // The pattern is .tav and exactly six more characters. The second name has only four and the
  // third has something after the six, so both stay.
  WriteBytes(boot / ".tavAb12Z9", "half a file");
  WriteBytes(boot / ".tavAb12", "not the pattern");
  WriteBytes(boot / ".tavAb12Z9.x", "nor this");
  ASSERT_TRUE(Modify(boot.Path(), Install));
  EXPECT_EQ(ListFolder(boot.Path()),
            Lines({".tavAb12", ".tavAb12Z9.x", "AUTOEXEC.BAT", "CONFIG.SYS"}));
}

TEST(ModifySystemFiles, FailsOnAnUnwritableDrive) {
  ScratchDir work;
  // The first case is a boot folder that does not exist at all.
  EXPECT_FALSE(Modify(work / "NOWHERE", Install));
  ScratchDir boot;
  WriteBytes(boot / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  // The folder can be read but not written. Such modes do not bind a privileged user, so the
  // attempt is made without privileges.
  chmod(boot.Path().c_str(), 0555);
  std::optional<int> changed =
      support::WithoutPrivileges([&] { return int(Modify(boot.Path(), Install)); });
  // Restored before the test can skip or fail, as the scratch folder could not be emptied
  // otherwise.
  chmod(boot.Path().c_str(), 0755);
  // No value means that the attempt could not be made at all, which is different from 0, a change
  // that was refused.
  if (!changed) GTEST_SKIP() << support::NoUnprivilegedChild;
  EXPECT_EQ(*changed, 0);
  EXPECT_EQ(ReadBytes(boot / "AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
  // The failed attempt leaves no backup, no new CONFIG.SYS and no temporary file behind.
  EXPECT_EQ(ListFolder(boot.Path()), std::vector<std::string>({"AUTOEXEC.BAT"}));
}

}  // namespace
