/*
 * Checks the configuration record and its file TAV.CFG, from default values through reading and
 * saving to the list of recent menus. The file tests map drive C: to a fresh host folder, so the
 * DOS path given to ReadConfig and SaveConfig ends at a real file that the test writes and reads
 * back by itself. These and the recent-menu tests work on the global ConfigRecord, which their
 * fixtures set to defaults first; the image tests use a record of their own.
 */
#include "services/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include "platform/dos/drives.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

// A start directory C:\ backed by a fresh host folder.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array and
    // not a literal.
    char tmpl[] = "/tmp/tavcfgXXXXXX";
    root_ = ::mkdtemp(tmpl);
    dos::Drive c;
    c.Letter = 'C';
    c.Host = root_;
    c.RealHost = fs::canonical(root_).string();
    dos::SetDriveTable({c});
    ConfigRecord.SetDefaults();
  }
  void TearDown() override {
    fs::remove_all(root_);
    // The record is global and outlives the fixture, so what a test changed must not reach the
    // next one.
    ConfigRecord.SetDefaults();
  }
  std::string HostFile() const { return root_ + "/TAV.CFG"; }
  void Write(const std::vector<uint8_t>& bytes) {
    // Opening truncates, so the file is exactly as long as the bytes; the temporary stream closes
    // at the end of the statement, before ReadConfig looks at the file.
    std::ofstream(HostFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> Read() const {
    std::ifstream in(HostFile(), std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string root_;
};

TEST(ConfigRecordImage, Defaults) {
  TConfigRecord r;
  // Bits 1, 2, 3, 4 and 7.
  EXPECT_EQ(r.Options(), 0x009E);
  EXPECT_EQ(r.Options2(), 0);
  EXPECT_EQ(r.DriveList(), "ABC");
  EXPECT_EQ(r.FloppyList(), "AB");
  EXPECT_EQ(r.Str(cfg::ofsMenuName, 8), "TAV");
  EXPECT_EQ(r.DoubleClick(), 8);
  EXPECT_EQ(r.SwapDir(), "");
  EXPECT_EQ(r.DateOrder(), 0);
  EXPECT_EQ(r.ClockMode(), 0);
  // Four groups of three words, 6 bytes apart: the first starts at byte 108, the last at 126 and
  // ends with byte 131.
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(r.Word(108 + 6 * g), 0x0012);
    EXPECT_EQ(r.Word(110 + 6 * g), 0x0008);
    EXPECT_EQ(r.Word(112 + 6 * g), 0x3B8C);
  }
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(r.Rights(n), 0xFFFF);
  EXPECT_EQ(r.Palette(), "");
  // Beep, chime, keep-menu, file-name line and EMS set; swap mode clear.
  EXPECT_TRUE(r.Option(optBeep) && r.Option(optChime) && r.Option(optKeepUserMenu) &&
              r.Option(optMenuFileLine) && r.Option(optUseEms));
  EXPECT_FALSE(r.Option(optSwapMode) || r.Option(optSmallFont) || r.Option(optSystemFiles));
}

TEST(ConfigRecordImage, StringLengthAboveRoomIsClamped) {
  TConfigRecord r;
  // The byte at a string's offset is its length, and a damaged file can claim more than the field
  // holds.
  r.Image[cfg::ofsFloppyList] = 200;  // room is 4
  EXPECT_EQ(r.FloppyList().size(), 4u);
  // The palette has room for 255, so even the largest length byte is taken whole.
  r.Image[cfg::ofsPalette] = 255;
  EXPECT_EQ(r.Palette().size(), 255u);
  r.SetStr(cfg::ofsLastActivity, cfg::roomLastActivity, std::string(60, 'x'));
  EXPECT_EQ(r.LastActivity(), std::string(45, 'x'));
  EXPECT_EQ(r.Image[cfg::ofsActivityFlag], 0) << "a long text must not run into the next field";
}

TEST_F(ConfigFile, MissingFileKeepsDefaults) {
  EXPECT_EQ(ReadConfig("C:\\"), ConfigRead::Missing);
  EXPECT_EQ(ConfigRecord.Image, TConfigRecord().Image);
}

TEST_F(ConfigFile, ReadsTheFirst628Bytes) {
  std::vector<uint8_t> bytes(700, 0);
  bytes[0] = 0x34;
  bytes[1] = 0x12;
  // The default is 0xFFFF, so a 0 here can only have come from the file.
  bytes[262] = 0;  // Rights1 = 0
  bytes[263] = 0;
  bytes[627] = 0xAB;
  bytes[628] = 0xCD;
  Write(bytes);
  ASSERT_EQ(ReadConfig("C:\\"), ConfigRead::Read);
  EXPECT_EQ(ConfigRecord.Options(), 0x1234);
  EXPECT_EQ(ConfigRecord.Rights(1), 0);
  EXPECT_EQ(ConfigRecord.Image[627], 0xAB);
}

TEST_F(ConfigFile, ShortFileIsUnreadableAndLeavesDefaults) {
  // One byte short of a record: nothing may be taken over, or 0x55 would show in the image.
  Write(std::vector<uint8_t>(627, 0x55));
  EXPECT_EQ(ReadConfig("C:\\"), ConfigRead::Unreadable);
  EXPECT_EQ(ConfigRecord.Image, TConfigRecord().Image);
}

TEST_F(ConfigFile, ReadOnlyFileIsReadable) {
  // Reading must not ask for write access, which mode 0444 refuses to an ordinary user.
  Write(std::vector<uint8_t>(628, 0));
  ::chmod(HostFile().c_str(), 0444);
  EXPECT_EQ(ReadConfig("C:\\"), ConfigRead::Read);
}

TEST_F(ConfigFile, DirectoryOfThatNameIsNoFile) {
  fs::create_directory(HostFile());
  EXPECT_FALSE(FileExists("C:\\TAV.CFG"));
  EXPECT_TRUE(PathExists("C:\\TAV.CFG"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_EQ(ReadConfig("C:\\"), ConfigRead::Missing);
  // Saving over a directory fails, says so, and leaves it.
  int err = 0;
  // The error starts at 0, so the check below proves that the failed save set it.
  EXPECT_FALSE(SaveConfig("C:\\", err));
  EXPECT_NE(err, 0);
  EXPECT_TRUE(fs::is_directory(HostFile()));
}

TEST_F(ConfigFile, FifoIsNoFile) {
  // Nobody writes to this pipe, so a check that simply opened it for reading would block.
  ASSERT_EQ(::mkfifo((root_ + "/PIPE").c_str(), 0600), 0);
  EXPECT_FALSE(FileExists("C:\\PIPE"));
}

TEST_F(ConfigFile, UnusedBytesSurviveASaveByteForByte) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(628);
  std::vector<uint8_t> bytes(ConfigSize);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  bytes[cfg::ofsLastActivity] = 3;  // short string; the room behind it is random
  Write(bytes);
  ASSERT_EQ(ReadConfig("C:\\"), ConfigRead::Read);
  ConfigRecord.SetOptions(static_cast<uint16_t>(ConfigRecord.Options() & ~optSwapMode));
  // Shorter than the stored 3 characters: only the length and two characters may change, and the
  // old third one stays.
  ConfigRecord.SetLastActivity("ab");
  int err = -1;
  ASSERT_TRUE(SaveConfig("C:\\", err)) << err;
  std::vector<uint8_t> expected = bytes;
  // The options word is stored low byte first, so the mask is split over bytes 0 and 1.
  expected[0] &= static_cast<uint8_t>(~optSwapMode & 0xFF);
  expected[1] &= static_cast<uint8_t>(~optSwapMode >> 8);
  expected[cfg::ofsLastActivity] = 2;
  expected[cfg::ofsLastActivity + 1] = 'a';
  expected[cfg::ofsLastActivity + 2] = 'b';
  EXPECT_EQ(Read(), expected);
  for (auto& e : fs::directory_iterator(root_))
    EXPECT_EQ(e.path().filename(), "TAV.CFG") << "no temporary file left behind";
}

// A session's words (a user's, or none before the log-in) are what the
// filter applies, yet a save of any kind writes the configured words: the
// next start never inherits one user's rights, nor the empty ones of a
// log-in that was waiting.
TEST_F(ConfigFile, SessionRightsNeverReachTheFile) {
  std::vector<uint8_t> bytes(ConfigSize, 0);
  bytes[cfg::ofsRights] = 0x34;  // Rights1 = 0x1234, the others 0
  bytes[cfg::ofsRights + 1] = 0x12;
  Write(bytes);
  ASSERT_EQ(ReadConfig("C:\\"), ConfigRead::Read);
  // Both sets differ from the configured words, and the second replaces the first without an end
  // in between.
  for (const std::array<uint16_t, 4>& session :
       {std::array<uint16_t, 4>{0, 0, 0, 0},
        std::array<uint16_t, 4>{0xFFFF, 0x0001, 0x8000, 0x7F}}) {
    ConfigRecord.SetSessionRights(session);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(ConfigRecord.Rights(n), session[n - 1]);
    int err = -1;
    ASSERT_TRUE(SaveConfig("C:\\", err)) << err;
    EXPECT_EQ(Read(), bytes);
  }
  ConfigRecord.EndSessionRights();
  EXPECT_EQ(ConfigRecord.Rights(1), 0x1234);
  EXPECT_EQ(ConfigRecord.Rights(2), 0);
  // Setting the defaults ends a session too.
  ConfigRecord.SetSessionRights({1, 1, 1, 1});
  // 0xFFFF below is neither the session's 1 nor the 0 read from the file.
  ConfigRecord.SetDefaults();
  EXPECT_FALSE(ConfigRecord.HasSessionRights());
  EXPECT_EQ(ConfigRecord.Rights(3), 0xFFFF);
}

// The saving at the end of a run writes only what changed; a longer file
// keeps what lies behind the record; a folder the user may not write to
// leaves the file and gives the error.
TEST_F(ConfigFile, SaveChangedConfigWritesOnlyWhatChangedAndKeepsTheTail) {
  int err = -1;
  ASSERT_TRUE(SaveChangedConfig("C:\\", err)) << "a missing file is written";
  EXPECT_EQ(Read(), std::vector<uint8_t>(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));

  // A save that replaces the file through a rename would give it a new inode number.
  struct stat before {
  }, after{};
  ::stat(HostFile().c_str(), &before);
  ASSERT_TRUE(SaveChangedConfig("C:\\", err));
  ::stat(HostFile().c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino) << "the same record is not written again";

  // 628 bytes of record and a tail of 100 counted bytes, 728 in all.
  std::vector<uint8_t> longer(ConfigRecord.Image.begin(), ConfigRecord.Image.end());
  for (int i = 0; i < 100; ++i) longer.push_back(static_cast<uint8_t>(i));
  Write(longer);
  // Changes the record, since an unchanged one would not be written.
  RememberMenu("WORK", "", 7);
  ASSERT_TRUE(SaveChangedConfig("C:\\", err)) << err;
  std::vector<uint8_t> back = Read();
  ASSERT_EQ(back.size(), longer.size());
  EXPECT_TRUE(std::equal(back.begin() + ConfigSize, back.end(), longer.begin() + ConfigSize));
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + ConfigSize),
            std::vector<uint8_t>(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));

  std::optional<int> refused = support::WithoutPrivileges([&] {
    ::chmod(root_.c_str(), 0555);
    // Without a change there would be nothing to save, and the call would succeed even in a
    // read-only folder.
    RememberMenu("OTHER", "", 1);
    int e = 0;
    bool saved = SaveChangedConfig("C:\\", e);
    // A save that succeeds against expectation gives -1, which fails the check for 5.
    return saved ? -1 : e;
  });
  ::chmod(root_.c_str(), 0755);
  // Skipping leaves the test at once, so the folder's mode is put back first; TearDown has to
  // delete what is in it.
  if (!refused) GTEST_SKIP() << support::NoUnprivilegedChild;
  EXPECT_EQ(*refused, 5) << "access denied";
  EXPECT_EQ(Read(), back) << "the old file stays";
}

class RecentMenus : public ::testing::Test {
 protected:
  void SetUp() override { ConfigRecord.SetDefaults(); }
  std::vector<std::string> Names() {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < cfg::RecentMenuCount; ++i)
      v.push_back(ConfigRecord.Recent(i).MenuName);
    return v;
  }
};

TEST_F(RecentMenus, NewNamesPushDownAndTheLastIsDropped) {
  // Five names fill the list; the sixth pushes out ONE, whose focus is then recalled as 0 instead
  // of the 1 given here.
  for (const char* n : {"ONE", "TWO", "THREE", "FOUR", "FIVE"}) RememberMenu(n, "P", 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"FIVE", "FOUR", "THREE", "TWO", "ONE"}));
  RememberMenu("SIX", "P", 6);
  EXPECT_EQ(Names(), (std::vector<std::string>{"SIX", "FIVE", "FOUR", "THREE", "TWO"}));
  EXPECT_EQ(RecalledFocus("SIX"), 6);
  EXPECT_EQ(RecalledFocus("ONE"), 0);
}

TEST_F(RecentMenus, AKnownNameExchangesWithTheFirst) {
  // Entered backwards, as each new name goes to the front.
  for (const char* n : {"E", "D", "C", "B", "A"}) RememberMenu(n, "", 0);
  ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // D at index 3 and A at index 0 change places while B, C and E stay; moving D to the front would
  // give D, A, B, C, E.
  RememberMenu("D", "PARENT", 42);
  EXPECT_EQ(Names(), (std::vector<std::string>{"D", "B", "C", "A", "E"}));
  EXPECT_EQ(ConfigRecord.Recent(0).ParentName, "PARENT");
  EXPECT_EQ(RecalledFocus("D"), 42);
  EXPECT_EQ(RecalledFocus("d"), 0) << "names compare case-sensitively";
}

}  // namespace
