// tavdisk against the fixture tables and against minfo; its errors; and the
// built program's exit codes. It never writes.
#include "disk/tavdisk.h"

#include <regex>
#include <sstream>

#include "diskfixture.h"

using namespace disktest;

namespace {

// What one run of the tool left behind: its exit code and the two streams, kept apart so that a
// message on the wrong one shows.
struct Result {
  int Rc;
  std::string Out, Err;
};

// Runs the tool's entry point inside the test process, with string streams in place of the
// standard ones; no shell or quoting is involved.
Result Tavdisk(std::vector<std::string> args) {
  std::ostringstream out, err;
  int rc = TavdiskRun(args, out, err);
  return {rc, out.str(), err.str()};
}

// Splits each line at its first tab and keeps later tabs in the value: the kind line of a FAT12
// image gives "FAT12\t12 Bit". In a line without a tab, npos + 1 wraps to 0, so the whole line
// becomes both key and value.
std::map<std::string, std::string> InfoFields(const std::string& out) {
  std::map<std::string, std::string> fields;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    fields[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
  return fields;
}

}  // namespace

class Tool : public DiskTest {};

TEST_F(Tool, InfoAsTheToolsGaveIt) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    std::string path = Copy(image);
    Result r = Tavdisk({"info", path});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    // Looking up a field that the tool did not print yields an empty string, so its comparison
    // fails and the test goes on to the other fields.
    auto f = InfoFields(r.Out);
    const std::string kind = Geometry(image, "FAT kind (bits per entry)");
    EXPECT_EQ(f["kind"], "FAT" + kind + "\t" + kind + " Bit");
    EXPECT_EQ(f["bytes per sector"], Geometry(image, "bytes per sector"));
    EXPECT_EQ(f["sectors per cluster"], Geometry(image, "sectors per cluster"));
    EXPECT_EQ(f["reserved sectors"], Geometry(image, "reserved sectors"));
    EXPECT_EQ(f["FAT copies"], Geometry(image, "FAT count"));
    EXPECT_EQ(f["sectors per FAT"], Geometry(image, "sectors per FAT"));
    EXPECT_EQ(f["root entries"], Geometry(image, "root directory entries"));
    // The table's value has two characters in front that the tool does not print.
    EXPECT_EQ(f["media byte"], Geometry(image, "media byte").substr(2));
    EXPECT_EQ(f["first data sector"], Geometry(image, "first data sector (cluster 2)"));
    EXPECT_EQ(f["clusters"], Geometry(image, "number of clusters"));
    EXPECT_EQ(f["free clusters"], Geometry(image, "free clusters"));
    // The boot sector's total, then the one to the end of the last cluster.
    const uint32_t spc = std::stoul(Geometry(image, "sectors per cluster"));
    // The first sector of cluster 2 plus the sectors of all clusters. On the 1.44 MB image that is
    // 33 + 1 * 2847 = 2880, the same as the boot sector's total; sectors left over after the last
    // cluster would make it smaller.
    const uint32_t toLast = std::stoul(Geometry(image, "first data sector (cluster 2)")) +
                            spc * std::stoul(Geometry(image, "number of clusters"));
    EXPECT_EQ(f["total sectors"],
              Geometry(image, "total sectors (boot sector)") + "\t" + std::to_string(toLast));
    if (HaveTool("minfo")) {
      std::string m = RunTool("minfo -i " + Quote(path) + " :: 2>&1");
      // Gives the pattern's first group, or "?" when minfo's text has no match, which equals no
      // number and so fails the comparison.
      auto field = [&](const char* pattern) {
        std::smatch match;
        return std::regex_search(m, match, std::regex(pattern)) ? match[1].str() : std::string("?");
      };
      EXPECT_EQ(f["bytes per sector"], field("sector size: (\\d+) bytes"));
      EXPECT_EQ(f["sectors per cluster"], field("cluster size: (\\d+) sectors"));
      EXPECT_EQ(f["reserved sectors"], field("reserved \\(boot\\) sectors: (\\d+)"));
      EXPECT_EQ(f["FAT copies"], field("fats: (\\d+)"));
      EXPECT_EQ(f["root entries"], field("root directory slots: (\\d+)"));
      EXPECT_EQ(f["sectors per FAT"], field("sectors per fat: (\\d+)"));
      // The tool's line holds two totals; minfo is compared with the first, the boot sector's.
      EXPECT_EQ(f["total sectors"].substr(0, f["total sectors"].find('\t')),
                field("(?:small|big) size: (\\d+) sectors"));
    }
  }
}

TEST_F(Tool, OwnerOfEverySampledSector) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    std::string path = Copy(image);
    // Sectors count from 0 and the range includes both ends, so the last one is the total less 1
    // and the output has last + 1 lines.
    const std::string last =
        std::to_string(std::stoul(Geometry(image, "total sectors (boot sector)")) - 1);
    Result r = Tavdisk({"owner", path, "0", last});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    std::vector<std::string> lines;
    std::istringstream in(r.Out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Must stop the test on a mismatch: below, a sector's number is used directly as an index into
    // lines.
    ASSERT_EQ(lines.size(), std::stoul(last) + 1);
    for (const Row& row : ReadTable(image, "SECTORS.tsv")) {
      // The tool uses shorter words than the table for these two cases; the others are compared as
      // they stand.
      std::string area = row.at("area") == "beyond-last-cluster" ? "beyond" : row.at("area");
      std::string owner = row.at("owner") == "bad cluster" ? "bad" : row.at("owner");
      std::string expected =
          row.at("sector") + "\t" + area + "\t" + row.at("cluster") + "\t" + owner;
      EXPECT_EQ(lines[std::stoul(row.at("sector"))], expected) << row.at("note");
    }
  }
  // With no LAST, one sector is reported. Sector 200 lies in cluster 200 - 33 + 2 = 169, as data
  // starts at sector 33 with cluster 2 and a cluster is one sector.
  Result one = Tavdisk({"owner", FixturePath("fat12-1440k.img"), "200"});
  EXPECT_EQ(one.Out, "200\tdata\t169\tbad\n");
}

// Passes all the files of an image in one call, so the order of the output lines is checked
// against the order of the arguments.
TEST_F(Tool, MapOfEveryFile) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    std::string path = Copy(image);
    std::vector<std::string> args = {"map", path};
    std::string expected;
    for (const Row& row : ReadTable(image, "MANIFEST.tsv")) {
      // An empty file has no chain to map; the tool answers "File not found" for one, which would
      // turn the exit code into 1.
      if (row.at("type") != "file" || row.at("size") == "0") continue;
      args.push_back(row.at("path"));
      expected += row.at("path") + "\t" + row.at("first_cluster") + "\t" + row.at("chain") + "\t" +
                  row.at("fragments") + "\n";
    }
    Result r = Tavdisk(args);
    EXPECT_EQ(r.Rc, 0) << r.Err;
    EXPECT_EQ(r.Out, expected);
  }
  // Forward slashes, any case, a drive letter: the same file.
  Result lower =
      Tavdisk({"map", FixturePath("fat12-1440k.img"), "dos/util/frag.dat", "a:\\README.TXT"});
  EXPECT_EQ(lower.Out, "\\DOS\\UTIL\\FRAG.DAT\t457\t457-468,475-482\t2\n\\README.TXT\t5\t5-6\t1\n");
}

// Every failure: exit 1, a message, nothing on standard output, and the
// image untouched.
TEST_F(Tool, FailuresSayWhy) {
  // Each kind of damage gets a copy of its own, so that image stays sound for the cases about
  // arguments and paths.
  std::string image = Copy("fat12-1440k");
  std::string zeroBps = Copy("fat12-1440k");
  // Offset 11 of the boot sector holds the bytes per sector; zero there makes the format
  // unrecognizable.
  Patch(zeroBps, 11, Word(0));
  std::string truncated = Copy("fat12-1440k");
  // Leaves 700 of the 2880 sectors that the boot sector still claims.
  ASSERT_EQ(::truncate(truncated.c_str(), 700 * 512), 0);
  std::string looped = Copy("fat12-1440k");
  // README.TXT's cluster 6 links back to 5, in both copies: byte 9 and the
  // low nibble of byte 10 (whose high nibble is cluster 7's).
  Patch(looped, 512 + 9, std::string("\x05\xF0", 2));
  // The second copy starts at sector 10, after the boot sector and nine sectors of the first.
  // Patching both alike keeps them equal, so the loop is the one problem reported.
  Patch(looped, 10 * 512 + 9, std::string("\x05\xF0", 2));
  const std::string before = ReadBytes(image);
  // Err is the start that standard error must have, Out the whole of standard output. Output can
  // come with exit code 1: map still prints the paths it finds after one that fails, and check
  // writes its problems there.
  struct Case {
    std::vector<std::string> Args;
    std::string Err;
    std::string Out;
  } cases[] = {
      {{}, "usage: tavdisk info IMAGE\n", ""},
      {{"list", image}, "usage: tavdisk info IMAGE\n", ""},
      {{"owner", image, "x"}, "tavdisk: a sector number is a decimal number from 0\n", ""},
      {{"owner", image, "-1"}, "tavdisk: a sector number is a decimal number from 0\n", ""},
      {{"owner", image, "9", "3"}, "tavdisk: FIRST is after LAST\n", ""},
      {{"owner", image, "2880"},
       "tavdisk: sector 2880 is past the end of the disk (2880 sectors)\n",
       ""},
      {{"info", "/nonexistent.img"}, "tavdisk: /nonexistent.img: no such file\n", ""},
      {{"info", "/tmp"}, "tavdisk: /tmp: is a folder, not a disk image\n", ""},
      {{"info", "/dev/null"},
       "tavdisk: /dev/null: is neither a disk image nor a block device\n",
       ""},
      {{"info", zeroBps}, "tavdisk: " + zeroBps + ": Unrecognized disk format\n", ""},
      {{"check", truncated},
       "tavdisk: " + truncated + ": The disk is shorter than its boot sector says\n",
       ""},
      {{"map", image, "\\EMPTY.TXT"}, "tavdisk: \\EMPTY.TXT: File not found\n", ""},
      {{"map", image, "\\DOS"}, "tavdisk: \\DOS: File not found\n", ""},
      {{"map", image, "\\NO\\SUCH.TXT", "\\DOS\\EDIT.COM"},
       "tavdisk: \\NO\\SUCH.TXT: File not found\n",
       "\\DOS\\EDIT.COM\t247\t247\t1\n"},
      {{"check", looped},
       "",
       "\\README.TXT: chain: cluster 6 links back to cluster 5 (a loop)\n"
       "21 files, 3 directories, 482/2847 clusters in use, 2 bad, 1 problem\n"},
  };
  for (const Case& c : cases) {
    Result r = Tavdisk(c.Args);
    std::string what = c.Args.empty() ? "" : c.Args[0];
    EXPECT_EQ(r.Rc, 1) << what;
    // Only as much as the expected text is compared, so the usage may go on after its first line;
    // an empty Err accepts whatever was written.
    EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err) << what;
    EXPECT_EQ(r.Out, c.Out) << what;
  }
  EXPECT_EQ(ReadBytes(image), before);
}

// The program itself: exit codes and the streams.
TEST_F(Tool, TheProgram) {
  const std::string tavdisk = std::string(TAV_BINARY_DIR) + "/tavdisk";
  // Starts at a value that no check below expects, so a 0 must come from the run itself.
  int rc = -1;
  std::string out = RunTool(Quote(tavdisk) + " check " + Quote(FixturePath("fat12-360k.img")), rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "8 files, 2 directories, 134/354 clusters in use, 0 bad, no problems\n");
  // Sector 99999 is past the end of a 360 KB image; the message is thrown away and the exit code
  // alone is checked.
  RunTool(Quote(tavdisk) + " owner " + Quote(FixturePath("fat12-360k.img")) + " 99999 2>/dev/null",
          rc);
  EXPECT_EQ(rc, 1);
  // Asked for, the usage is an answer: on standard output, exit 0.
  out = RunTool(Quote(tavdisk) + " --help 2>/dev/null", rc);
  EXPECT_EQ(rc, 0);
  // Standard error was discarded, so this text can only have come by standard output. The first 22
  // characters are enough to know the usage, and the rest may change freely.
  EXPECT_EQ(out.substr(0, 22), "usage: tavdisk info IM");
}
