// Drive validity through the DOS layer's drive table.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/critical.h"
#include "platform/dos/drives.h"
#include "services/paths.h"

namespace {

// Only its address matters here: the test looks for it to see that the handler was put back.
dos::CriticalAction AskUser(char, int, bool) { return dos::CriticalAction::Retry; }

// Swaps the process-wide drive table for one with a working C and an E whose folder is missing,
// and restores the old table afterwards.
class DriveValidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copies the drives themselves, since SetDriveTable below replaces the table they are found
    // in.
    for (char letter : dos::MappedDrives()) saved_.push_back(*dos::FindDrive(letter));
    // A writable array, because mkdtemp fills in the X's in place.
    char tmpl[] = "/tmp/tav_drivevalid_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder_ = tmpl;
    gone_ = folder_ + "/gone";
    ASSERT_EQ(mkdir(gone_.c_str(), 0700), 0);
    dos::Drive c, e;
    c.Letter = 'C';
    c.Host = c.RealHost = folder_;
    e.Letter = 'E';
    e.Host = e.RealHost = gone_;
    dos::SetDriveTable({c, e});
    rmdir(gone_.c_str());  // E stays in the table, its folder is gone
  }
  void TearDown() override {
    dos::SetDriveTable(saved_);
    // rmdir removes only an empty folder; the one inside it already went in SetUp.
    rmdir(folder_.c_str());
  }
  std::vector<dos::Drive> saved_;
  std::string folder_, gone_;
};

TEST_F(DriveValidTest, AsksTheDriveAndPutsTheHandlerBack) {
  dos::CriticalErrorHandler before = dos::SetCriticalErrorHandler(AskUser);
  struct Case {
    char letter;
    bool valid, listedInCE, listedInAB;
  } cases[] = {
      {'C', true, true, false},   {'c', true, true, false},
      {'D', false, false, false},  // not mapped
      {'E', false, false, false},  // mapped, but nothing there
      {'?', false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriveValid(c.letter), c.valid) << c.letter;
    // Being listed is not enough: E is in "CE" but has no folder, while C is valid but not in
    // "AB".
    EXPECT_EQ(DriveValidIfListed(c.letter, "CE"), c.listedInCE) << c.letter;
    EXPECT_EQ(DriveValidIfListed(c.letter, "AB"), c.listedInAB) << c.letter;
    EXPECT_EQ(dos::GetCriticalErrorHandler(), &AskUser)
        << "handler not restored after " << c.letter;
  }
  dos::SetCriticalErrorHandler(before);
}

}  // namespace
