// The installer's application on the headless screen: its dialogs as the user
// sees them, driven by keys.
#include "install/ui/installapp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/screen/headless.h"
#include "testfiles.h"

namespace {

using Lines = std::vector<std::string>;

// Drives C and A are folders under one scratch root, and A is current, so the program installs
// from the floppy to the hard disk. Each test lines up its keys and checks first, and app.Run()
// then plays them in that order; a check sees the screen as the keys before it left it. What is
// left on the drives and in app.Outcome is examined after Run returns.
class InstallScreen : public ::testing::Test {
 protected:
  // The drive table has to be in place before A can be made current. PATH is emptied because the
  // default installation path is looked for along it; with nothing to find, the dialog offers
  // C:\TAVORA whatever the host's own PATH holds.
  void SetUp() override {
    std::filesystem::create_directories(Root / "c");
    std::filesystem::create_directories(Root / "a");
    std::vector<dos::Drive> table{{'C', Root / "c", "", dos::DriveKind::Folder},
                                  {'A', Root / "a", "", dos::DriveKind::Folder}};
    dos::SetDriveTable(table);
    ASSERT_TRUE(dos::SetCurrentDrive('A'));
    SavedPath = dos::GetEnv("PATH");
    dos::SetEnv("PATH", "");
    // One archive for each disk. The member names come back in the progress lines and in the
    // folder listing after the installation.
    WriteBytes(Root / "a/TAV.PG1", BuildZip({{"TAV", "shell"}, {"TAV.OVR", "overlay"}}));
    WriteBytes(Root / "a/TAV.PG2", BuildZip({{"TAV.HLP", "help"}}));
    // The only file on C at the start: a listing with one entry means that nothing was installed,
    // and its PATH line shows whether the system files were changed.
    WriteBytes(Root / "c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  }
  void TearDown() override { dos::SetEnv("PATH", SavedPath); }

  // The rows of the screen that contain text, trimmed at the right.
  static std::string Screen(tv::THeadless& h) { return h.Screen(); }

  // Must stay ahead of Settings, which is built from a path inside it: members are initialised in
  // the order of declaration.
  ScratchDir Root;
  DriveSettingsFile Settings{Root / "drives"};
  std::string SavedPath;
};

// Finds the text anywhere on the screen, so it says nothing about the place, and text wrapped over
// two rows is not found as one string. Where the place or the wrapping matters, the tests use
// Text(column, row, width) instead.
bool Shows(tv::THeadless& h, const std::string& text) {
  return h.Screen().find(text) != std::string::npos;
}

// Leaving at the first dialog is the user's choice and no failure: exit code 0, and C still holds
// just AUTOEXEC.BAT.
TEST_F(InstallScreen, PathDialogAsShown) {
  auto& h = tv::UseHeadless();
  TInstallApp app;
  h.Check([&] {
    EXPECT_NE(h.Row(0).find(InstallTitle), std::string::npos) << h.Screen();
    EXPECT_TRUE(Shows(h, "Select Installation Path")) << h.Screen();
    // 75 by 17, centred below the title bar: columns 2..76, rows 4..20.
    EXPECT_EQ(h.Text(4, 6, 70),
              "Follow the instructions to install the program.  Installation WILL NOT");
    EXPECT_NE(h.Text(6, 14, 19).find("Installation Path"), std::string::npos) << h.Text(0, 14, 80);
    // The input field: column 8, row 15 is 6 across and 11 down inside a dialog whose corner is at
    // 2, 4.
    EXPECT_EQ(h.Text(8, 15, 9), "C:\\TAVORA");
    EXPECT_NE(h.Text(22, 18, 10).find("Ok"), std::string::npos);
    EXPECT_NE(h.Text(46, 18, 10).find("Cancel"), std::string::npos);
  });
  h.Key(tv::kbEsc).Check([&] {
    EXPECT_TRUE(Shows(h, "Cancel Installation?")) << h.Screen();
    EXPECT_TRUE(Shows(h, "Confirm"));
  });
  h.Key(tv::kbEnter);  // Yes, the first button
  app.Run();
  EXPECT_TRUE(app.Ran);
  EXPECT_EQ(app.Outcome.ExitCode, 0);
  EXPECT_TRUE(ListFolder(Root / "c").size() == 1);
}

// One long session: a refused path, a corrected one, a missing second disk, and then the offer to
// change the system files turned down. It is played once for each key that declines.
TEST_F(InstallScreen, WrongPathThenDiskChangeThenNoChanges) {
  // Kept in memory so that disk 2 can be put in later, in the middle of the session.
  std::string disk2 = ReadBytes(Root / "a/TAV.PG2");
  std::filesystem::remove(Root / "a/TAV.PG2");
  WriteBytes(Root / "c/CONFIG.SYS", "FILES=8\r\n");
  // Esc and No both decline the automatic change.
  for (uint16_t decline : {uint16_t(tv::kbAltN), uint16_t(tv::kbEsc)}) {
    SCOPED_TRACE(decline);
    // The second round needs the start of the first: no installed folder and no disk 2, which the
    // round before put there. Removing what does not exist is no error, so the first round passes
    // through here too.
    std::filesystem::remove_all(Root / "c/TAV");
    std::filesystem::remove(Root / "a/TAV.PG2");
    auto& h = tv::UseHeadless();
    TInstallApp app;
    // Ctrl-Y empties the field, so the typed text replaces the default instead of being added to
    // it; \r is Enter.
    h.Key(tv::kbCtrlY).Text("a:\\x\r").Check([&] {
      EXPECT_EQ(h.Text(23, 10, 34), "You cannot install this program to") << h.Screen();
      EXPECT_EQ(h.Text(23, 11, 13), "a floppy disk");
      EXPECT_TRUE(Shows(h, " Error "));
      EXPECT_TRUE(Shows(h, "Select Installation Path")) << "still under the message";
    });
    // Closing the message brings the path dialog back with the input in its normalised form, a:\x
    // as A:\X.
    h.Key(tv::kbEnter).Check([&] { EXPECT_EQ(h.Text(8, 15, 4), "A:\\X") << h.Screen(); });
    // Blanks around the path and the backslash at its end are dropped: the later screens name
    // C:\TAV.
    h.Key(tv::kbCtrlY).Text(" c:\\tav\\ \r").Check([&] {
      EXPECT_TRUE(Shows(h, "Installing Tavora")) << h.Screen();
      // The name takes 25 columns and the state follows: "Extracting: TAV" is 15 long, so ten
      // blanks come before "done".
      EXPECT_EQ(h.Text(4, 6, 29), "Extracting: TAV          done");
      EXPECT_EQ(h.Text(4, 7, 29), "Extracting: TAV.OVR      done");
      EXPECT_TRUE(Shows(h, "Insert Disk #2"));
      EXPECT_TRUE(Shows(h, " Confirm "));
    });
    h.Key(tv::kbEnter).Check([&] {
      EXPECT_TRUE(Shows(h, "Incorrect Disk")) << h.Screen();
      // Written while the message is up. Any earlier, and the answer to "Insert Disk #2" would
      // have found the disk, so "Incorrect Disk" would not appear.
      WriteBytes(Root / "a/TAV.PG2", disk2);
    });
    // The file is there now: disk 2 is unpacked without asking again.
    h.Key(tv::kbEnter).Check([&] {
      EXPECT_TRUE(Shows(h, "System File Modification Option")) << h.Screen();
      EXPECT_EQ(h.Text(9, 12, 55), "o  Modify PATH command in AUTOEXEC.BAT file to include:");
      EXPECT_EQ(h.Text(9, 13, 9), "   C:\\TAV");
      EXPECT_TRUE(Shows(h, "Automatically modify?"));
    });
    h.Key(decline).Check([&] {
      EXPECT_TRUE(Shows(h, "Installation Complete")) << h.Screen();
      // 75 by 21, centred: columns 2..76, rows 2..22.
      EXPECT_EQ(h.Text(4, 6, 69),
                "You did not select the automatic installation option so you must make");
      EXPECT_EQ(h.Text(9, 9, 55), "o  Modify PATH command in AUTOEXEC.BAT file to include:");
      EXPECT_EQ(h.Text(9, 10, 9), "   C:\\TAV");
      EXPECT_EQ(h.Text(9, 13, 26), "   BUFFERS = 20 or greater");
      EXPECT_EQ(h.Text(4, 17, 43), "\"User-defined Menus|Executing Batch Files\".");
      EXPECT_NE(h.Text(34, 20, 10).find("Ok"), std::string::npos);
    });
    h.Key(tv::kbEnter);
    app.Run();
    EXPECT_EQ(app.Outcome.ExitCode, 0);
    // No system file was changed, so there is nothing to reboot for.
    EXPECT_FALSE(app.Outcome.WarmBoot);
    // M.BAT is in neither archive; the installer writes it itself.
    EXPECT_EQ(ListFolder(Root / "c/TAV"), Lines({"M.BAT", "TAV", "TAV.HLP", "TAV.OVR"}));
    EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
    EXPECT_EQ(ReadBytes(Root / "c/CONFIG.SYS"), "FILES=8\r\n");
    // No .BAK files either: backups come only with the automatic change.
    EXPECT_EQ(ListFolder(Root / "c"), Lines({"AUTOEXEC.BAT", "CONFIG.SYS", "TAV"}));
  }
}

// Enter three times takes the default of each dialog: the path C:\TAVORA, Yes to the change, and
// Ok. Both archives are on A, so no disk is asked for.
TEST_F(InstallScreen, YesChangesTheSystemFilesAndAsksForTheReboot) {
  auto& h = tv::UseHeadless();
  TInstallApp app;
  h.Key(tv::kbEnter).Check([&] { EXPECT_TRUE(Shows(h, "Automatically modify?")) << h.Screen(); });
  h.Key(tv::kbEnter).Check([&] {
    // 75 by 14, centred: columns 2..76, rows 6..19.
    EXPECT_EQ(h.Text(4, 8, 59), "Tavora successfully installed.  Remove the program disk and")
        << h.Screen();
    EXPECT_EQ(h.Text(4, 14, 59), "Your computer will now reboot to complete the installation.");
    EXPECT_NE(h.Text(34, 17, 10).find("Ok"), std::string::npos);
  });
  h.Key(tv::kbEnter);
  app.Run();
  EXPECT_EQ(app.Outcome.ExitCode, 0);
  EXPECT_TRUE(app.Outcome.WarmBoot);
  EXPECT_EQ(app.Outcome.InstallPath, "C:\\TAVORA");
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAT"), "PATH C:\\TAVORA;C:\\DOS\r\nM\r\n");
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAK"), "PATH C:\\DOS\r\n");
}

// The note about the backup and its blank row make the box two rows taller. Centred again, it
// starts at row 5 instead of 6, which puts the reboot line at row 15 instead of 14 and Ok at 18
// instead of 17.
TEST_F(InstallScreen, TheCompletionScreenNamesAnOlderBackup) {
  WriteBytes(Root / "c/AUTOEXEC.BAK", "REM from before\r\n");
  auto& h = tv::UseHeadless();
  TInstallApp app;
  h.Key(tv::kbEnter).Check([&] { EXPECT_TRUE(Shows(h, "Automatically modify?")) << h.Screen(); });
  h.Key(tv::kbEnter).Check([&] {
    // 75 by 16 now, centred: columns 2..76, rows 5..20.
    EXPECT_EQ(h.Text(4, 7, 59), "Tavora successfully installed.  Remove the program disk and")
        << h.Screen();
    EXPECT_EQ(h.Text(4, 13, 59), "The earlier AUTOEXEC.BAK is kept as AUTOEXEC.001 beside it.");
    EXPECT_EQ(h.Text(4, 15, 59), "Your computer will now reboot to complete the installation.");
    EXPECT_NE(h.Text(34, 18, 10).find("Ok"), std::string::npos) << h.Screen();
  });
  h.Key(tv::kbEnter);
  app.Run();
  EXPECT_TRUE(app.Outcome.WarmBoot);
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.001"), "REM from before\r\n");
  EXPECT_EQ(ReadBytes(Root / "c/AUTOEXEC.BAK"), "PATH C:\\DOS\r\n");
}

TEST_F(InstallScreen, StartedFromTheWrongDisk) {
  std::filesystem::remove(Root / "a/TAV.PG1");
  auto& h = tv::UseHeadless();
  TInstallApp app;
  h.Check([&] {
    // One message text, wrapped by the box into three rows.
    EXPECT_EQ(h.Text(23, 10, 34), "You must be logged onto the Tavora") << h.Screen();
    EXPECT_EQ(h.Text(23, 11, 30), "disk to install - installation");
    EXPECT_EQ(h.Text(23, 12, 7), "aborted");
  });
  h.Key(tv::kbEnter);
  app.Run();
  EXPECT_EQ(app.Outcome.ExitCode, 1);
}

TEST_F(InstallScreen, DefaultPathFromKrvExeOnThePath) {
  std::filesystem::create_directories(Root / "c/OLD");
  // An empty file will do: the search goes by the name. C:\DOS, the first entry of PATH, does not
  // exist and is passed over.
  WriteBytes(Root / "c/OLD/KRV.EXE", "");
  dos::SetEnv("PATH", "C:\\DOS;C:\\OLD");
  auto& h = tv::UseHeadless();
  TInstallApp app;
  // The four blanks after the six characters of C:\OLD show that the offered path ends there,
  // without a backslash.
  h.Check([&] { EXPECT_EQ(h.Text(8, 15, 10), "C:\\OLD    ") << h.Screen(); });
  h.Key(tv::kbEsc).Key(tv::kbAltY);
  app.Run();
  EXPECT_EQ(app.Outcome.ExitCode, 0);
}

TEST_F(InstallScreen, MessageBoxGeometry) {
  auto& h = tv::UseHeadless();
  TInstallApp app;
  h.Key(tv::kbEsc).Check([&] {
    // 40 by 9 centred on the desktop (rows 1-24): columns 20-59, rows 8-16;
    // Yes, No and Cancel 10 wide, two apart, centred on row 6.
    EXPECT_EQ(h.Text(20, 8, 40).substr(0, 3), "╔");
    EXPECT_EQ(h.Text(23, 10, 20), "Cancel Installation?");
    // Ten for a button and two for the gap make steps of 12: columns 24, 36 and 48.
    EXPECT_NE(h.Text(24, 14, 10).find("Yes"), std::string::npos) << h.Screen();
    EXPECT_NE(h.Text(36, 14, 10).find("No"), std::string::npos);
    EXPECT_NE(h.Text(48, 14, 10).find("Cancel"), std::string::npos);
    EXPECT_EQ(h.Beeps(), 0u);
  });
  h.Key(tv::kbAltN).Check([&] { EXPECT_TRUE(Shows(h, "Select Installation Path")); });
  // The first Esc opens the question and the second answers it, which leads back to the path
  // dialog as No does.
  h.Key(tv::kbEsc).Key(tv::kbEsc).Check([&] { EXPECT_TRUE(Shows(h, "Select Installation Path")); });
  h.Key(tv::kbEsc).Key(tv::kbAltY);
  app.Run();
  EXPECT_EQ(app.Outcome.ExitCode, 0);
  EXPECT_EQ(ListFolder(Root / "c"), Lines({"AUTOEXEC.BAT"}));
}

}  // namespace
