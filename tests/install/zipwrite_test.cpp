// The distribution archives: shrunk members must come back the same through
// unzip (an independent reader) and through the installer's own reader.
#include "install/zipwrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <random>

#include "install/archive.h"
#include "testfiles.h"

namespace {

std::string Fixture200K() {
  ScratchDir out;
  ArchiveHooks h;
  EXPECT_EQ(ExtractArchive(FixturePath("m0-stored.zip"), out.Path(), h), 0);
  return ReadBytes(out / "TEXT200K.TXT");
}

// Words drawn from a small vocabulary: enough repetition for long strings,
// enough variety to fill the table many times (many partial clears).
std::string Words(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 3000; ++i) {
    std::string w;
    for (int k = 0, n = 2 + int(rng() % 9); k < n; ++k) w += char('a' + rng() % 26);
    vocabulary.push_back(w);
  }
  std::string s;
  while (s.size() < size) s += vocabulary[rng() % vocabulary.size()] + (rng() % 7 ? " " : "\r\n");
  s.resize(size);
  return s;
}

std::string RandomBytes(size_t size, unsigned values = 256) {
  std::mt19937 rng(7);
  std::string s(size, '\0');
  for (char& c : s) c = char(rng() % values);
  return s;
}

// Runs of random bytes, 1 to 256 long: at each partial clear the string sent
// is mostly the newest entry, a leaf the clear frees.
std::string Runs(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) s.append(1 + rng() % 256, char(rng()));
  s.resize(size);
  return s;
}

TEST(WriteZipArchive, RoundTripsThroughUnzipAndOurReader) {
  std::string allBytes;
  for (int r = 0; r < 40; ++r)
    for (int b = 0; b < 256; ++b) allBytes += char(b);
  struct Case {
    const char* Name;
    std::string Data;
    int Method;  // expected: 1 shrunk, 0 stored
  } cases[] = {
      {"EMPTY.TXT", "", 0},
      {"ONE.TXT", "x", 0},
      {"AAA.TXT", std::string(100000, 'a'), 1},  // strings defined as they are used
      {"ALL.BIN", allBytes, 1},
      {"TEXT200K.TXT", Fixture200K(), 1},
      {"WORDS.TXT", Words(1500000, 1), 1},       // the table fills and is cleared again and again
      {"RUNS.BIN", Runs(200000, 1), 1},          // a leaf before every clear; once sent as it was,
                                                 // unzip parted ways with us at a later clear
      {"HEX.BIN", RandomBytes(1000000, 16), 1},  // 13-bit codes, 68 partial clears
      {"RANDOM.BIN", RandomBytes(50000), 0},     // shrinking would grow it
  };
  std::vector<ZipInput> inputs;
  for (const Case& c : cases) inputs.push_back({c.Name, c.Data, 0644, 1615552496});
  ScratchDir work, out;
  std::string error;
  ASSERT_TRUE(WriteZipArchive(work / "T.ZIP", inputs, error)) << error;

  ArchiveHooks h;
  std::vector<uint16_t> methods;
  std::map<std::string, uint32_t> packedSizes;
  h.OnFileDone = [&](const ZipMember& m, const std::string&, uint16_t status) {
    methods.push_back(m.Method);
    packedSizes[m.Name] = m.CompressedSize;
    EXPECT_EQ(m.VersionNeeded, 10);
    return status == 0;
  };
  ASSERT_EQ(ExtractArchive(work / "T.ZIP", out.Path(), h), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(methods[i], cases[i].Method);
    EXPECT_TRUE(ReadBytes(out / cases[i].Name) == cases[i].Data);
  }
  EXPECT_LT(packedSizes["WORDS.TXT"], 1200000u) << "the words shrink";

  if (!HaveTool("unzip")) GTEST_SKIP() << "unzip not installed";
  EXPECT_NE(RunTool("unzip -tq '" + work / "T.ZIP" + "' 2>&1").find("No errors"), std::string::npos)
      << RunTool("unzip -t '" + work / "T.ZIP" + "' 2>&1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(RunTool("unzip -p '" + work / "T.ZIP" + "' " + c.Name) == c.Data);
  }
}

// The shell itself, as the distribution packs it: a large program fills
// and clears the table over a thousand times, and a writer and reader that
// part ways once at a partial clear leave the member failing its CRC.
TEST(WriteZipArchive, TheShellProgramComesBack) {
  const std::string shell = std::string(TAV_BINARY_DIR) + "/tav";
  std::string data = ReadBytes(shell);
  if (data.empty()) GTEST_SKIP() << "tav is not built";
  ScratchDir work, out;
  std::string error;
  ASSERT_TRUE(WriteZipArchive(work / "T.ZIP", {{"TAV", data, 0755, 1615552496}}, error)) << error;
  ArchiveHooks h;
  ASSERT_EQ(ExtractArchive(work / "T.ZIP", out.Path(), h), 0);
  EXPECT_TRUE(ReadBytes(out / "TAV") == data);
  if (!HaveTool("unzip")) GTEST_SKIP() << "unzip not installed";
  EXPECT_NE(RunTool("unzip -tq '" + work / "T.ZIP" + "' 2>&1").find("No errors"),
            std::string::npos);
}

TEST(WriteZipArchive, KeepsTheExecutableBitAndTheTime) {
  ScratchDir work, out;
  std::string error;
  ASSERT_TRUE(WriteZipArchive(
      work / "T.ZIP",
      {{"TAV", std::string(5000, 'z'), 0755, 1615552496}, {"TAV.OVR", "data", 0644, 1615552496}},
      error));
  ASSERT_EQ(ExtractArchive(work / "T.ZIP", out.Path(), ArchiveHooks{}), 0);
  struct stat st;
  ASSERT_EQ(stat((out / "TAV").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_EQ(st.st_mtime, 1615552496);  // DOS times keep even seconds
  ASSERT_EQ(stat((out / "TAV.OVR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
