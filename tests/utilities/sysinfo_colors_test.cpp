// System Info's figures against what the system knows, one window however
// often it is asked for; Color Selection's palette kept in TAV.CFG at the
// application's length and taken back at the next start.
#include <gtest/gtest.h>

#include "platform/views/views.h"
#include "utilityshell.h"

namespace {

using UtilityWindowsTest = UtilityShell;

// True when one line has the label starting at index 1, right after a single leading character,
// and the value anywhere in that same line.
bool HasLine(const std::vector<std::string>& lines, const std::string& label,
             const std::string& value) {
  for (const std::string& l : lines)
    if (l.find(label) == 1 && l.find(value) != std::string::npos) return true;
  return false;
}

TEST_F(UtilityWindowsTest, SystemInfoShowsTheSystemsOwnFigures) {
  ConfigRecord.SetOptions(ConfigRecord.Options() | optSwapMode);
  // Ports count from zero, so 1 is the port the report shows as LPT2; the target set below uses
  // the same index.
  ConfigRecord.SetWord(cfg::ofsPrinterPort, 1);
  ConfigRecord.SetLastActivity("Goto Dir: C:\\WORK");
  // The EMS stand-in as the program's start gives it, before any swap.
  setenv("TAV_EMS_KB", "1024", 1);
  InitSwapEngine();
  // Unset at once, so that the variable does not reach later tests in this process.
  unsetenv("TAV_EMS_KB");
  auto& h = Open();
  SetSystemInfoSources(
      {[] { return std::string("Tavora 9.9"); }, [] { return std::string("ADA"); }});
  std::string why;
  ASSERT_TRUE(SetPrinterTargetText(1, "|lpr", why));
  ShellApp app;
  std::vector<std::string> lines;
  int windows = 0;
  std::string screen;
  // The script is queued first and played by Run. The figures are captured inside it, while the
  // application is still running, and compared once Run has returned.
  h.Command(cmSystemInfo).Command(cmSystemInfo).Idle().Check([&] {
    lines = SystemInfoLines();
    windows = static_cast<int>(WindowCensus().size());
    screen = h.Screen();
  });
  app.Run();
  EXPECT_TRUE(HasLine(lines, "Version", "Tavora 9.9"));
  EXPECT_TRUE(HasLine(lines, "User", "ADA"));
  EXPECT_TRUE(HasLine(lines, "Start directory", StartDir));
  EXPECT_TRUE(HasLine(lines, "Configuration", "TAV.CFG"));
  EXPECT_TRUE(HasLine(lines, "Screen", "80 x 25"));
  EXPECT_TRUE(HasLine(lines, "Swap mode", "on, swap file C:\\TAV.SWP"));
  EXPECT_TRUE(HasLine(lines, "EMS", "1024 KB, used for swapping"));
  EXPECT_TRUE(HasLine(lines, "Printer", "LPT2: |lpr"));
  EXPECT_TRUE(HasLine(lines, "Last activity", "Goto Dir: C:\\WORK"));
  bool driveC = false;
  // Both pieces must stand in one line; a folder on C: and free space reported elsewhere would not
  // do.
  for (const std::string& l : lines)
    driveC = driveC || (l.find("C:  folder") != std::string::npos &&
                        l.find(" free of ") != std::string::npos);
  EXPECT_TRUE(driveC);
  EXPECT_EQ(windows, 1) << "asked twice, one window";
  EXPECT_NE(screen.find("System Info"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Tavora 9.9"), std::string::npos) << screen;
}

TEST_F(UtilityWindowsTest, ColorsAreKeptAtTheApplicationsLengthAndComeBack) {
  auto& h = Open();
  ShellApp app;
  const std::string builtIn = tv::AppPalette();
  // The Menus group, its first item (Normal), one foreground further, OK.
  h.Command(cmColorSelect).Key(tv::kbDown).Key(tv::kbAltF).Key(tv::kbRight).Key(tv::kbEnter);
  app.Run();
  std::string changed = builtIn;
  // The low four bits are the foreground and the high four the background, which stays. The step
  // wraps within the low half: 0x70 becomes 0x71, 0x7F becomes 0x70.
  changed[1] = static_cast<char>((builtIn[1] & 0xF0) | (((builtIn[1] & 0x0F) + 1) & 0x0F));
  EXPECT_TRUE(tv::AppPalette() == changed);
  std::string file = Read("TAV.CFG");
  // An assertion, since the reads below index into the file at fixed offsets.
  ASSERT_EQ(file.size(), ConfigSize);
  // A length byte precedes the colours, hence the + 1 below. The cast keeps a length above 127
  // from reading as negative.
  EXPECT_EQ(static_cast<uint8_t>(file[cfg::ofsPalette]), tv::AppPaletteSize);
  EXPECT_TRUE(file.substr(cfg::ofsPalette + 1, tv::AppPaletteSize) == changed);

  // The next start takes it back; Default puts the built-in one in again.
  tv::ResetPalette();
  // A second start within one process: with the palette already reset, the changed colours can
  // only come from the file. Routines are cleared before being registered again.
  auto& h2 = tv::UseHeadless();
  ClearCommandRoutines();
  ClearShellRoutines();
  OvrDone();
  StartDir.clear();
  StartServices();
  RegisterUtilityRoutines();
  ShellApp again;
  std::string atStart;
  // Queued ahead of the dialog, so it sees the loaded palette before Default replaces it.
  h2.Check([&] { atStart = tv::AppPalette(); });
  h2.Command(cmColorSelect).Key(tv::kbAltD).Key(tv::kbEnter);
  again.Run();
  EXPECT_TRUE(atStart == changed);
  EXPECT_TRUE(tv::AppPalette() == builtIn);
}

TEST_F(UtilityWindowsTest, AScreenWithoutColoursOffersNone) {
  auto& h = Open();
  h.SetColours(false);
  ShellApp app;
  std::string screen;
  h.Command(cmColorSelect).Check([&] { screen = h.Screen(); }).Key(tv::kbEnter);
  app.Run();
  EXPECT_NE(screen.find("This screen shows no colors"), std::string::npos) << screen;
  // No file at all passes, and so does a file whose palette length is zero; the file is read only
  // if it exists.
  EXPECT_FALSE(Exists("TAV.CFG") && Read("TAV.CFG").at(cfg::ofsPalette) != 0);
}

}  // namespace
