// Environment: the options set by keys as a user sets them, TAV.CFG written
// whole with every byte the dialog does not own kept, the settings acting at
// once, and what the dialog refuses.
#include <gtest/gtest.h>

#include <random>

#include "platform/bios/mouse.h"
#include "platform/views/views.h"
#include "utilityshell.h"

namespace {

class EnvironmentTest : public UtilityShell {
 protected:
  // Bytes that belong to others, bits nobody tests, and what lies behind
  // each string's length: all of it must come back as it was.
  static void Scramble(TConfigRecord& c) {
    std::mt19937 rng(19);
    auto noise = [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) c.Image[i] = static_cast<uint8_t>(rng());
    };
    noise(36, 45);                                     // the menu name and its room
    noise(cfg::ofsDriveList + 4, cfg::ofsFloppyList);  // behind "ABC"
    noise(cfg::ofsFloppyList + 3, 36);                 // behind "AB"
    noise(cfg::ofsSwapDir + 1, cfg::ofsPrinterPort);   // behind the empty swap dir
    noise(108, 132);                                   // the four groups
    noise(179, 262);                                   // others' 83 bytes
    noise(270, 372);                                   // reserved word, recent menus
    c.SetOptions(static_cast<uint16_t>(c.Options() | 0x0001 | 0x0020 | 0x8000));
    c.SetOptions2(0x0104);
  }
};

TEST_F(EnvironmentTest, SavedByteForByteKeepingWhatOthersOwnAndActingAtOnce) {
  Scramble(ConfigRecord);
  ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  const TConfigRecord before = ConfigRecord;
  std::filesystem::create_directory(dir_ / "SWAP");
  auto& h = Open();
  ShellApp app;
  std::string row0;
  h.Command(cmEnvironment)
      .Key(tv::kbAltW)  // swap mode on
      .Key(tv::kbAltC)  // no hourly chime
      .Key(tv::kbAltE)  // no EMS
      .Key(tv::kbAltP)  // ask entry passwords
      .Key(tv::kbAltL)
      .Key(tv::kbDown)  // 24-hour clock
      .Key(tv::kbAltV)
      .Text("abcd")  // drives, typed in lower case
      .Key(tv::kbAltI)
      .Text("12")  // double click
      .Key(tv::kbAltS)
      .Text("c:\\swap")  // swap directory
      .Key(tv::kbEnter)
      .Idle()
      .Check([&] { row0 = h.RowCp437(0); });
  app.Run();

  TConfigRecord expected = before;
  expected.SetOptions(
      static_cast<uint16_t>((before.Options() | optSwapMode) & ~(optChime | optUseEms)));
  expected.SetOptions2(static_cast<uint16_t>(before.Options2() | opt2CheckPassword));
  expected.SetWord(cfg::ofsClockMode, 1);
  expected.SetStr(cfg::ofsDriveList, cfg::roomDriveList, "ABCD");
  expected.SetWord(cfg::ofsDoubleClick, 12);
  expected.SetStr(cfg::ofsSwapDir, cfg::roomSwapDir, "C:\\SWAP");
  std::string file = Read("TAV.CFG");
  ASSERT_EQ(file.size(), ConfigSize);
  for (std::size_t i = 0; i < ConfigSize; ++i)
    EXPECT_EQ(static_cast<uint8_t>(file[i]), expected.Image[i]) << "byte " << i;
  EXPECT_TRUE(ConfigRecord.Image == expected.Image);

  // At once: the swap engine, the mouse, the clock's form.
  EXPECT_FALSE(UseEmsSwap);
  EXPECT_EQ(bios::DoubleDelay, 12);
  EXPECT_NE(row0.find(" 0:00:00 "), std::string::npos) << row0;  // midnight, 24-hour
  EXPECT_EQ(row0.find("am"), std::string::npos) << row0;
}

// The swap directory typed as a host folder, as the printer's file may be:
// the drive's folder that shows it, or a refusal that says so.
TEST_F(EnvironmentTest, SwapDirectoryAsAHostFolder) {
  std::filesystem::create_directory(dir_ / "SWAP");
  struct Case {
    std::string typed;
    const char* kept;  // nullptr: refused
    const char* message;
  } cases[] = {
      {(dir_ / "SWAP").string(), "C:\\SWAP", nullptr},
      {"/proc", nullptr, "The swap directory must be on one of the drives"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ConfigRecord.SetDefaults();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    auto& h = Open();
    ShellApp app;
    std::string box;
    h.Command(cmEnvironment).Key(tv::kbAltS).Text(c.typed).Key(tv::kbEnter).Check([&] {
      box = h.Screen();
    });
    if (!c.kept) h.Key(tv::kbEnter).Key(tv::kbEsc);
    app.Run();
    if (c.kept) {
      EXPECT_EQ(ConfigRecord.SwapDir(), c.kept);
    } else {
      EXPECT_NE(box.find(std::string(c.message).substr(0, 24)), std::string::npos) << box;
      EXPECT_EQ(ConfigRecord.SwapDir(), "");
    }
  }
}

TEST_F(EnvironmentTest, RefusesWhatIsNotWholeAndStaysOpen) {
  struct Case {
    std::vector<uint16_t> keys;  // after the dialog opened
    const char* message;         // nullptr: accepted
    uint16_t rights1 = 0xFFFF, rights2 = 0xFFFF;
  } cases[] = {
      {{tv::kbAltV, '1', '2'}, "Invalid drive list"},
      {{tv::kbAltV, 'a', 'a'}, "Invalid drive list"},
      {{tv::kbAltF, 'x'}, "Floppy drives must be in the drive list"},
      {{tv::kbAltI, '0'}, "Double click must be 1 to 99 clock ticks"},
      {{tv::kbAltS, 'c', ':', '\\', 'n', 'o'}, "Swap directory not found"},
      {{tv::kbAltR, tv::kbTab, '|', 'l', 'p', 'r'},
       "Printer programs need the right to run programs",
       static_cast<uint16_t>(0xFFFF & ~0x0004),
       static_cast<uint16_t>(0xFFFF & ~0x2000)},
      {{tv::kbAltR, tv::kbTab, '|', 'l', 'p', 'r'},
       nullptr,  // DOS Shell allows it
       0xFFFF,
       static_cast<uint16_t>(0xFFFF & ~0x2000)},
      {{tv::kbAltR, tv::kbTab, 'r', 'e', 'l'}, "Printer file needs a full path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "accepted");
    ConfigRecord.SetDefaults();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    ConfigRecord.SetRights(1, c.rights1);
    ConfigRecord.SetRights(2, c.rights2);
    std::remove((dir + "/TAV.PRN").c_str());
    const std::string cfgBefore(ConfigRecord.Image.begin(), ConfigRecord.Image.end());
    auto& h = Open();
    ShellApp app;
    std::string box, after;
    h.Command(cmEnvironment);
    for (uint16_t k : c.keys) h.Key(k < 0x100 ? bios::KeyWordOf(static_cast<char>(k)) : k);
    h.Key(tv::kbEnter).Check([&] { box = h.Screen(); });
    if (c.message) h.Key(tv::kbEnter).Check([&] { after = h.Screen(); }).Key(tv::kbEsc);
    app.Run();
    if (c.message) {
      // The start of the message: the box wraps the rest.
      EXPECT_NE(box.find(std::string(c.message).substr(0, 24)), std::string::npos) << box;
      EXPECT_NE(after.find("Environment"), std::string::npos) << "the dialog stays" << after;
      EXPECT_EQ(Read("TAV.CFG"), cfgBefore);
      EXPECT_FALSE(Exists("TAV.PRN"));
    } else {
      EXPECT_NE(Read("TAV.PRN").find("LPT1=|lpr\r\n"), std::string::npos) << Read("TAV.PRN");
    }
  }
}

}  // namespace
