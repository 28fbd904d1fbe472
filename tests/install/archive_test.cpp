// The archive reader against the legacy-method fixtures (made by an
// independent encoder), against unzip, and against damaged and hostile
// archives.
#include "install/archive.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/base/doserrors.h"
#include "support/unprivileged.h"
#include "testfiles.h"

namespace {

// Unpacks archives with ExtractArchive and checks the status, the files left in the target folder
// and the calls made to the hooks. The fixtures are driven by their manifest, which gives each
// member's method, size and SHA-256; other archives are built in memory with BuildZip or made by
// patching the bytes of a fixture. Extract does the unpacking for most tests and records what the
// hooks saw, while ExtractBytes first writes the archive to a scratch folder. A failed member must
// leave nothing behind, so the tests compare the whole folder listing and not just the file they
// expect.
struct ManifestEntry {
  std::string Archive, Member, Sha256;
  int Method;
  uint32_t Size;
};

// The fixtures' table; a missing or empty one throws, so that the tests
// driven by it fail instead of checking nothing.
std::vector<ManifestEntry> Manifest() {
  std::vector<ManifestEntry> entries;
  const std::string path = FixturePath("MANIFEST.tsv");
  std::ifstream in(path);
  std::string line;
  // Reading the header line is also the check that the file could be opened.
  if (!std::getline(in, line)) throw std::runtime_error("cannot read " + path);  // the header
  while (std::getline(in, line)) {
    std::istringstream f(line);
    ManifestEntry e;
    // The params column is read only to get past it to the size.
    std::string method, params, size;
    std::getline(f, e.Archive, '\t');
    std::getline(f, e.Member, '\t');
    std::getline(f, method, '\t');
    std::getline(f, params, '\t');
    std::getline(f, size, '\t');
    std::getline(f, e.Sha256, '\t');
    e.Method = std::stoi(method);
    e.Size = uint32_t(std::stoul(size));
    entries.push_back(e);
  }
  if (entries.empty()) throw std::runtime_error(path + " lists no members");
  return entries;
}

// Only neighbouring repeats are dropped, so the rows of one archive must stand together in the
// manifest; otherwise its name comes up twice.
std::vector<std::string> FixtureArchives() {
  std::vector<std::string> names;
  for (const auto& e : Manifest())
    if (names.empty() || names.back() != e.Archive) names.push_back(e.Archive);
  return names;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is returned.
std::string FlatName(const std::string& member) { return member.substr(member.rfind('/') + 1); }

std::string Sha256Of(const std::string& path) {
  return RunTool("sha256sum '" + path + "'").substr(0, 64);
}

// What one extraction did, as seen through the hooks. Progress is filed under the name last given
// to OnFileStart, so it depends on that call coming before the member's first progress call.
struct ExtractRun {
  uint16_t Result = 0;
  std::vector<std::string> Started;
  std::vector<uint16_t> Statuses;
  std::map<std::string, std::vector<uint32_t>> Progress;  // per file: written so far
};

ExtractRun Extract(const std::string& archive, const std::string& dest, bool goOn = true) {
  ExtractRun r;
  ArchiveHooks h;
  std::string current;
  h.OnFileStart = [&](uint8_t, const std::string& name) {
    current = name;
    r.Started.push_back(name);
  };
  h.OnProgress = [&](uint32_t written, uint32_t) {
    r.Progress[current].push_back(written);
    return true;
  };
  h.OnFileDone = [&](const ZipMember&, const std::string&, uint16_t status) {
    r.Statuses.push_back(status);
    // The return value decides about a failed member: true clears its status and goes on to the
    // next, false ends the extraction with that status. With goOn false the first failure
    // therefore becomes Result.
    return goOn || status == 0;
  };
  r.Result = ExtractArchive(archive, dest, h);
  return r;
}

// Stops at the first failed member, so the result is that member's status. The archive stays in
// dir as T.ZIP; use another folder for dest when its listing is checked.
uint16_t ExtractBytes(const std::string& zip, const ScratchDir& dir, const std::string& dest) {
  WriteBytes(dir / "T.ZIP", zip);
  return Extract(dir / "T.ZIP", dest, false).Result;
}

// Everything in dest must be a whole, correct member of the fixtures.
void ExpectOnlySoundFiles(const std::string& dest) {
  std::map<std::string, std::string> sums;
  // Several archives may hold a member of the same flat name. The last row wins here, so such
  // members must have the same contents throughout the manifest.
  for (const auto& e : Manifest()) sums[FlatName(e.Member)] = e.Sha256;
  for (const std::string& name : ListFolder(dest)) {
    // This must come before the lookup, since sums[name] would add an empty entry for an unknown
    // name.
    ASSERT_TRUE(sums.count(name)) << "left behind: " << name;
    EXPECT_EQ(Sha256Of(dest + "/" + name), sums[name]) << name;
  }
}

TEST(ExtractArchive, FixturesGiveTheirManifestContents) {
  for (const std::string& archive : FixtureArchives()) {
    SCOPED_TRACE(archive);
    ScratchDir out;
    ExtractRun r = Extract(FixturePath(archive), out.Path());
    ASSERT_EQ(r.Result, 0) << ArchiveErrorText(r.Result);
    std::vector<std::string> expected;
    for (const auto& e : Manifest()) {
      if (e.Archive != archive) continue;
      std::string name = FlatName(e.Member);
      expected.push_back(name);
      struct stat st;
      ASSERT_EQ(stat((out / name).c_str(), &st), 0) << name;
      EXPECT_EQ(uint32_t(st.st_size), e.Size) << name;
      EXPECT_EQ(Sha256Of(out / name), e.Sha256) << name;
      // A DOS time has no zone and is taken as local time, hence localtime. It also counts seconds
      // in twos, and the even 56 comes through unchanged.
      std::tm tm = *std::localtime(&st.st_mtime);
      EXPECT_EQ(std::vector<int>({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                  tm.tm_min, tm.tm_sec}),
                std::vector<int>({2021, 3, 12, 12, 34, 56}))
          << name;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListFolder(out.Path()), expected) << "flat, and no temporary files";
  }
}

TEST(ExtractArchive, ShrunkAndImplodedMembersMatchUnzip) {
  if (!HaveTool("unzip")) GTEST_SKIP() << "unzip not installed";
  int compared = 0;
  for (const auto& e : Manifest()) {
    if (e.Method != 1 && e.Method != 6) continue;
    ++compared;
    SCOPED_TRACE(e.Archive + " " + e.Member);
    ScratchDir out;
    ASSERT_EQ(Extract(FixturePath(e.Archive), out.Path()).Result, 0);
    std::string peer = RunTool("unzip -p '" + FixturePath(e.Archive) + "' '" + e.Member + "'");
    EXPECT_EQ(peer.size(), e.Size);
    EXPECT_TRUE(ReadBytes(out / FlatName(e.Member)) == peer);
  }
  // Without this the test would pass with nothing compared if the manifest lost its members of
  // methods 1 and 6.
  EXPECT_GT(compared, 0) << "the manifest lists no shrunk or imploded member";
}

// Codes as a shrink stream: 9 bits wide, one bit more after each 256,1 (a
// 256,1 at 13 bits stays at 13).
std::string PackShrinkCodes(const std::vector<uint16_t>& codes) {
  std::string packed;
  uint32_t bits = 0;
  int count = 0, width = 9;
  // Codes are packed from the low bit up: each is laid above the bits left over, then whole bytes
  // are taken off. The codes 'a' and 'b' (0x61, 0x62) at 9 bits give 61 C4 00: the first leaves
  // one bit, so the second is shifted by one. At most 7 bits wait for a code of up to 13, well
  // within 32.
  for (size_t i = 0; i < codes.size(); ++i) {
    bits |= uint32_t{codes[i]} << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) packed += char(bits & 0xFF);
    // The new width holds from the next code on; the 256 and the 1 themselves still go out at the
    // old one.
    if (i > 0 && codes[i - 1] == 256 && codes[i] == 1 && width < 13) ++width;
  }
  if (count > 0) packed += char(bits);
  return packed;
}

// The shrink reader code by code: what it reads as unzip does, and what it
// refuses where the method defines nothing or its readers part ways. A
// refused stream carries the size and CRC of what a reader that took it
// would write, so that only the refusal fails it.
TEST(ExtractArchive, ShrinkStreamsCodeByCode) {
  const uint16_t Esc = 256;  // Esc,1 widens the codes, Esc,2 clears partly
  // The first code makes no entry and each later one makes one, so 7935 more codes fill the
  // entries 257 to 8191. The code at index i makes entry 256 + i from the byte before it and its
  // own, so entry 300 holds bytes 43 and 44, the characters "+,".
  std::vector<uint16_t> fullTable = {0};
  for (int i = 1; i <= 8191 - 256; ++i) fullTable.push_back(uint16_t(i % 256));
  std::string fullText;
  for (uint16_t c : fullTable) fullText += char(c);
  fullTable.push_back(300);  // entry 300: bytes 43 and 44
  fullText += "+,";
  // ReadButNotByUnzip is for streams that are read here but cannot be held against unzip, so that
  // comparison is left out for them.
  enum Outcome { Read, ReadButNotByUnzip, Refused };
  // To follow a row, keep the entries by hand. In the first, 'a' writes a; 'b' makes 257 = "ab"
  // and writes b; 258 is the entry being made, the previous "b" and its own first byte, so it
  // writes bb, in all "abbb". In the second, the clear frees 257, which is then made anew from 'b'
  // as "bb", giving "abbba".
  struct Case {
    const char* Why;
    std::vector<uint16_t> Codes;
    std::string Text;  // refused: as a reader that takes it writes it
    Outcome Expected = Read;
  } cases[] = {
      {"the entry being made now: the previous string and its own first byte",
       {'a', 'b', 258},
       "abbb"},
      {"after a partial clear the lowest free code comes first, here the one being made",
       {'a', 'b', Esc, 2, 257, 'a'},
       "abbba"},
      {"codes widen at 256,1 only, up to 13 bits",
       {'a', Esc, 1, Esc, 1, Esc, 1, Esc, 1, 'b', 257},
       "abab"},
      {"the clear frees 258, the previous code: the entry after it (257) stands on 258 and "
       "means what 258 holds once it is given again",
       {'a', 'b', 'c', 258, Esc, 2, 'a', 'b', 257},
       "abcbcababa"},
      {"as above, with 258 the entry 'f' makes now, met deeper in the string of 257",
       {'a', 'b', 'c', 'd', 257, 260, Esc, 2, 'e', 'f', 258},
       "abcdabdaefffe"},
      {"codes go on while the table is full, making no entry (unzip refuses any code then)",
       fullTable, fullText, ReadButNotByUnzip},
      {"256 followed by neither 1 nor 2 (unzip skips them)", {'a', Esc, 3, 'b'}, "ab", Refused},
      {"codes wider than 13 bits",
       {'a', Esc, 1, Esc, 1, Esc, 1, Esc, 1, Esc, 1, 'b'},
       "ab",
       Refused},
      {"a free code other than the one being made (unzip reads it as that one)",
       {'a', 'b', 259},
       "abbb",
       Refused},
      {"the entry after the clear is made on 257, the freed previous code: its own prefix, "
       "and 257 has no string",
       {'a', 'b', 257, Esc, 2, 'c', 257},
       "ababc?",
       Refused},
      {"a second clear with nothing made since frees 257, a leaf now; unzip keeps it, as it "
       "looks only at the codes up to the highest made since the clear before",
       {'a', 'b', 257, 'c', Esc, 2, Esc, 2, 'd', 257},
       "ababcdcd",
       Refused},
      {"at the second clear the entry made after the first stands on the freed 258; unzip "
       "brings 258 back without its string",
       {'a', 'b', 'c', 258, Esc, 2, 'd', Esc, 2, 'e', 258},
       "abcbcdeee",
       Refused},
  };
  const bool haveUnzip = HaveTool("unzip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    TestMember m{"T.TXT", PackShrinkCodes(c.Codes), 1,
                 0,       uint32_t(c.Text.size()),  TestCrc32(c.Text)};
    ScratchDir work, out;
    const uint16_t status = ExtractBytes(BuildZip({m}), work, out.Path());
    if (c.Expected == Refused) {
      // Size and CRC in the headers match the text a lenient reader would write, so this status
      // can come only from the refusal of the stream.
      EXPECT_EQ(status, ArchiveBadCrc);
      continue;
    }
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(ReadBytes(out / "T.TXT") == c.Text);
    if (!haveUnzip || c.Expected == ReadButNotByUnzip) continue;
    WriteBytes(work / "P.ZIP", BuildZip({m}));
    EXPECT_TRUE(RunTool("unzip -p '" + work / "P.ZIP" + "'") == c.Text);
  }
}

TEST(ExtractArchive, HooksSeeEveryMemberAndBlock) {
  ScratchDir out;
  ExtractRun r = Extract(FixturePath("m6-implode-8k-lit.zip"), out.Path());
  ASSERT_EQ(r.Result, 0);
  std::vector<std::string> started;
  for (const auto& e : Manifest())
    if (e.Archive == "m6-implode-8k-lit.zip") started.push_back(FlatName(e.Member));
  EXPECT_EQ(r.Started, started);
  EXPECT_EQ(r.Statuses, std::vector<uint16_t>(started.size(), 0));
  // A call per 8193-byte window and one for the rest.
  const std::vector<uint32_t>& p = r.Progress["TEXT200K.TXT"];
  // 204800 bytes are 24 windows of 8193 and a rest of 8168, so 25 calls.
  ASSERT_EQ(p.size(), 204800u / 8193 + 1);
  for (size_t i = 0; i + 1 < p.size(); ++i) EXPECT_EQ(p[i], (i + 1) * 8193);
  EXPECT_EQ(p.back(), 204800u);

  ScratchDir stored;
  r = Extract(FixturePath("m0-stored.zip"), stored.Path());
  // 204800 is exactly 50 blocks of 4096, so no call for a rest is added here.
  EXPECT_EQ(r.Progress["TEXT200K.TXT"].size(), 204800u / 4096);  // blocks as read
  EXPECT_EQ(r.Progress["TEXT200K.TXT"].back(), 204800u);
  EXPECT_EQ(ReadBytes(stored / "EMPTY.TXT"), "");
}

TEST(ExtractArchive, ProgressHookCanStop) {
  ScratchDir out;
  ArchiveHooks h;
  // SMALL.TXT, with its 382 bytes, is finished long before the limit; a larger member reaches
  // 20000 and is stopped in the middle. Its partial file must be gone from the listing below.
  h.OnProgress = [](uint32_t written, uint32_t) { return written < 20000; };
  uint16_t status = 0;
  h.OnFileDone = [&](const ZipMember&, const std::string&, uint16_t s) {
    status = s;
    return s == 0;
  };
  EXPECT_EQ(ExtractArchive(FixturePath("m1-shrink.zip"), out.Path(), h), ArchiveUserAbort);
  EXPECT_EQ(status, ArchiveUserAbort);
  EXPECT_EQ(ArchiveErrorText(status), "User aborted while waiting");
  EXPECT_EQ(ListFolder(out.Path()), std::vector<std::string>({"SMALL.TXT"}));
}

TEST(ExtractArchive, FileDoneDecidesWhetherToGoOn) {
  ScratchDir work, out;
  // The last value given for B.TXT is its CRC, and 1 is not that of "bbb", so only the middle
  // member fails.
  std::string zip = BuildZip({{"A.TXT", "aaa"}, {"B.TXT", "bbb", 0, 0, 0, 1}, {"C.TXT", "ccc"}});
  WriteBytes(work / "T.ZIP", zip);
  ExtractRun r = Extract(work / "T.ZIP", out.Path(), true);
  EXPECT_EQ(r.Result, 0) << "the hook cleared the status";
  EXPECT_EQ(r.Statuses, std::vector<uint16_t>({0, ArchiveBadCrc, 0}));
  EXPECT_EQ(ListFolder(out.Path()), std::vector<std::string>({"A.TXT", "C.TXT"}));

  ScratchDir out2;
  r = Extract(work / "T.ZIP", out2.Path(), false);
  EXPECT_EQ(r.Result, ArchiveBadCrc);
  // Two statuses, not three: C.TXT is not tried once the hook has refused to go on.
  EXPECT_EQ(r.Statuses.size(), 2u);
  EXPECT_EQ(ListFolder(out2.Path()), std::vector<std::string>({"A.TXT"}));
}

TEST(ExtractArchive, EndRecordFoundBehindLongComments) {
  // The search goes backwards in 508-byte steps; these lengths put the
  // signature at and across the step boundaries.
  std::string base = ReadBytes(FixturePath("m0-stored.zip"));
  // The patches below take the last two bytes as the comment length, which holds only while the
  // fixture ends with a bare 22-byte end record.
  ASSERT_EQ(base.substr(base.size() - 22, 4), std::string("PK\5\6"));
  // A comment of n bytes puts the record n + 22 bytes before the end: 490 gives 512, and 998 gives
  // 1020, one step of 508 further. 65535 is the longest comment the two-byte length can state.
  for (size_t len : {0, 1, 489, 490, 491, 492, 493, 508, 997, 998, 999, 1000, 1001, 5000, 65535}) {
    SCOPED_TRACE(len);
    std::string zip = base;
    // The length is stored low byte first: 1000 is 0x03E8, so E8 and then 03.
    zip[zip.size() - 2] = char(len & 0xFF);
    zip[zip.size() - 1] = char(len >> 8);
    zip += std::string(len, 'c');
    ScratchDir work, out;
    EXPECT_EQ(ExtractBytes(zip, work, out.Path()), 0);
    EXPECT_EQ(ReadBytes(out / "SMALL.TXT").size(), 382u);
  }
}

TEST(ExtractArchive, ArchiveLevelErrors) {
  std::string stored = ReadBytes(FixturePath("m0-stored.zip"));
  size_t dirOffset = stored.find("PK\1\2");
  std::string badDir = stored;
  // Changes the last of the four signature bytes, PK\1\2 to PK\1\7, at the place the end record
  // points to.
  badDir[dirOffset + 3] = 7;
  struct Case {
    const char* Why;
    std::string Bytes;
    uint16_t Status;
    const char* Text;
  } cases[] = {
      {"text file", "just some text, no archive\n", ArchiveNotZip, "Not a ZIP file"},
      {"empty file", "", ArchiveNotZip, "Not a ZIP file"},
      {"only the end record", BuildZip({}), ArchiveNoMembers,
       "No matching files found in archive file"},
      {"unexpected directory signature", badDir, ArchiveBadFormat, "Bad LZH file format"},
      {"directory offset beyond the end",
       stored.substr(0, stored.size() - 6) + "\xff\xff\xff\x7f\0\0", 100,
       "Attempt to read beyond end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    ScratchDir work, out;
    uint16_t status = ExtractBytes(c.Bytes, work, out.Path());
    EXPECT_EQ(status, c.Status);
    EXPECT_EQ(ArchiveErrorText(status), c.Text);
    EXPECT_TRUE(ListFolder(out.Path()).empty());
  }
  ScratchDir out;
  EXPECT_EQ(Extract(out / "MISSING.ZIP", out.Path()).Result, 2);
  EXPECT_EQ(Extract(out.Path(), out.Path()).Result, 2) << "a folder is no archive";
}

TEST(ExtractArchive, MemberLevelErrors) {
  // The values after the data are method, flags, size, CRC and needed version; fields left out
  // keep their defaults.
  TestMember ok{"OK.TXT", "fine"};
  TestMember deflated{"D.TXT", "\x03\x00", 8, 0, 1};
  TestMember newer{"N.TXT", "x", 0, 0, 0, 0, 20};
  TestMember encrypted{"E.TXT", "x", 0, 1};
  TestMember badCrc{"C.TXT", "data", 0, 0, 0, 12345};
  // Reduce: a follower count of 33 for byte 255; implode: 64 lengths of one
  // bit; shrink: a first code that is no byte.
  TestMember followers{"R.TXT", std::string("\x21\0\0\0", 4), 2, 0, 10, 1};
  // The first byte announces four more. Each 0xF0 stands for 16 values of length 1, which makes
  // 64, while a prefix code has room for two of that length.
  TestMember oversubscribed{"I.TXT", "\x03\xf0\xf0\xf0\xf0", 6, 0, 10, 1};
  // Here one byte follows, so lengths are given for 16 values only, too few for the tree.
  TestMember shortTree{"J.TXT", "\x00\xf0", 6, 0, 10, 1};
  // The low 9 bits are 0x12C, or 300, and a first code must be a byte, 0 to 255.
  TestMember shrinkCode{"S.TXT", "\x2c\x01", 1, 0, 10, 1};
  struct Case {
    const char* Why;
    TestMember Member;
    uint16_t Status;
    const char* Text;
  } cases[] = {
      {"deflate", deflated, ArchiveUnknownMethod, "Unknown compression method"},
      {"needs version 2.0", newer, ArchiveUnknownMethod, "Unknown compression method"},
      {"encrypted", encrypted, ArchiveEncrypted, "Cannot extract, file is encrypted"},
      {"wrong CRC", badCrc, ArchiveBadCrc, "Bad CRC, file is probably corrupted"},
      {"reduce follower count above 32", followers, ArchiveBadCrc, nullptr},
      {"Shannon-Fano lengths no prefix code", oversubscribed, ArchiveBadCrc, nullptr},
      {"Shannon-Fano tree of too few values", shortTree, ArchiveBadCrc, nullptr},
      {"shrink code that is no byte", shrinkCode, ArchiveBadCrc, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    ScratchDir work, out;
    WriteBytes(work / "T.ZIP", BuildZip({ok, c.Member}));
    ExtractRun r = Extract(work / "T.ZIP", out.Path(), false);
    EXPECT_EQ(r.Result, c.Status);
    // The good member in front must be done with status 0 first, which shows that the archive
    // itself is readable and that the failure belongs to the second member.
    EXPECT_EQ(r.Statuses, std::vector<uint16_t>({0, c.Status}));
    // Rows without a text share the CRC status, whose text the "wrong CRC" row checks.
    if (c.Text) {
      EXPECT_EQ(ArchiveErrorText(r.Result), c.Text);
    }
    EXPECT_EQ(ListFolder(out.Path()), std::vector<std::string>({"OK.TXT"}))
        << "a failed member stays nowhere, not even under a temporary name";
  }
}

// A member's data must give what its headers promise: data that end before
// the size (their CRC matching what there is) or headers that disagree are
// errors, and nothing is written under the member's name.
TEST(ExtractArchive, SizesMustHoldTogether) {
  const std::string shrunk = ReadBytes(FixturePath("m1-shrink.zip"));  // SMALL.TXT first: 382 bytes
  const std::size_t central = shrunk.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  // Writes a new uncompressed size, low byte first, into the local header (offset 22), the
  // directory entry (offset 24) or both. The local offset is counted from the start of the
  // archive, so this changes the first member, SMALL.TXT; 383 becomes 7F 01 00 00.
  auto withSize = [&](bool local, bool dir, uint32_t size) {
    std::string z = shrunk;
    for (int i = 0; i < 4; ++i) {
      if (local) z[22 + i] = char(size >> (8 * i));
      if (dir) z[central + 24 + i] = char(size >> (8 * i));
    }
    return z;
  };
  // Only the stated size is wrong in these two: 100 for 4 bytes of data, and 4 for 11 bytes.
  TestMember longStored{"L.TXT", "data", 0, 0, 100};
  TestMember shortStored{"S.TXT", "longer data", 0, 0, 4};
  struct Case {
    const char* Why;
    std::string Zip;
    uint16_t Status;
  } cases[] = {
      {"4 GB promised, 382 bytes there", withSize(true, true, 4000000000u), 100},
      {"one byte more promised", withSize(true, true, 383), 100},
      {"the local header says otherwise", withSize(true, false, 383), ArchiveBadFormat},
      {"stored, fewer bytes than its size", BuildZip({longStored}), ArchiveBadFormat},
      {"stored, more bytes than its size", BuildZip({shortStored}), ArchiveBadFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    ScratchDir work, out;
    WriteBytes(work / "T.ZIP", c.Zip);
    ExtractRun r = Extract(work / "T.ZIP", out.Path(), false);
    EXPECT_EQ(r.Result, c.Status);
    EXPECT_EQ(r.Statuses.size(), 1u);
    for (const auto& [file, steps] : r.Progress)
      for (uint32_t written : steps) EXPECT_LE(written, 383u) << file;
    EXPECT_TRUE(ListFolder(out.Path()).empty());
  }
}

// DOS does not create a file over a read-only one: the member fails with
// "Unable to create output file" and the file stays as it was.
TEST(ExtractArchive, AReadOnlyFileInTheWayIsRefused) {
  ScratchDir work, out;
  WriteBytes(work / "T.ZIP", BuildZip({{"A.TXT", "new"}, {"B.TXT", "new"}}));
  WriteBytes(out / "B.TXT", "mine");
  // Renaming a new file over this one would succeed on the host whatever its mode, and root may
  // write to it as well. Such a reader must look at the mode itself to refuse.
  chmod((out / "B.TXT").c_str(), 0444);
  ExtractRun r = Extract(work / "T.ZIP", out.Path(), false);
  EXPECT_EQ(r.Result, ArchiveCannotCreate);
  EXPECT_EQ(ArchiveErrorText(r.Result), "Unable to create output file");
  EXPECT_EQ(ReadBytes(out / "B.TXT"), "mine");
  // A.TXT, done before the failure, stays.
  EXPECT_EQ(ListFolder(out.Path()), std::vector<std::string>({"A.TXT", "B.TXT"}));
}

// Ended by a signal while a member is being written: the partial file goes
// with the program, which still dies of the signal.
TEST(ExtractArchive, ASignalRemovesThePartialFile) {
  ScratchDir work;
  WriteBytes(work / "T.ZIP", BuildZip({{"BIG.DAT", std::string(200000, 'b')}}));
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    ScratchDir out;
    // The signal has to end a process, so the extraction runs in a child and the test reads how it
    // died.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ArchiveHooks h;
      h.OnProgress = [&](uint32_t, uint32_t) {
        // Raised from the progress hook, so the signal arrives while the member is being written.
        raise(sig);
        return true;
      };
      ExtractArchive(work / "T.ZIP", out.Path(), h);
      // Reached only if the signal did not end the child; the parent then sees a normal exit and
      // fails. _exit runs no destructors, so the child does not clean up the scratch folders it
      // shares with the parent.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(ListFolder(out.Path()).empty());
  }
}

TEST(ExtractArchive, DataOffsetComesFromTheLocalHeader) {
  TestMember m{"X.TXT", "local extra differs"};
  // Nine bytes: the tag UT, a length of 5 and five bytes of data. They stand in the local header
  // only, so a reader that took the extra length from the directory would start the data 9 bytes
  // early. The length is given because the string contains zeros.
  m.LocalExtra = std::string("UT\x05\0\x01\0\0\0\0", 9);
  ScratchDir work, out;
  ASSERT_EQ(ExtractBytes(BuildZip({m}), work, out.Path()), 0);
  EXPECT_EQ(ReadBytes(out / "X.TXT"), "local extra differs");

  std::string zip = BuildZip({m});
  // Turns PK\3\4 into PK\9\4 while the directory stays whole, so the error must come from checking
  // the local header.
  zip[2] = 9;  // local header signature
  ScratchDir out2;
  EXPECT_EQ(ExtractBytes(zip, work, out2.Path()), ArchiveBadFormat);
}

TEST(ExtractArchive, NamesLandFlatOrAreRefused) {
  // Folders, drive letters and leading dots are cut off and the rest lands flat. Refused are names
  // with nothing left, "." and "..", control characters, and DOS device names in either case and
  // with any of the extensions tried. The literal with \x01 is split because the B after it would
  // be read as one more hex digit.
  struct Case {
    std::string Name;
    const char* Written;  // nullptr: refused with "Unable to create output file"
  } cases[] = {
      {"DIR1/DIR2/NESTED.TXT", "NESTED.TXT"},
      {"../../EVIL.TXT", "EVIL.TXT"},
      {"/etc/PASSWD", "PASSWD"},
      {"C:\\DOS\\X.COM", "X.COM"},
      {"D:Y.TXT", "Y.TXT"},
      {std::string(70, 'L') + ".TXT", nullptr},  // cut to 64 characters
      {"DIR/", nullptr},
      {"..", nullptr},
      {"A/.", nullptr},
      {"", nullptr},
      {"CON", nullptr},
      {"nul.txt", nullptr},
      {"LPT1", nullptr},
      {"com9.dat", nullptr},
      {"A\x01"
       "B",
       nullptr},
      {"TAB\tNAME", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir work, out;
    uint16_t status = ExtractBytes(BuildZip({{c.Name, "payload"}}), work, out.Path());
    // The long name has nullptr in the table but is not refused: its 74 characters are cut to 64,
    // which leaves 64 times L and no extension. It must be handled before the general check below.
    if (c.Name.size() > 64 && !c.Written) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ListFolder(out.Path()), std::vector<std::string>({std::string(64, 'L')}));
      continue;
    }
    if (c.Written) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ListFolder(out.Path()), std::vector<std::string>({c.Written}));
    } else {
      EXPECT_EQ(status, ArchiveCannotCreate);
      EXPECT_EQ(ArchiveErrorText(status), "Unable to create output file");
      EXPECT_TRUE(ListFolder(out.Path()).empty());
    }
    // Nothing may appear beside the archive either, whatever path the member's name held.
    EXPECT_EQ(ListFolder(work.Path()), std::vector<std::string>({"T.ZIP"}));
  }
}

TEST(ExtractArchive, LinkInTheTargetIsReplacedNotFollowed) {
  ScratchDir work, out, outside;
  WriteBytes(outside / "KEEP.TXT", "untouched");
  ASSERT_EQ(symlink((outside / "KEEP.TXT").c_str(), (out / "A.TXT").c_str()), 0);
  ASSERT_EQ(ExtractBytes(BuildZip({{"A.TXT", "new"}}), work, out.Path()), 0);
  EXPECT_EQ(ReadBytes(outside / "KEEP.TXT"), "untouched");
  struct stat st;
  // lstat looks at the entry itself; stat would follow a link and report the regular file behind
  // it.
  ASSERT_EQ(lstat((out / "A.TXT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadBytes(out / "A.TXT"), "new");
}

TEST(ExtractArchive, OutputFolderErrors) {
  ScratchDir work;
  WriteBytes(work / "T.ZIP", BuildZip({{"A.TXT", "x"}}));
  EXPECT_EQ(Extract(work / "T.ZIP", work / "NOWHERE", false).Result, 3) << "Path not found";
  WriteBytes(work / "FILE", "");
  EXPECT_EQ(Extract(work / "T.ZIP", work / "FILE", false).Result, 3);
  ScratchDir ro;
  chmod(ro.Path().c_str(), 0555);
  // Root may write into a folder of mode 0555, so the extraction runs without privileges. The
  // result is empty where that cannot be arranged, and the test is then skipped.
  std::optional<int> result = support::WithoutPrivileges(
      [&] { return int(Extract(work / "T.ZIP", ro.Path(), false).Result); });
  // The mode is put back before the skip below can leave the test.
  chmod(ro.Path().c_str(), 0755);
  if (!result) GTEST_SKIP() << support::NoUnprivilegedChild;
  EXPECT_EQ(*result, ArchiveCannotCreate);
  EXPECT_TRUE(ListFolder(ro.Path()).empty());
}

TEST(ExtractArchive, DamagedFixturesFailCleanly) {
  // Cut short and single flipped bits in the compressed data: a status, never
  // a crash, and nothing in the target but sound members.
  for (const std::string& archive : FixtureArchives()) {
    SCOPED_TRACE(archive);
    std::string bytes = ReadBytes(FixturePath(archive));
    size_t dir = bytes.find("PK\1\2");
    // The first cut takes a single byte off the end record; the others lose the directory as well,
    // and the last leaves at most a local header's fixed 30 bytes.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(1000), size_t(30)}) {
      ScratchDir work, out;
      EXPECT_NE(ExtractBytes(bytes.substr(0, cut), work, out.Path()), 0) << cut;
      ExpectOnlySoundFiles(out.Path());
    }
    // Steps of a seventh of the member area spread a handful of flips over it, and at % 8 varies
    // the bit: at 450 it is bit 2. The loop runs only when dir is above 450, so the step cannot be
    // 0.
    for (size_t at = 450; at < dir; at += dir / 7) {
      std::string damaged = bytes;
      damaged[at] = char(damaged[at] ^ (1 << (at % 8)));
      ScratchDir work, out;
      // The status is left unchecked here; what counts is that each file left in the target is
      // whole.
      ExtractBytes(damaged, work, out.Path());
      ExpectOnlySoundFiles(out.Path());
    }
  }
}

TEST(ExtractArchive, ReadsWhatZipWrites) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip not installed";
  ScratchDir work, out;
  WriteBytes(work / "ONE.TXT", "first member\r\n");
  WriteBytes(work / "TWO.BIN", std::string(100000, '\x90'));
  // -0 stores both members, which must be readable. -9 on 100000 equal bytes makes zip deflate
  // them, a method that is refused.
  RunTool("cd '" + work.Path() +
          "' && zip -q -0 -X S.ZIP ONE.TXT TWO.BIN && zip -q -9 D.ZIP TWO.BIN");
  ASSERT_EQ(Extract(work / "S.ZIP", out.Path()).Result, 0);
  EXPECT_EQ(ReadBytes(out / "ONE.TXT"), "first member\r\n");
  EXPECT_EQ(ReadBytes(out / "TWO.BIN"), std::string(100000, '\x90'));
  EXPECT_EQ(Extract(work / "D.ZIP", out.Path(), false).Result, ArchiveUnknownMethod);
}

TEST(ArchiveErrorText, LooksUpModuloTenThousand) {
  // A status without a text is shown with its whole number, 19999 and not 9999.
  struct Case {
    uint16_t Status;
    const char* Text;
  } cases[] = {
      {0, "Ok"},
      {3, "Path not found"},
      {101, "Disk is full"},
      {162, "General failure"},
      {19906, "No matching files found in archive file"},
      {19963, "Unable to create output file"},
      {9965, "Not an LZH file"},
      {7, "Unknown error code 7"},
      {19999, "Unknown error code 19999"},
  };
  for (const Case& c : cases) EXPECT_EQ(ArchiveErrorText(c.Status), c.Text) << c.Status;
}

// Host errors get a status that has a text of its own, never "Unknown error
// code".
TEST(ArchiveErrorText, HostErrorsHaveTheirTexts) {
  struct Case {
    int Errno;
    uint16_t Status;
  } cases[] = {
      {ENOENT, 2},  {ENOTDIR, 3},     {EMFILE, 4}, {EACCES, 5},   {EEXIST, 5},
      {EISDIR, 5},  {EBADF, 6},       {ENOMEM, 8}, {ENOSPC, 101}, {EDQUOT, 101},
      {EROFS, 150}, {ENOMEDIUM, 152}, {EIO, 162},  {EINVAL, 162}, {EXDEV, 162},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Errno);
    // The two steps belong together: the errno becomes a status, and that status must have a text.
    // Several errors share one, such as EACCES, EEXIST and EISDIR with 5, and EINVAL and EXDEV get
    // the general failure 162.
    EXPECT_EQ(base::IoResultFromErrno(c.Errno), c.Status);
    EXPECT_EQ(ArchiveErrorText(base::IoResultFromErrno(c.Errno)).find("Unknown"),
              std::string::npos);
  }
}

}  // namespace
