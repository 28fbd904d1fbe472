// The batch files Goto Dir and Execute leave, run by the batch runner as
// the launcher runs them; and the status lines.
#include "filemgr/batchfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "filemgr/statuslines.h"
#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "treesupport.h"

namespace {

// Checks generated batch text by its effect: Run stores the text on C:, hands it to the batch
// runner and returns what was echoed, and the tests then look at the current drive, the
// directories and the files left behind. The current drive and directories are state in dos:: that
// outlives a Run, so order matters between runs. The status rows need no drives and are compared
// as whole strings.
class BatchFiles : public TempDrives {
 protected:
  // Runs the text as C:\TAVCPROG.BAT; what it echoed.
  std::string Run(const std::string& text) {
    Write("TAVCPROG.BAT", text);
    dos::BatchOptions o;
    std::string echoed, error;
    o.Echo = [&](std::string_view s) { echoed += s; };
    EXPECT_GE(dos::RunBatch("C:\\TAVCPROG.BAT", {}, o, error), 0) << error;
    return echoed;
  }
};

TEST_F(BatchFiles, GotoDirEndsInTheChosenDirectory) {
  EXPECT_EQ(GotoDirBatch("D:\\"),
            "ECHO OFF\r\nD:\r\nCD \"D:\\\"\r\nECHO Type \"M\" to return to Tavora\r\n");
  // Names that a shell or the runner would read as something else.
  for (const char* dir : {"A&B", "%1%PATH%", "X;Y"}) {
    MakeDirs(dir, 1);
    std::string dosDir = "D:\\" + std::string(dir);
    if (std::string(dir) == "X;Y") dosDir = "D:\\X_Y~1";  // not 8.3: its alias
    std::string echoed = Run(GotoDirBatch(dosDir));
    EXPECT_EQ(dos::CurrentDrive(), 'D') << dir;
    EXPECT_EQ(dos::CurrentDir('D'), dosDir) << dir;
    EXPECT_NE(echoed.find("Type \"M\" to return to Tavora"), std::string::npos) << echoed;
    // Back to the starting state for the next name. Without this the drive check would pass on the
    // D: left over from the last round, even if the batch file did nothing.
    dos::SetCurrentDrive('C');
    dos::ChDir("D:\\");
  }
}

TEST_F(BatchFiles, ExecuteRunsTheProgramInItsFolderAndComesBack) {
  Write("TOOLS/my tool.sh", "#!/bin/sh\npwd > ../ran.txt\n", 1);
  ::chmod(At("TOOLS/my tool.sh", 1).c_str(), 0755);
  Write("TOOLS/GO.BAT", "@ECHO OFF\r\nECHO batch ran\r\n", 1);
  Run(ExecuteBatch("D:\\TOOLS", "MYTOOL~1.SH", "my tool.sh", "C:\\"));
  // The script writes to ../ran.txt, so the file reaches the root of D: only if the program was
  // started inside TOOLS.
  EXPECT_EQ(Read("ran.txt", 1), At("TOOLS", 1) + "\n");
  EXPECT_EQ(dos::CurrentDrive(), 'C') << "back in the start directory";
  std::string echoed = Run(ExecuteBatch("D:\\TOOLS", "GO.BAT", "GO.BAT", "C:\\"));
  EXPECT_EQ(echoed, "batch ran\n");
  EXPECT_EQ(dos::CurrentDrive(), 'C') << "CALLed: the lines after it ran";
}

TEST(StatusLines, Rows) {
  // Sizes too wide for their column go to a larger unit, rounded up: 5000000000 / 1024 is
  // 4882812.5 and shows as 4882813K. Negative free space shows as 0.
  struct Case {
    std::string got, expected;
  } cases[] = {
      {ListStatusRow("Origin: ", "C:", "*.*", 1000, 1),
       "Origin: C:\\*.*                                   1000 bytes     1 files   "},
      {ListStatusRow("Target: ", "C:\\A\\VERY\\LONG\\PATH\\OF\\FOLDERS\\BELOW\\THE\\ROOT", "*.TXT",
                     5000000000, 12),
       "Target: C:\\...\\FOLDERS\\BELOW\\THE\\ROOT\\*.TXT  4882813K bytes    12 files   "},
      {SortStatusRow(2, 123456, 0, 0),
       "Sort:   Date/Time     123456 free on target" + std::string(20, ' ')},
      {SortStatusRow(0, -5, 1, 1000),
       "Sort:   Name               0 free on target      1000 bytes     1 tagged  "},
      {SortStatusRow(5, int64_t{3} << 40, 2, 10),
       "Sort:   Rev Size    3145728M free on target        10 bytes     2 tagged  "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // With nothing tagged the row is 8 columns of label, 20 of sort name and free space, 15 of "
  // free on target" and 20 blanks: 63.
  EXPECT_EQ(SortStatusRow(1, 0, 0, 0).size(), 63u);
}

}  // namespace
