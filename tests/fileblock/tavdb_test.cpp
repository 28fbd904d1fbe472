// The tavdb tool: scripted sessions in process, and the real program for its
// exit codes and its lock against a second process.
#include <sys/wait.h>

#include <sstream>

#include "fileblock/tavdb.h"
#include "scratch.h"

namespace {

struct Step {
  std::vector<std::string> Args;
  std::string Input;
  int Rc;
  std::string Out;
  std::string Err;
};

struct Session {
  const char* Name;
  std::vector<Step> Steps;
};

const Session Sessions[] = {
    {"LoadAndRead",
     {{{"create", "P", "60", "8", "3d"}, "", 0, "", ""},
      {{"load", "P"}, "alpha\tx\thello world\nbeta\tx\tsecond\ngamma\ty\t\\x00\\x41\n", 0, "1\n2\n3\n", ""},
      {{"keys", "P", "1"}, "", 0, "alpha\t1\nbeta\t2\ngamma\t3\n", ""},
      {{"keys", "P", "2", "--reverse"}, "", 0, "y\t3\nx\t2\nx\t1\n", ""},
      {{"find", "P", "1", "b"}, "", 0, "beta\t2\n", ""},
      {{"find", "p", "1", "gamma"}, "", 0, "gamma\t3\n", ""},  // the DOS layer finds P.DB3
      {{"find", "P", "1", "zz"}, "", 1, "", "10210 No key found and no larger keys available\n"},
      {{"get", "P", "1"}, "", 0, "alpha\tx\thello\\x20world\n", ""},
      {{"get", "P", "3"}, "", 0, "gamma\ty\t\\x00A\n", ""},
      {{"get", "P", "4"}, "", 1, "", "10070 File read error\n"},
      {{"check", "P"}, "", 0, "", ""}}},
    {"RefusedInputChangesNothing",
     {{{"create", "Q", "30", "4", "2d"}, "", 0, "", ""},
      {{"load", "Q"}, "k1\ta\n", 0, "1\n", ""},
      // A duplicate in the batch or in the file, a key or data too long:
      // the whole load is refused before the first change.
      {{"load", "Q"}, "k2\tb\nk2\tc\n", 1, "", "10230 Cannot add duplicate key\n"},
      {{"load", "Q"}, "k3\tb\nk1\tc\n", 1, "", "10230 Cannot add duplicate key\n"},
      {{"load", "Q"}, "k4\tb\nlonger\tc\n", 1, "", "10125 Key length too long\n"},
      {{"load", "Q"}, "k5\tb\t0123456789012345678901234567890\n", 1, "", "10020 Record length out of range\n"},
      {{"keys", "Q", "1"}, "", 0, "k1\t1\n", ""},
      {{"check", "Q"}, "", 0, "", ""}}},
    {"DeleteRecordAndKeys",
     {{{"create", "D", "40", "5", "1d"}, "", 0, "", ""},
      {{"load", "D", "--journal"}, "one\ta\ttext\ntwo\tb\nthree\ta\n", 0, "1\n2\n3\n", ""},
      {{"delete", "D", "2"}, "", 0, "", ""},
      {{"delete", "D", "2"}, "", 1, "", "10135 Attempt to delete record 0\n"},
      {{"delete", "D", "0"}, "", 1, "", "10070 File read error\n"},
      {{"get", "D", "2"}, "", 1, "", "10200 No matching key found\n"},
      {{"keys", "D", "2"}, "", 0, "a\t1\na\t3\n", ""},
      {{"load", "D", "--journal"}, "four\tc\n", 0, "2\n", ""},
      {{"delete", "D", "1", "--journal"}, "", 0, "", ""},
      {{"keys", "D", "1"}, "", 0, "four\t2\nthree\t3\n", ""},
      {{"check", "D"}, "", 0, "", ""}}},
    {"BadArguments",
     {{{"create", "B", "20", "4"}, "", 1, "", "10020 Record length out of range\n"},
      {{"create", "B", "30", "31"}, "", 1, "", "10055 Key length too long\n"},
      {{"create", "B", "30", "20", "20"}, "", 1, "", "10020 Record length out of range\n"},
      {{"keys", "B", "1"}, "", 1, "", "9903 File not found\n"},
      {{"create", "B", "30", "4"}, "", 0, "", ""},
      {{"keys", "B", "2"}, "", 1, "", "10174 Invalid key number\n"},
      {{"create", std::string(70, 'x'), "30", "4"}, "", 1, "", "9900 Invalid path name\n"}}},
};

class TavdbTest : public Scratch, public ::testing::WithParamInterface<Session> {};

TEST_P(TavdbTest, Session) {
  for (const Step& s : GetParam().Steps) {
    std::istringstream in(s.Input);
    std::ostringstream out, err;
    const int rc = TavdbRun(s.Args, in, out, err);
    std::string line;
    for (const auto& a : s.Args) line += a + " ";
    EXPECT_EQ(rc, s.Rc) << line << err.str();
    EXPECT_EQ(out.str(), s.Out) << line;
    EXPECT_EQ(err.str(), s.Err) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Tavdb, TavdbTest, ::testing::ValuesIn(Sessions),
                         [](const auto& test) { return std::string(test.param.Name); });

class TavdbProgram : public Scratch {
 protected:
  // Runs the built program under a real shell; returns its exit code.
  int Shell(const std::string& script) {
    const std::string cmd = "T=" + std::string(TAV_BINARY_DIR) + "/tavdb; " + script;
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Text(const char* path) {
    const auto b = Slurp(path);
    return std::string(b.begin(), b.end());
  }
};

TEST_F(TavdbProgram, ExitCodesAndStreams) {
  EXPECT_EQ(Shell("$T create S 40 6 >out 2>err"), 0);
  EXPECT_EQ(Shell("printf 'a\\tx\\nb\\ty\\n' | $T load S >out 2>err"), 0);
  EXPECT_EQ(Text("out"), "1\n2\n");
  EXPECT_EQ(Shell("$T find S 1 c >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10210 No key found and no larger keys available\n");
  EXPECT_EQ(Shell("$T frobnicate S >out 2>err"), 1);
  EXPECT_EQ(Shell("$T dump S >out 2>err"), 0);
  EXPECT_NE(Text("out").find("index 1 KeyLen 6"), std::string::npos);
}

TEST_F(TavdbProgram, TakesHostPathsOfAnyFolder) {
  // Longer than the 64 characters a DOS name may have: only BASE's own name counts.
  const std::string deep = Root + "/" + std::string(70, 'd');
  std::filesystem::create_directory(deep);
  EXPECT_EQ(Shell("cd / && $T create '" + deep + "/Z' 40 6 >out 2>err"), 0) << Text("err");
  EXPECT_EQ(Shell("printf 'k\\tv\\n' | $T load " + std::string(70, 'd') + "/z >out 2>err"), 0)
      << Text("err");
  EXPECT_TRUE(Exists(std::string(70, 'd') + "/Z.DB3"));
  EXPECT_EQ(Shell("$T get " + std::string(70, 'd') + "/Z 1 >out 2>err"), 0);
  EXPECT_EQ(Text("out"), "k\tv\n");
  EXPECT_EQ(Shell("$T keys " + std::string(70, 'd') + "/ 1 >out 2>err"), 1);  // a folder, no name
  EXPECT_EQ(Text("err"), "9900 Invalid path name\n");
}

TEST_F(TavdbProgram, SecondProcessGetsTheLockError) {
  Fileblock fb = nullptr;
  FbCreate(fb, "L", 40, 1, Keys({{6, false}}));
  ASSERT_TRUE(FbOk);
  const auto before = Slurp("L.DB3");
  EXPECT_EQ(Shell("printf 'a\\tx\\n' | $T load L >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10330 Fileblock lock attempt failed\n");
  EXPECT_EQ(Slurp("L.DB3"), before);
  FbClose(fb);
  EXPECT_EQ(Shell("printf 'a\\tx\\n' | $T load L >out 2>err"), 0);
}

TEST_F(TavdbProgram, ReplayConsumesALeftoverJournal) {
  ASSERT_EQ(Shell("$T create R 40 6 && printf 'a\\nb\\n' | $T load R >/dev/null"), 0);
  Spit("R.DIA", {0x00, 0x88, 0x13});  // an unknown record: refused, kept
  EXPECT_EQ(Shell("$T replay R >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10180 Attempt to repair Fileblock failed\n");
  EXPECT_TRUE(Exists("R.DIA"));
  Spit("R.DIA", {0x00, 0xD0, 0x07});  // just the end record
  EXPECT_EQ(Shell("$T replay R >out 2>err"), 0);
  EXPECT_FALSE(Exists("R.DIA"));
  EXPECT_EQ(Shell("$T check R >out 2>err"), 0);
}

TEST_F(TavdbProgram, FilesWhoseKeysDoNotFitTheRecordAreRefused) {
  // Made by the library: 21-byte records with two 30-character keys.
  Fileblock fb = nullptr;
  FbCreate(fb, "W", 21, 2, Keys({{30, false}, {30, false}}));
  std::int32_t rec = 0;
  FbAddRecord(fb, rec, Record(21, "x").data());
  FbClose(fb);
  EXPECT_EQ(Shell("$T get W 1 >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10020 Record length out of range\n");
  EXPECT_EQ(Shell("$T keys W 1 >out 2>err"), 0);
}

TEST_F(TavdbProgram, CheckReportsADamagedIndex) {
  ASSERT_EQ(Shell("$T create C 40 6 && printf 'a\\nb\\nc\\n' | $T load C >/dev/null"), 0);
  auto ix = Slurp("C.IX");
  const std::size_t page1 = 6 + 62 * 15;  // row 1
  ix[page1 + 6 + 9] = 'z';                // first key "a" becomes "z": out of order
  Spit("C.IX", ix);
  EXPECT_EQ(Shell("$T check C >out 2>err"), 1);
  EXPECT_NE(Text("out").find("out of order"), std::string::npos) << Text("out");
  EXPECT_EQ(Text("err"), "10010 Index file probably corrupt\n");
}

}  // namespace
