// The tavdb tool: scripted sessions in process, and the real program for its
// exit codes and its lock against a second process.
#include "fileblock/tavdb.h"

#include <sys/wait.h>

#include <sstream>

#include "scratch.h"
#include "support/unprivileged.h"

namespace {

// One call of the tool within a session. Rc, Out and Err are compared whole, so an empty Out or
// Err demands that the stream stays silent.
struct Step {
  // The command comes first, then the base name and the rest, without a program name in front.
  std::vector<std::string> Args;
  // What the command reads as its standard input; left empty where it needs none.
  std::string Input;
  int Rc;
  std::string Out;
  std::string Err;
};

// Steps run in order in one folder and build on the files the earlier ones left, so moving or
// dropping a step changes what the later ones must expect. Name becomes part of the test's name
// and has to be unique, of letters and digits.
struct Session {
  const char* Name;
  std::vector<Step> Steps;
};

// The numbers follow from the record layout: a key takes its length plus one byte, and the data
// gets the rest. Records of 30 with keys "4" and "2d" leave 30 - 5 - 3 = 22 bytes, so 31 bytes of
// data are refused; two keys of 20 take 2 * 21 = 42. A "d" after the length allows duplicates.
// Loads print the record numbers given, and a freed slot is used again: after record 2 of D is
// deleted, "four" becomes record 2.
const Session Sessions[] = {
    {"LoadAndRead",
     {{{"create", "P", "60", "8", "3d"}, "", 0, "", ""},
      {{"load", "P"},
       "alpha\tx\thello world\nbeta\tx\tsecond\ngamma\ty\t\\x00\\x41\n",
       0,
       "1\n2\n3\n",
       ""},
      {{"keys", "P", "1"}, "", 0, "alpha\t1\nbeta\t2\ngamma\t3\n", ""},
      {{"keys", "P", "2", "--reverse"}, "", 0, "y\t3\nx\t2\nx\t1\n", ""},
      {{"find", "P", "1", "b"}, "", 0, "beta\t2\n", ""},
      {{"find", "p", "1", "gamma"}, "", 0, "gamma\t3\n", ""},  // the DOS layer finds P.DB3
      {{"find", "P", "1", "zz"}, "", 1, "", "10210 No key found and no larger keys available\n"},
      {{"get", "P", "1"}, "", 0, "alpha\tx\thello\\x20world\n", ""},
      {{"get", "P", "3"}, "", 0, "gamma\ty\t\\x00A\n", ""},
      {{"get", "P", "4"},
       "",
       1,
       "",
       "record 4: 10070 File read error (beyond the last record, 3)\n"},
      {{"get", "P", "x"}, "", 1, "", "record x: 10070 File read error (not a record number)\n"},
      {{"check", "P"},
       "",
       0,
       "ok: 3 records, 0 freed slots, 2 indexes in order and complete\n",
       ""},
      // One lookup a line, escaped as load reads them; nothing at or after zz.
      {{"find", "P", "1", "-"}, "b\nzz\n\\x00\nalpha\n", 0, "beta\t2\n\nalpha\t1\nalpha\t1\n", ""},
      {{"find", "P", "2", "-"}, "", 0, "", ""}}},
    {"LoadErrorsNameTheLine",
     {{{"create", "E", "30", "4", "2d"}, "", 0, "", ""},
      {{"load", "E"}, "k1\ta\n", 0, "1\n", ""},
      {{"load", "E"}, "k2\tb\n\nk3\tc\n", 1, "", "line 2: blank line\n"},
      {{"load", "E"}, "k2\tb\r\nk3\n", 1, "", "line 2: fewer fields than keys (1 of 2)\n"},
      // The earliest duplicate counts, though the keys go in sorted.
      {{"load", "E"},
       "k9\ta\nk8\ta\nk8\tb\nk1\tc\nlonger\n",
       1,
       "",
       "line 3: 10230 Cannot add duplicate key (key 1: k8)\n"},
      {{"load", "E"},
       "k2\tb\nk1\tc\nlonger\n",
       1,
       "",
       "line 2: 10230 Cannot add duplicate key (key 1: k1)\n"},
      {{"load", "E"}, "k2\tb\nk3\tc\tdata\tand a tab\n", 0, "2\n3\n", ""},
      {{"get", "E", "3"}, "", 0, "k3\tc\tdata\\x09and\\x20a\\x20tab\n", ""},
      {{"load", "E"}, "\\x-1\tb\n\\x4\tb\n", 0, "4\n5\n", ""},  // no escapes: as written
      {{"keys", "E", "1"}, "", 0, "\\x5Cx-1\t4\n\\x5Cx4\t5\nk1\t1\nk2\t2\nk3\t3\n", ""}}},
    {"RefusedInputChangesNothing",
     {{{"create", "Q", "30", "4", "2d"}, "", 0, "", ""},
      {{"load", "Q"}, "k1\ta\n", 0, "1\n", ""},
      // A duplicate in the batch or in the file, a key or data too long:
      // the whole load is refused before the first change.
      {{"load", "Q"},
       "k2\tb\nk2\tc\n",
       1,
       "",
       "line 2: 10230 Cannot add duplicate key (key 1: k2)\n"},
      {{"load", "Q"},
       "k3\tb\nk1\tc\n",
       1,
       "",
       "line 2: 10230 Cannot add duplicate key (key 1: k1)\n"},
      {{"load", "Q"},
       "k4\tb\nlonger\tc\n",
       1,
       "",
       "line 2: 10125 Key length too long (key 1: 6 bytes, at most 4)\n"},
      {{"load", "Q"},
       "k5\tb\t0123456789012345678901234567890\n",
       1,
       "",
       "line 1: 10020 Record length out of range (data: 31 bytes, at most 22)\n"},
      {{"load", "Q", "--journal"},
       "k6\tb\nk1\tc\n",
       1,
       "",
       "line 2: 10230 Cannot add duplicate key (key 1: k1)\n"},
      {{"keys", "Q", "1"}, "", 0, "k1\t1\n", ""},
      {{"check", "Q"},
       "",
       0,
       "ok: 1 record, 0 freed slots, 2 indexes in order and complete\n",
       ""}}},
    {"DeleteRecordAndKeys",
     {{{"create", "D", "40", "5", "1d"}, "", 0, "", ""},
      {{"load", "D", "--journal"}, "one\ta\ttext\ntwo\tb\nthree\ta\n", 0, "1\n2\n3\n", ""},
      {{"delete", "D", "2"}, "", 0, "", ""},
      {{"delete", "D", "2"},
       "",
       1,
       "",
       "record 2: 10135 Attempt to delete record 0 (it was deleted)\n"},
      {{"delete", "D", "0"}, "", 1, "", "record 0: 10135 Attempt to delete record 0\n"},
      {{"delete", "D", "7"},
       "",
       1,
       "",
       "record 7: 10070 File read error (beyond the last record, 3)\n"},
      {{"get", "D", "2"}, "", 1, "", "record 2: 10200 No matching key found (it was deleted)\n"},
      {{"get", "D", "0"},
       "",
       1,
       "",
       "record 0: 10070 File read error (records are numbered from 1)\n"},
      {{"keys", "D", "2"}, "", 0, "a\t1\na\t3\n", ""},
      {{"load", "D", "--journal"}, "four\tc\n", 0, "2\n", ""},
      {{"delete", "D", "1", "--journal"}, "", 0, "", ""},
      {{"keys", "D", "1"}, "", 0, "four\t2\nthree\t3\n", ""},
      {{"check", "D"},
       "",
       0,
       "ok: 2 records, 1 freed slot, 2 indexes in order and complete\n",
       ""}}},
    {"BadArguments",
     {{{"create", "B", "20", "4"}, "", 1, "", "10020 Record length out of range\n"},
      {{"create", "B", "30", "31"}, "", 1, "", "10055 Key length too long\n"},
      {{"create", "B", "30", "20", "20"},
       "",
       1,
       "",
       "10020 Record length out of range (the keys take 42 bytes)\n"},
      {{"keys", "B", "1"}, "", 1, "", "9903 File not found\n"},
      {{"create", "B", "30", "4"}, "", 0, "", ""},
      {{"keys", "B", "2"}, "", 1, "", "10174 Invalid key number (the base has 1 key)\n"},
      {{"get", "B", "1"},
       "",
       1,
       "",
       "record 1: 10070 File read error (the base holds no records)\n"},
      {{"load", "B", "--buffers", "7"},
       "",
       1,
       "",
       "--buffers takes a number of page buffers from 8\n"},
      {{"load", "B", "--buffers", "8"}, "a\n", 0, "1\n", ""},
      // create never empties a base that is there, whatever the case of its name.
      {{"create", "B", "30", "4"},
       "",
       1,
       "",
       "B: a base of this name exists (remove its files to make a new one)\n"},
      {{"create", "b", "40", "6"},
       "",
       1,
       "",
       "b: a base of this name exists (remove its files to make a new one)\n"},
      {{"keys", "B", "1"}, "", 0, "a\t1\n", ""},
      {{"create", std::string(70, 'x'), "30", "4"}, "", 1, "", "9900 Invalid path name\n"}}},
};

// Each session is a test of its own and so starts in a fresh folder; base names in one session
// cannot meet those of another.
class TavdbTest : public Scratch, public ::testing::WithParamInterface<Session> {};

TEST_P(TavdbTest, Session) {
  // The checks are EXPECTs, so a failed step does not end the session. Later failures may just
  // follow from the first one, which is the one to look at.
  for (const Step& s : GetParam().Steps) {
    // New streams for each step keep the output of one command out of the comparison for the next.
    std::istringstream in(s.Input);
    std::ostringstream out, err;
    const int rc = TavdbRun(s.Args, in, out, err);
    // The arguments joined again, to tell in a failure message which step it was.
    std::string line;
    for (const auto& a : s.Args) line += a + " ";
    EXPECT_EQ(rc, s.Rc) << line << err.str();
    EXPECT_EQ(out.str(), s.Out) << line;
    EXPECT_EQ(err.str(), s.Err) << line;
  }
}

// Without this generator the tests would be numbered by their place in the table, and inserting a
// session would rename those after it.
INSTANTIATE_TEST_SUITE_P(Tavdb, TavdbTest, ::testing::ValuesIn(Sessions),
                         [](const auto& test) { return std::string(test.param.Name); });

// Here the tool runs as a separate process, which the in-process sessions cannot stand in for:
// real exit codes, redirections, file locks and folder rights. The child inherits the current
// directory set by Scratch, so a plain name such as "V.DB3" means the same file in a script and in
// the test.
class TavdbProgram : public Scratch {
 protected:
  // Runs the built program under a real shell; returns its exit code.
  int Shell(const std::string& script) {
    // Scripts call the program as $T. Neither the assignment nor the scripts quote it, so the
    // build folder's path must not contain blanks.
    const std::string cmd = "T=" + std::string(TAV_BINARY_DIR) + "/tavdb; " + script;
    const int status = std::system(cmd.c_str());
    // system() returns a wait status, not the exit code: an exit with 1 arrives as 256 on Linux. A
    // shell ended by a signal, or one that could not be started, gives -1, which no test takes for
    // an expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that is not there reads as empty, so comparing with "" does not prove that it was made.
  static std::string Text(const char* path) {
    const auto b = Slurp(path);
    return std::string(b.begin(), b.end());
  }
};

TEST_F(TavdbProgram, ExitCodesAndStreams) {
  // Each redirection empties out and err again, so Text() sees just the latest command that named
  // them.
  EXPECT_EQ(Shell("$T create S 40 6 >out 2>err"), 0);
  EXPECT_EQ(Shell("printf 'a\\tx\\nb\\ty\\n' | $T load S >out 2>err"), 0);
  EXPECT_EQ(Text("out"), "1\n2\n");
  // The keys are a and b; nothing lies at or after c.
  EXPECT_EQ(Shell("$T find S 1 c >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10210 No key found and no larger keys available\n");
  EXPECT_EQ(Shell("$T frobnicate S >out 2>err"), 1);
  EXPECT_EQ(Shell("$T --help >out 2>err"), 0);
  // A result of 0 from rfind with start position 0 means that the text begins with the usage line.
  EXPECT_EQ(Text("out").rfind("usage: tavdb create", 0), 0u);
  EXPECT_EQ(Text("err"), "");
  EXPECT_EQ(Shell("$T dump S >out 2>err"), 0);
  EXPECT_NE(Text("out").find("index 1 KeyLen 6"), std::string::npos);
}

// Refused at its last line, after more records than one write and more
// keys than one sorted run: the files are as they were, to the byte for a
// base that was empty (the rollback cuts the files back).
TEST_F(TavdbProgram, ARefusedLoadLeavesTheFilesAsTheyWere) {
  const std::string lines =
      "python3 -c \"import sys\n"
      "for i in range(70000): print('key%06d\\t%d\\tdata %d' % (i, i % 7, i))\n"
      "print('key000005\\t1')\"";
  for (const char* mode : {"", " --journal"}) {
    SCOPED_TRACE(mode);
    // create refuses a name that exists, so the files of the previous mode have to go first.
    ASSERT_EQ(Shell("rm -f V.*; $T create V 40 10 2d"), 0);
    const auto data = Slurp("V.DB3"), index = Slurp("V.IX");
    // A pipeline ends with the code of its last command, here that of the tool and not of Python.
    EXPECT_EQ(Shell(lines + " | $T load V" + mode + " >out 2>err"), 1);
    EXPECT_EQ(Text("err"), "line 70001: 10230 Cannot add duplicate key (key 1: key000005)\n");
    // No record numbers may be printed for a load that is refused in the end.
    EXPECT_EQ(Text("out"), "");
    EXPECT_EQ(Slurp("V.DB3"), data);
    EXPECT_EQ(Slurp("V.IX"), index);
    EXPECT_FALSE(Exists("V.DIA"));
    // A base with records: the same records and keys, the same lengths.
    ASSERT_EQ(Shell("printf 'a\\t1\\nb\\t2\\n' | $T load V >/dev/null"), 0);
    ASSERT_EQ(Shell("$T keys V 1 >keys1; $T keys V 2 >keys2"), 0);
    const auto size = std::filesystem::file_size("V.DB3"),
               ixSize = std::filesystem::file_size("V.IX");
    EXPECT_EQ(Shell(lines + " | $T load V" + mode + " >out 2>err"), 1);
    // cmp compares its standard input with the listing saved before. The listings hold the keys in
    // order with their record numbers, so a lost, added or renumbered entry shows up.
    EXPECT_EQ(Shell("$T keys V 1 | cmp - keys1 && $T keys V 2 | cmp - keys2"), 0);
    EXPECT_EQ(std::filesystem::file_size("V.DB3"), size);
    EXPECT_EQ(std::filesystem::file_size("V.IX"), ixSize);
    EXPECT_EQ(Shell("$T check V >out 2>err"), 0) << Text("out");
  }
}

// Lookups in bulk beside sqlite3 on the same keys: the first key at or
// after each probe (byte order, a prefix first), or an empty line.
TEST_F(TavdbProgram, BulkFindAgreesWithSqlite) {
  ASSERT_EQ(Shell("command -v sqlite3 >/dev/null"), 0) << "sqlite3 is needed (scripts/deps)";
  // The fixed seed gives the same keys and probes on each run; sorting the set before the shuffle
  // matters, as Python's order of a set of strings varies between runs. Keys have up to 12
  // characters, the key length of the base, and probes up to 13, so some are longer than any key
  // can be. The probe of 13 tildes sorts after every key, since the tilde is the highest character
  // used and no key is that long. With it there are 699 + 1 = 700 probes.
  ASSERT_EQ(Shell("python3 -c \"import random\n"
                  "r = random.Random(12)\n"
                  "ks = sorted({''.join(r.choice('abcAB019~') for _ in range(r.randint(1, 12))) "
                  "for _ in range(3000)})\n"
                  "r.shuffle(ks)\n"
                  "open('keys.tsv', 'w').write(''.join(k + '\\n' for k in ks))\n"
                  "ps = [''.join(r.choice('abcAB019~') for _ in range(r.randint(1, 13))) for _ in "
                  "range(699)]\n"
                  "ps.insert(350, '~' * 13)\n"
                  "open('probes', 'w').write(''.join(p + '\\n' for p in ps))\""),
            0);
  // Loading an empty base in file order makes the record number equal to the line number, which is
  // what the rowid will be in sqlite.
  ASSERT_EQ(Shell("$T create F 40 12 && $T load F <keys.tsv >/dev/null"), 0);
  ASSERT_EQ(Shell("$T find F 1 - <probes >ours 2>err"), 0) << Text("err");
  // The rows go in by the same file order, so rowid and record number agree. coalesce turns a
  // missing row into the empty line that find prints, and char(9) is the tab between key and
  // number. The alphabet has no quotes or blanks, so split() and the plain '%s' keep the strings
  // whole.
  ASSERT_EQ(Shell("python3 -c \"\n"
                  "print('CREATE TABLE t(k TEXT);')\n"
                  "for k in open('keys.tsv').read().split():  print(\\\"INSERT INTO t "
                  "VALUES('%s');\\\" % k)\n"
                  "for p in open('probes').read().split(): print(\\\"SELECT coalesce((SELECT k || "
                  "char(9) || rowid FROM t WHERE k >= '%s' ORDER BY k LIMIT 1), '');\\\" % p)\n"
                  "\" | sqlite3 :memory: >theirs"),
            0);
  const std::string ours = Text("ours");
  EXPECT_EQ(ours, Text("theirs"));
  // One line for each probe; this also rules out that the two outputs agree because both are
  // empty.
  EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 700);
  EXPECT_NE(ours.find("\n\n"), std::string::npos) << "some probes lie after every key";
}

// A folder the user may not write: the DOS error behind 10140 is said, and
// a load that needs its journal beside the files says so.
TEST_F(TavdbProgram, AFolderWithoutWriteRightsIsNamedInTheError) {
  // K has to be made while the folder can still be written. Then ro refuses the new base, and the
  // folder itself refuses the journal beside K.
  ASSERT_EQ(Shell("$T create K 40 6 >/dev/null && mkdir ro && chmod 555 ro && chmod 555 ."), 0);
  // The current folder takes no new files by now, so the shell could not create the error files
  // there.
  const std::string err1 = Base + "/err1", err2 = Base + "/err2";
  // Root is not held back by mode 555, so the commands have to run without privileges. One int
  // comes back, hence the two exit codes packed as create * 16 + load: both failing with 1 gives
  // 17.
  const std::optional<int> rc = support::WithoutPrivileges([&] {
    const int create = Shell("$T create ro/N 40 6 2>" + err1);
    const int load = Shell("printf 'a\\tx\\n' | $T load K >/dev/null 2>" + err2);
    return create * 16 + load;
  });
  // The rights come back before the skip below can leave the test, as a folder without them could
  // not be emptied afterwards.
  Shell("chmod 755 . ro");
  if (!rc) GTEST_SKIP() << support::NoUnprivilegedChild;
  EXPECT_EQ(*rc, 1 * 16 + 1);
  EXPECT_EQ(
      Text(err1.c_str()),
      "10140 Unexpected DOS error, probably a lock violation (DOS error 5 in function 3Ch)\n");
  EXPECT_EQ(
      Text(err2.c_str()),
      "10140 Unexpected DOS error, probably a lock violation (DOS error 5 in function 3Ch: the "
      "journal K.DIA cannot be made)\n");
  // The load that got no journal must leave K sound.
  EXPECT_EQ(Shell("$T check K >/dev/null"), 0);
}

TEST_F(TavdbProgram, TakesHostPathsOfAnyFolder) {
  // Longer than the 64 characters a DOS name may have: only BASE's own name counts.
  const std::string deep = Root + "/" + std::string(70, 'd');
  std::filesystem::create_directory(deep);
  // The shell opens out and err before the subshell changes to /, so they still land in the test's
  // folder. Starting from / shows that the absolute path is used.
  EXPECT_EQ(Shell("(cd / && $T create '" + deep + "/Z' 40 6) >out 2>err"), 0) << Text("err");
  // The path is relative this time, and the small z must find the files of Z.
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
  // The Fileblock stays open in this process, and that holds the lock the program runs into.
  FbCreate(fb, "L", 40, 1, Keys({{6, false}}));
  ASSERT_TRUE(FbOk);
  const auto before = Slurp("L.DB3");
  EXPECT_EQ(Shell("printf 'a\\tx\\n' | $T load L >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10330 Fileblock lock attempt failed\n");
  EXPECT_EQ(Slurp("L.DB3"), before);
  // Closing gives the lock up, and the very same load then succeeds.
  FbClose(fb);
  EXPECT_EQ(Shell("printf 'a\\tx\\n' | $T load L >out 2>err"), 0);
}

TEST_F(TavdbProgram, ReplayConsumesALeftoverJournal) {
  ASSERT_EQ(Shell("$T create R 40 6 && printf 'a\\nb\\n' | $T load R >/dev/null"), 0);
  Spit("R.DIA", {0x00, 0x88, 0x13});  // an unknown record: refused, kept
  EXPECT_EQ(Shell("$T replay R >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10180 Attempt to repair Fileblock failed\n");
  // A failed replay must not consume the journal.
  EXPECT_TRUE(Exists("R.DIA"));
  Spit("R.DIA", {0x00, 0xD0, 0x07});  // just the end record
  EXPECT_EQ(Shell("$T replay R >out 2>err"), 0);
  EXPECT_FALSE(Exists("R.DIA"));
  EXPECT_EQ(Shell("$T check R >out 2>err"), 0);
}

TEST_F(TavdbProgram, FilesWhoseKeysDoNotFitTheRecordAreRefused) {
  // Made by the library: 21-byte records with two 30-character keys.
  Fileblock fb = nullptr;
  // In the tool's layout the two keys need 2 * 31 = 62 bytes, far more than a record has. The
  // library does not relate key lengths to the record length, so it makes such files.
  FbCreate(fb, "W", 21, 2, Keys({{30, false}, {30, false}}));
  std::int32_t rec = 0;
  FbAddRecord(fb, rec, Record(21, "x").data());
  // The files must be closed before the program runs, or it would report the lock instead of the
  // record length.
  FbClose(fb);
  EXPECT_EQ(Shell("$T get W 1 >out 2>err"), 1);
  EXPECT_EQ(Text("err"), "10020 Record length out of range (the keys do not fit the records)\n");
  // Listing an index does not take records apart, so it is still allowed.
  EXPECT_EQ(Shell("$T keys W 1 >out 2>err"), 0);
}

TEST_F(TavdbProgram, CheckReportsADamagedIndex) {
  ASSERT_EQ(Shell("$T create C 40 6 && printf 'a\\nb\\nc\\n' | $T load C >/dev/null"), 0);
  auto ix = Slurp("C.IX");
  // A page is 6 bytes and 62 entries of key length plus 9, here 6 + 62 * 15 = 936. Row 0 takes the
  // first 936 bytes, so row 1 begins at offset 936.
  const std::size_t page1 = 6 + 62 * 15;  // row 1
  // The text of the first key starts 6 + 9 bytes into the page, at offset 951. The order becomes
  // z, b, c while the file keeps its length, so only comparing the keys can reveal the damage.
  ix[page1 + 6 + 9] = 'z';                // first key "a" becomes "z": out of order
  Spit("C.IX", ix);
  EXPECT_EQ(Shell("$T check C >out 2>err"), 1);
  // The finding itself goes to the output, the error number to the error stream.
  EXPECT_NE(Text("out").find("out of order"), std::string::npos) << Text("out");
  EXPECT_EQ(Text("err"), "10010 Index file probably corrupt\n");
}

}  // namespace
