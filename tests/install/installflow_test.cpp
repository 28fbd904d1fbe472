// The installation routine with scripted answers in place of the dialogs, on
// drives mapped to scratch folders.
#include "install/installflow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "testfiles.h"

namespace {

using Lines = std::vector<std::string>;

// Answers the dialogs from queues and records what they showed.
class ScriptedUi : public InstallUi {
 public:
  // Taken from the front, one for each time the dialog opens; when none is left the dialog answers
  // Cancel.
  std::deque<std::string> PathInputs;  // "\x1b" answers Cancel
  // When none is left, every further message is answered with OK, so a test lists answers only
  // where something else, or the exact sequence, matters.
  std::deque<uint16_t> Answers;        // message box buttons, in order
  // Called once a message is recorded but before its answer is given, which lets a test change a
  // disk while the question is up.
  std::function<void(const std::string&)> OnMessage;
  bool Automatic = false;

  // Holds the path as the routine handed it over, before the scripted input replaces it.
  Lines Shown;  // path dialog contents, then message texts, in order
  Lines Messages;
  // Runs parallel to Messages: Flags[i] belongs to Messages[i].
  std::vector<uint16_t> Flags;
  Lines Progress;  // "x,y,width:text"
  // Goes up on open and down on close; 0 at the end means that each window opened was closed.
  int ProgressOpen = 0;
  std::string SystemDialogPath;
  int Completions = 0;
  bool CompletionAutomatic = false;

  // The path goes both ways: it comes in as the text to show and leaves as the input. On Cancel it
  // is left as it came.
  uint16_t PathDialog(std::string& path) override {
    Shown.push_back(path);
    if (PathInputs.empty()) return cmInstallCancel;
    std::string input = PathInputs.front();
    PathInputs.pop_front();
    if (input == "\x1b") return cmInstallCancel;
    path = input;
    return cmInstallOK;
  }
  uint16_t MsgBox(const std::string& text, uint16_t flags) override {
    Messages.push_back(text);
    Flags.push_back(flags);
    if (OnMessage) OnMessage(text);
    if (Answers.empty()) return cmInstallOK;
    uint16_t a = Answers.front();
    Answers.pop_front();
    return a;
  }
  void OpenProgress() override { ++ProgressOpen; }
  // Place and text are packed into one string, so that a whole run can be compared as a list. The
  // text may hold colons itself, so whoever splits an entry must do it at the first one.
  void ProgressText(int x, int y, int width, const std::string& text) override {
    Progress.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) +
                       ":" + text);
  }
  void CloseProgress() override { --ProgressOpen; }
  bool SystemFileDialog(const std::string& installPath) override {
    SystemDialogPath = installPath;
    return Automatic;
  }
  // The installation path is not recorded here; a test that needs it reads SystemDialogPath.
  void CompletionDialog(bool automatic, const std::string&, const Lines& notes) override {
    ++Completions;
    CompletionAutomatic = automatic;
    Notes = notes;
  }
  // What the last completion dialog was given to tell the user about files that were kept.
  Lines Notes;
};

// Drive C: and D: (the distribution disk, current) on scratch folders.
class InstallFlow : public ::testing::Test {
 protected:
  // The two archives hold four members in all. EMPTY.DAT has no bytes, so every full installation
  // also covers a member without data.
  void SetUp() override {
    std::filesystem::create_directories(Root / "c");
    std::filesystem::create_directories(Root / "d");
    Map({{'C', Root / "c"}, {'D', Root / "d"}});
    SavedPath = dos::GetEnv("PATH");
    dos::SetEnv("PATH", "");
    WriteBytes(Root / "d/TAV.PG1", BuildZip({{"TAV", "shell"}, {"TAV.OVR", "overlay"}}));
    WriteBytes(Root / "d/TAV.PG2", BuildZip({{"TAV.HLP", "help"}, {"EMPTY.DAT", ""}}));
  }
  void TearDown() override { dos::SetEnv("PATH", SavedPath); }

  // Replaces the whole table and makes D current again, so every list passed in has to contain D.
  // A test calls it a second time to lay the drives out differently.
  void Map(const std::vector<std::pair<char, std::string>>& drives) {
    std::vector<dos::Drive> table;
    for (const auto& [letter, host] : drives)
      table.push_back({letter, host, "", dos::DriveKind::Folder});
    dos::SetDriveTable(table);
    ASSERT_TRUE(dos::SetCurrentDrive('D'));
  }

  ScratchDir Root;
  // The file does not exist until a test writes it; the two that do use it to move drives, or try
  // to, while a disk is being changed.
  DriveSettingsFile Settings{Root / "drives"};
  std::string SavedPath;
};

TEST_F(InstallFlow, PathChecksInOrder) {
  // A plain file in the way: C:\FILE\SUB fails at its first part, and the message names that part
  // only.
  WriteBytes(Root / "c/FILE", "");
  // An empty Message means that the path is accepted. Normalised is what the dialog would show
  // next: trimmed, in capitals and with backslashes for slashes. An accepted path ends in a
  // backslash, while one that could not be created comes back without it.
  struct Case {
    std::string Input, Message, Normalised;
  } cases[] = {
      {"", "Installation path must be specified", ""},
      {"   ", "Installation path must be specified", ""},
      {"C", "Installation path must include drive and directory", "C\\"},
      {"\\TOOLS", "Installation path must include drive and directory", "\\TOOLS"},
      {"TAVORA", "Installation path must include drive and directory", "TAVORA"},
      {"a:\\x", "You cannot install this program to a floppy disk", "A:\\X"},
      {"B:\\", "You cannot install this program to a floppy disk", "B:\\"},
      {"Q:\\X", "Invalid drive specified for installation path", "Q:\\X"},
      {"C:", "Invalid installation path", "C:\\"},
      {"C:\\", "Invalid installation path", "C:\\"},
      {"c:\\\\\\", "Invalid installation path", "C:\\"},
      {"C:\\FILE\\SUB", "Unable to create C:\\FILE\\", "C:\\FILE\\SUB"},
      {"C:\\A*B", "Unable to create C:\\A*B\\", "C:\\A*B"},
      {"C:\\X\\..\\Y", "Unable to create C:\\X\\..\\", "C:\\X\\..\\Y"},
      {"C:\\TOOLONGNAME\\X", "Unable to create C:\\TOOLONGNAME\\", "C:\\TOOLONGNAME\\X"},
      {"  c:\\new\\dir\\  ", "", "C:\\NEW\\DIR\\"},
      {"C:\\NEW", "", "C:\\NEW\\"},
      {"c:/new/sub/", "", "C:\\NEW\\SUB\\"},
      {"C:/", "Invalid installation path", "C:\\"},
      // DOS devices are no directories, whatever the extension.
      {"C:\\AUX", "Unable to create C:\\AUX\\", "C:\\AUX"},
      {"C:\\NUL\\X", "Unable to create C:\\NUL\\", "C:\\NUL\\X"},
      {"C:\\TAV\\LPT1.DIR", "Unable to create C:\\TAV\\LPT1.DIR\\", "C:\\TAV\\LPT1.DIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Input);
    std::string path;
    EXPECT_EQ(CheckInstallPath(c.Input, path), c.Message);
    EXPECT_EQ(path, c.Normalised);
  }
  EXPECT_TRUE(std::filesystem::is_directory(Root / "c/NEW/DIR"));
  EXPECT_TRUE(std::filesystem::is_directory(Root / "c/NEW/SUB"));
  // The whole path is judged before the first folder is made. In C:\X\..\Y the second part is
  // refused, and X, which would be fine by itself, is not created.
  EXPECT_FALSE(std::filesystem::exists(Root / "c/X"));
  EXPECT_FALSE(std::filesystem::exists(Root / "c/TAV")) << "nothing made for a refused path";
}

// The current directory is searched first, then the entries of PATH in order, and the first
// KRV.EXE found decides. The earlier finds are left in place as the test goes on, so each new
// result shows which place wins.
TEST_F(InstallFlow, DefaultPathFollowsKrvExeOnThePath) {
  EXPECT_EQ(DefaultInstallPath(), "C:\\TAVORA");
  std::filesystem::create_directories(Root / "c/OLD");
  WriteBytes(Root / "c/OLD/KRV.EXE", "");
  dos::SetEnv("PATH", "C:\\DOS;C:\\OLD");
  EXPECT_EQ(DefaultInstallPath(), "C:\\OLD");
  WriteBytes(Root / "c/KRV.EXE", "");
  dos::SetEnv("PATH", "C:\\;C:\\OLD");
  // A root keeps its backslash, as C: alone would not name a directory; other folders come without
  // one.
  EXPECT_EQ(DefaultInstallPath(), "C:\\");
  WriteBytes(Root / "d/KRV.EXE", "");
  EXPECT_EQ(DefaultInstallPath(), "D:\\") << "the current directory first";
}

TEST_F(InstallFlow, WholeInstallationWithoutSystemFileChanges) {
  WriteBytes(Root / "c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  WriteBytes(Root / "c/CONFIG.SYS", "FILES=8\r\n");
  ScriptedUi ui;
  // The empty input is refused and the dialog opens a second time, so Shown has two entries.
  ui.PathInputs = {"", " c:\\tav\\ "};
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 0);
  EXPECT_FALSE(out.WarmBoot);
  EXPECT_EQ(ui.Shown, Lines({"C:\\TAVORA", ""})) << "the default, then the normalised input";
  EXPECT_EQ(ui.Messages, Lines({"Installation path must be specified"}));
  EXPECT_EQ(ui.Flags, std::vector<uint16_t>({0x0401}));
  EXPECT_EQ(ListFolder(Root / "c/TAV"), Lines({"EMPTY.DAT", "M.BAT", "TAV", "TAV.HLP", "TAV.OVR"}));
  EXPECT_EQ(ReadBytes(Root / "c/TAV/M.BAT"),
            "@ECHO OFF\r\nC:\r\nCD C:\\TAV\r\nTAV\r\nTAVCPROG\r\n");
  EXPECT_EQ(ui.SystemDialogPath, "C:\\TAV");
  EXPECT_EQ(ui.Completions, 1);
  EXPECT_FALSE(ui.CompletionAutomatic);
  EXPECT_EQ(ui.ProgressOpen, 0);
  // Each member has a row of its own, counted on from disk 1 to disk 2. The state starts at 27,
  // right behind the 25 columns of the name at 2, and "done" is written over the percentage.
  // EMPTY.DAT has nothing to read and still reaches 100%.
  EXPECT_EQ(ui.Progress, Lines({"2,2,25:Extracting: TAV", "27,2,11:100%", "27,2,11:done",
                                "2,3,25:Extracting: TAV.OVR", "27,3,11:100%", "27,3,11:done",
                                "2,4,25:Extracting: TAV.HLP", "27,4,11:100%", "27,4,11:done",
                                "2,5,25:Extracting: EMPTY.DAT", "27,5,11:100%", "27,5,11:done"}));
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAT"), "PATH C:\\DOS\r\n") << "No leaves them alone";
  EXPECT_EQ(ReadBytes(Root / "c/CONFIG.SYS"), "FILES=8\r\n");
  // Without the change there are no backups beside the system files.
  EXPECT_EQ(ListFolder(Root / "c"), Lines({"AUTOEXEC.BAT", "CONFIG.SYS", "TAV"}));
}

// AUTOEXEC.BAT is there and gets a backup; CONFIG.SYS is missing and is created with the two
// statements, with no backup to make. No older backup had to move, so the completion dialog has no
// notes.
TEST_F(InstallFlow, SystemFilesChangedOnRequest) {
  WriteBytes(Root / "c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ui.Automatic = true;
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 0);
  EXPECT_TRUE(out.WarmBoot);
  EXPECT_TRUE(ui.CompletionAutomatic);
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAT"), "PATH C:\\TAVORA;C:\\DOS\r\nM\r\n");
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAK"), "PATH C:\\DOS\r\n");
  EXPECT_EQ(ReadBytes(Root / "c/CONFIG.SYS"), "FILES = 20\r\nBUFFERS = 20\r\n");
  EXPECT_TRUE(ui.Notes.empty());
}

// Nothing is lost: the backups hold the files as they were just before,
// the older ones move to numbers, and the completion screen says which.
TEST_F(InstallFlow, OlderBackupsAreKeptAndNamed) {
  // Three situations in one run: AUTOEXEC.BAK differs from the file about to be saved and has to
  // move, CONFIG.BAK already holds the same bytes, and TAV.BAK has to move past the number 001,
  // which is taken.
  WriteBytes(Root / "c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  WriteBytes(Root / "c/AUTOEXEC.BAK", "from long ago\r\n");
  WriteBytes(Root / "c/CONFIG.SYS", "FILES=30\r\nBUFFERS=30\r\n");
  WriteBytes(Root / "c/CONFIG.BAK", "FILES=30\r\nBUFFERS=30\r\n");
  std::filesystem::create_directories(Root / "c/TAVORA");
  WriteBytes(Root / "c/TAVORA/TAV.CFG", "settings");
  WriteBytes(Root / "c/TAVORA/TAV.BAK", "older settings");
  WriteBytes(Root / "c/TAVORA/TAV.001", "oldest settings");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ui.Automatic = true;
  ASSERT_EQ(RunInstallation(ui).ExitCode, 0);
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAK"), "PATH C:\\DOS\r\n");
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.001"), "from long ago\r\n");
  EXPECT_FALSE(std::filesystem::exists(Root / "c/CONFIG.001")) << "the same bytes: nothing to keep";
  EXPECT_EQ(ReadBytes(Root / "c/TAVORA/TAV.BAK"), "settings");
  EXPECT_EQ(ReadBytes(Root / "c/TAVORA/TAV.002"), "older settings");
  EXPECT_EQ(ReadBytes(Root / "c/TAVORA/TAV.001"), "oldest settings");
  // TAV.BAK is named first because the program's own folder is dealt with before the system files.
  // CONFIG.BAK has no note, since nothing was moved.
  EXPECT_EQ(ui.Notes, Lines({"The earlier TAV.BAK is kept as TAV.002 beside it.",
                             "The earlier AUTOEXEC.BAK is kept as AUTOEXEC.001 beside it."}));
}

// A reinstallation lays the program's files down again, but the user's own
// menus stay: the distribution's sample menu is not put over one that is
// there (in any case of its name), and the completion screen says so.
TEST_F(InstallFlow, AReinstallationKeepsTheUsersMenus) {
  // Takes the place of the disk 2 written by SetUp. TAV.HLP shows that program files are replaced,
  // TAV.MNU meets a menu of the user's, and TOOLS.MNU meets none.
  WriteBytes(Root / "d/TAV.PG2", BuildZip({{"TAV.HLP", "new help"},
                                           {"TAV.MNU", "sample menu"},
                                           {"TOOLS.MNU", "sample tools"}}));
  std::filesystem::create_directories(Root / "c/TAVORA");
  WriteBytes(Root / "c/TAVORA/TAV.HLP", "old help");
  WriteBytes(Root / "c/TAVORA/tav.mnu", "my own menu");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ASSERT_EQ(RunInstallation(ui).ExitCode, 0);
  EXPECT_EQ(ReadBytes(Root / "c/TAVORA/TAV.HLP"), "new help");
  EXPECT_EQ(ReadBytes(Root / "c/TAVORA/tav.mnu"), "my own menu");
  // On a host that tells case apart both names could exist side by side, so the sample must not
  // turn up under its own spelling either.
  EXPECT_FALSE(std::filesystem::exists(Root / "c/TAVORA/TAV.MNU"));
  EXPECT_EQ(ReadBytes(Root / "c/TAVORA/TOOLS.MNU"), "sample tools") << "a menu not there yet comes";
  EXPECT_EQ(ui.Notes, Lines({"Your TAV.MNU is kept: the sample menu is not put over it."}));
}

// CONFIG.SYS is the read-only one, yet AUTOEXEC.BAT is unchanged too and neither has a backup: the
// refusal comes before the first write. The program's files were unpacked by then, so the TAVORA
// folder stays.
TEST_F(InstallFlow, AReadOnlySystemFileStopsTheChangeWithAnIoError) {
  WriteBytes(Root / "c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  WriteBytes(Root / "c/CONFIG.SYS", "FILES=8\r\n");
  chmod((Root / "c/CONFIG.SYS").c_str(), 0444);
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ui.Automatic = true;
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 1);
  EXPECT_FALSE(out.WarmBoot);
  EXPECT_EQ(ui.Messages, Lines({"I/O error - installation aborted"}));
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
  EXPECT_EQ(ReadBytes(Root / "c/CONFIG.SYS"), "FILES=8\r\n");
  EXPECT_EQ(ListFolder(Root / "c"), Lines({"AUTOEXEC.BAT", "CONFIG.SYS", "TAVORA"}));
}

TEST_F(InstallFlow, LeftoversOfAnInterruptedRunAreRemoved) {
  std::filesystem::create_directories(Root / "c/TAVORA");
  // A leftover is .tav and six more characters. The .tavrc beside it begins alike but is shorter,
  // so it has to survive.
  WriteBytes(Root / "c/TAVORA/.tavQx81Lm", std::string(1000, 'x'));
  WriteBytes(Root / "c/TAVORA/.tavrc", "the user's own");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ASSERT_EQ(RunInstallation(ui).ExitCode, 0);
  EXPECT_EQ(ListFolder(Root / "c/TAVORA"),
            Lines({".tavrc", "EMPTY.DAT", "M.BAT", "TAV", "TAV.HLP", "TAV.OVR"}));
}

TEST_F(InstallFlow, BootDriveOnTheHostRootIsNotChanged) {
  // C is the host's root directory here, and the folder that is otherwise C is reached as E.
  // Rewriting the system files would put them into the host's own root.
  Map({{'C', "/"}, {'D', Root / "d"}, {'E', Root / "c"}});
  ScriptedUi ui;
  ui.PathInputs = {"E:\\TAVORA"};
  ui.Automatic = true;
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 0);
  EXPECT_FALSE(out.WarmBoot);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Flags[0], 0x0401);
  // The user did say yes, but what counts is what was done: the message replaces the change, and
  // the completion dialog gets false.
  EXPECT_FALSE(ui.CompletionAutomatic) << "the changes to make by hand are listed";
  EXPECT_TRUE(std::filesystem::exists(Root / "c/TAVORA/M.BAT"));
}

TEST_F(InstallFlow, StartedAwayFromDiskOne) {
  std::filesystem::remove(Root / "d/TAV.PG1");
  std::filesystem::create_directory(Root / "d/TAV.PG1");  // a directory does not count
  ScriptedUi ui;
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 1);
  EXPECT_EQ(ui.Messages,
            Lines({"You must be logged onto the Tavora disk to install - installation aborted"}));
  // Disk 1 is looked for before anything is asked, so the path dialog never opens.
  EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(InstallFlow, CancelAtThePathDialog) {
  ScriptedUi ui;
  ui.PathInputs = {"\x1b", "\x1b", "\x1b"};
  // One answer for each Cancel. No and 11 both lead back to the path dialog, and Yes ends the run
  // with exit code 0.
  ui.Answers = {cmInstallNo, 11, cmInstallYes};
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 0);
  EXPECT_EQ(ui.Messages, Lines(3, "Cancel Installation?"));
  EXPECT_EQ(ui.Flags[0], 0x1303);
  EXPECT_EQ(ui.Shown.size(), 3u);
  EXPECT_TRUE(ListFolder(Root / "c").empty());
  EXPECT_EQ(ui.Completions, 0);
}

// The first OK finds no disk 2, which brings "Incorrect Disk" and the question again. The file is
// written while that second question is up, so its OK succeeds.
TEST_F(InstallFlow, DiskChange) {
  std::string disk2 = ReadBytes(Root / "d/TAV.PG2");
  std::filesystem::remove(Root / "d/TAV.PG2");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ui.Answers = {cmInstallOK, cmInstallOK, cmInstallOK};
  int asked = 0;
  ui.OnMessage = [&](const std::string& text) {
    // Counts the questions only; "Incorrect Disk" passes through here as well and must not be
    // taken for one.
    if (text == "Insert Disk #2" && ++asked == 2) WriteBytes(Root / "d/TAV.PG2", disk2);
  };
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 0);
  EXPECT_EQ(ui.Messages, Lines({"Insert Disk #2", "Incorrect Disk", "Insert Disk #2"}));
  EXPECT_EQ(ui.Flags, std::vector<uint16_t>({0x1403, 0x0401, 0x1403}));
  EXPECT_TRUE(std::filesystem::exists(Root / "c/TAVORA/TAV.HLP"));
}

TEST_F(InstallFlow, DiskChangeByPointingTheSourceDriveAtDiskTwo) {
  // The drive settings file maps D: to disk 2's folder once the question is
  // up; its other entries do not move the drive being installed to.
  std::filesystem::create_directories(Root / "disk2");
  std::filesystem::create_directories(Root / "elsewhere");
  std::filesystem::rename(Root / "d/TAV.PG2", Root / "disk2/TAV.PG2");
  // At the first question D still points to the folder without disk 2, so reading the settings
  // again changes nothing and the disk is incorrect.
  WriteBytes(Root / "drives", "C=" + Root / "elsewhere" + "\nD=" + Root / "d" + "\n");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  // More answers than the three messages need, with Cancel as the last: if disk 2 were not found
  // the run would end there instead of asking forever.
  ui.Answers = {cmInstallOK, cmInstallOK, cmInstallOK, cmInstallOK, cmInstallCancel};
  int asked = 0;
  ui.OnMessage = [&](const std::string& text) {
    if (text == "Insert Disk #2" && ++asked == 2)
      WriteBytes(Root / "drives", "C=" + Root / "elsewhere" + "\nD=" + Root / "disk2" + "\n");
  };
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 0);
  EXPECT_EQ(ui.Messages, Lines({"Insert Disk #2", "Incorrect Disk", "Insert Disk #2"}));
  // The files of both disks are in the folder that was C at the start, although the settings file
  // names another for C all along.
  EXPECT_EQ(ListFolder(Root / "c/TAVORA"),
            Lines({"EMPTY.DAT", "M.BAT", "TAV", "TAV.HLP", "TAV.OVR"}));
  EXPECT_TRUE(ListFolder(Root / "elsewhere").empty());
  EXPECT_EQ(dos::CurrentDir(), "D:\\");
}

// The settings file is there each time the disk is looked for, but it gives no table. D then stays
// on its old folder, which is where disk 2 turns up.
TEST_F(InstallFlow, AnUnreadableDriveTableLeavesTheDrivesAsTheyWere) {
  std::string disk2 = ReadBytes(Root / "d/TAV.PG2");
  std::filesystem::remove(Root / "d/TAV.PG2");
  WriteBytes(Root / "drives", "D=no/such/folder\n");  // not absolute: no table
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ui.Answers = {cmInstallOK, cmInstallOK, cmInstallOK};
  int asked = 0;
  ui.OnMessage = [&](const std::string& text) {
    if (text == "Insert Disk #2" && ++asked == 2) WriteBytes(Root / "d/TAV.PG2", disk2);
  };
  EXPECT_EQ(RunInstallation(ui).ExitCode, 0);
  EXPECT_EQ(ui.Messages, Lines({"Insert Disk #2", "Incorrect Disk", "Insert Disk #2"}));
  EXPECT_TRUE(std::filesystem::exists(Root / "c/TAVORA/TAV.HLP"));
}

// Unlike Cancel at the path dialog this ends with exit code 1, as half the program is already on
// the drive. M.BAT is missing because it is written only after the last disk.
TEST_F(InstallFlow, CancelAtTheDiskChangeEndsIncomplete) {
  std::filesystem::remove(Root / "d/TAV.PG2");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ui.Answers = {cmInstallCancel};
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 1);
  EXPECT_EQ(ui.Messages,
            Lines({"Insert Disk #2", "Installation incomplete - installation aborted"}));
  EXPECT_EQ(ListFolder(Root / "c/TAVORA"), Lines({"TAV", "TAV.OVR"})) << "disk 1 stays";
}

// The archives hold no TAV.CFG, so after the old one has become TAV.BAK there is none. This
// happens without the automatic change to the system files.
TEST_F(InstallFlow, OldConfigurationKeptAsBackup) {
  std::filesystem::create_directories(Root / "c/TAVORA");
  WriteBytes(Root / "c/TAVORA/TAV.CFG", "old settings");
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  EXPECT_EQ(RunInstallation(ui).ExitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(Root / "c/TAVORA/TAV.CFG"));
  EXPECT_EQ(ReadBytes(Root / "c/TAVORA/TAV.BAK"), "old settings");
}

TEST_F(InstallFlow, ArchiveErrorAborts) {
  // The last value spoils the check of this member; the archive can otherwise be read, and the
  // error comes up at the member itself.
  WriteBytes(Root / "d/TAV.PG2", BuildZip({{"TAV.HLP", "help", 0, 0, 0, 77}}));
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  InstallOutcome out = RunInstallation(ui);
  EXPECT_EQ(out.ExitCode, 1);
  EXPECT_EQ(ui.Messages, Lines({"Bad CRC, file is probably corrupted - installation aborted"}));
  // The third member, after the two of disk 1, so its state is on row 4. The run stops there,
  // before M.BAT is written.
  EXPECT_EQ(ui.Progress.back(), "27,4,11:error");
  EXPECT_FALSE(std::filesystem::exists(Root / "c/TAVORA/M.BAT"));
}

// Past two columns of 13 the list moves up a row for each new member: the
// window shows the last 26, and nothing is drawn outside them.
TEST_F(InstallFlow, ProgressHoldsAnyNumberOfMembers) {
  std::vector<TestMember> members;
  // 30 members here and 2 on disk 2 make 32. The window holds 26, so the first 6 are gone at the
  // end.
  for (int i = 0; i < 30; ++i) members.push_back({"F" + std::to_string(i), "x"});
  WriteBytes(Root / "d/TAV.PG1", BuildZip(members));
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ASSERT_EQ(RunInstallation(ui).ExitCode, 0);
  // Replays the drawing: a later text at the same place replaces the earlier one, which leaves
  // what the user sees at the end.
  std::map<std::string, std::string> window;  // the last text at each place
  for (const std::string& p : ui.Progress) {
    const std::string at = p.substr(0, p.find(':'));
    // stoi stops at the comma, so the first call reads x from the whole of it and the second reads
    // y from behind the comma.
    const int x = std::stoi(at), y = std::stoi(at.substr(at.find(',') + 1));
    // Names are at 2 and 37, states 25 columns further at 27 and 62, and rows 2 to 14 are the 13
    // of a column.
    EXPECT_TRUE((x == 2 || x == 27 || x == 37 || x == 62) && y >= 2 && y <= 14) << p;
    window[at] = p.substr(p.find(':') + 1);
  }
  EXPECT_EQ(window["2,2,25"], "Extracting: F6") << "members 0 to 5 moved out";
  EXPECT_EQ(window["2,14,25"], "Extracting: F18");
  // The first column ends with F18, 12 rows below F6, so F19 heads the second.
  EXPECT_EQ(window["37,2,25"], "Extracting: F19");
  EXPECT_EQ(window["37,12,25"], "Extracting: F29");
  EXPECT_EQ(window["62,12,11"], "done");
  EXPECT_EQ(window["37,13,25"], "Extracting: TAV.HLP") << "disk 2 goes on at the bottom";
  EXPECT_EQ(window["37,14,25"], "Extracting: EMPTY.DAT");
  EXPECT_EQ(window["62,14,11"], "done");
}

TEST_F(InstallFlow, ProgressMovesToASecondColumnAfterRow14) {
  std::vector<TestMember> members;
  for (int i = 0; i < 14; ++i)
    members.push_back({"F" + std::to_string(i), std::string(20000, 'x')});
  WriteBytes(Root / "d/TAV.PG1", BuildZip(members));
  ScriptedUi ui;
  ui.PathInputs = {"C:\\TAVORA"};
  ASSERT_EQ(RunInstallation(ui).ExitCode, 0);
  Lines starts;
  for (const std::string& p : ui.Progress)
    if (p.find("Extracting") != std::string::npos) starts.push_back(p.substr(0, p.find(':')));
  // 14 members of disk 1 and the 2 of disk 2. Rows 2 to 14 take the first 13, so starts[13] is the
  // first in the right column.
  ASSERT_EQ(starts.size(), 16u);
  EXPECT_EQ(starts[0], "2,2,25");
  EXPECT_EQ(starts[12], "2,14,25");
  EXPECT_EQ(starts[13], "37,2,25");
  EXPECT_EQ(starts[15], "37,4,25");
  // 20000 bytes stored: blocks of 4096 read.
  EXPECT_EQ(ui.Progress[1], "27,2,11: 20%");
  EXPECT_EQ(ui.Progress[5], "27,2,11:100%");
}

// Fractions are cut and not rounded: 99.99 percent stays 99, so 100% does not show before the last
// byte. The sizes near the 32-bit limit would overflow if multiplied by 100 in 32 bits. A total of
// zero counts as complete, which avoids a division by zero.
TEST(ProgressPercent, ThreeWideWithoutDecimals) {
  EXPECT_EQ(ProgressPercent(0, 1000), "  0%");
  EXPECT_EQ(ProgressPercent(8193, 204800), "  4%");
  EXPECT_EQ(ProgressPercent(4000000000u, 4000000001u), " 99%");
  EXPECT_EQ(ProgressPercent(0, 0), "100%");
}

}  // namespace
