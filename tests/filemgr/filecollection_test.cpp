// The file lists: loading, the six sorts against LC_ALL=C sort, the filter
// against python's fnmatch with DOS rules, the tag states and the lines.
#include "filemgr/filecollection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "services/config.h"
#include "services/strings.h"
#include "treesupport.h"

namespace {

// Fills a temporary drive with files, loads them through LoadFileCollection and compares the
// resulting list with what outside tools make of the same names: sort for the six orders, a small
// python script for the filter. Loading is also tried with hidden files, bad paths and an arena
// that refuses memory. Tag changes, entries from several directories and the text of a line are
// tested without a drive, on entries built by hand.
class FileLists : public TempDrives {};

// What each file was given when it was made. The expected order is worked out from these values
// and not from the loaded list, so an error in reading sizes or times can't hide itself.
struct Made {
  std::string Name;
  int64_t Size;
  std::time_t Time;
};

// Returns the names in sorted order, one per line. Each input line is a key, a tab and a name; the
// compiler turns \t into a real tab inside the shell quotes, and cut drops the key again. LC_ALL=C
// makes sort compare plain bytes, whatever the locale of the machine.
std::string SortBy(const std::string& dir, const std::string& lines, const std::string& keys) {
  std::string in = dir + "/sort-" + std::to_string(::getpid());
  WriteBytes(in, lines);
  std::string out = RunTool("LC_ALL=C sort -t '\t' " + keys + " '" + in + "' | cut -f2");
  std::filesystem::remove(in);
  return out;
}

TEST_F(FileLists, SixSortsAgainstSort) {
  // Names with punctuation and shared prefixes, equal sizes, sizes beyond
  // 2 GiB (sparse files), and stamps equal to the minute but not the second.
  const std::time_t base = 1700000000;  // a Tuesday in November 2023
  // The base time is 20 seconds into a minute, so offsets up to 39 share its minute: A, A.B (+20),
  // B.T (+7), (1).TXT (+3) and Z all tie by date. A! (+60) and C#$.%& (+59) tie in the next
  // minute. Sizes 7, 100 and 1000 each occur twice. The sizes 2147483647 and 2147483648 lie on
  // both sides of the signed 32-bit limit.
  const std::vector<Made> files = {{"A", 100, base},
                                   {"A.B", 100, base + 20},
                                   {"A!", 0, base + 60},
                                   {"AB.TXT", 5, base - 3600},
                                   {"Z", 3000000000, base},
                                   {"B.TX", 2147483648, base + 86400},
                                   {"B.T", 7, base + 7},
                                   {"C#$.%&", 7, base + 59},
                                   {"DATA.TXT", 1000, base + 120},
                                   {"DATA.BAK", 1000, base + 121},
                                   {"X~1", 1, base - 86400 * 400},
                                   {"(1).TXT", 2147483647, base + 3}};
  for (const Made& m : files) {
    Write(m.Name, "");
    // Growing an empty file this way sets its length without writing data, so the sizes of several
    // gigabytes take almost no disk space.
    ASSERT_EQ(::truncate(At(m.Name).c_str(), m.Size), 0);
    struct timespec t[2] = {{m.Time, 0}, {m.Time, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, At(m.Name).c_str(), t, 0), 0);
  }
  // The keys as the files were made, one line each: key TAB name.
  auto keyed = [&](auto key) {
    std::string lines;
    for (const Made& m : files) {
      lines += key(m, m.Name) + "\t" + m.Name + "\n";
    }
    return lines;
  };
  // The digits run from year to minute in fixed width, so byte order is time order. Seconds are
  // left out on purpose: stamps within one minute must give equal keys and fall back to the name.
  auto minute = [](const Made& m, const std::string&) {
    char buf[16];
    std::tm tm{};
    localtime_r(&m.Time, &tm);
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M", &tm);
    return std::string(buf);
  };
  // The key keeps its dot, and a name without one gets an empty key, so A and Z come before every
  // name with an extension.
  auto ext = [](const Made&, const std::string& n) {
    std::size_t dot = n.rfind('.');
    return dot == std::string::npos ? std::string() : n.substr(dot);
  };
  auto size = [](const Made& m, const std::string&) { return std::to_string(m.Size); };
  // The two reversed sorts treat ties differently. For smInvDate the -r covers both keys, so names
  // within one minute run backwards: Z, B.T, A.B, A, (1).TXT. For smRevSize the r belongs to the
  // size key alone, so names of equal size still run forwards, DATA.BAK before DATA.TXT.
  struct Case {
    uint16_t mode;
    std::string expected;
  } cases[] = {
      {smName, SortBy(Base, keyed([](const Made&, const std::string& n) { return n; }), "-k2,2")},
      {smExtension, SortBy(Base, keyed(ext), "-k1,1 -k2,2")},
      {smDateTime, SortBy(Base, keyed(minute), "-k1,1 -k2,2")},
      {smInvDate, SortBy(Base, keyed(minute), "-r -k1,1 -k2,2")},
      {smSize, SortBy(Base, keyed(size), "-k1,1n -k2,2")},
      {smRevSize, SortBy(Base, keyed(size), "-k1,1nr -k2,2")},
  };
  for (const Case& c : cases) {
    TFileCollection list;
    // Set before loading, since nothing after the load sorts the list.
    list.SortMode = c.mode;
    ASSERT_TRUE(LoadFileCollection(list, "C:", "*.*", false));
    std::string got;
    for (const TFileEntry& e : list.Items) got += e.Name.Str() + "\n";
    EXPECT_EQ(got, c.expected) << SortModeName(c.mode);
  }
  TFileCollection list;
  ASSERT_TRUE(LoadFileCollection(list, "C:", "*.*", false));
  // The first term is too large for int, so the whole sum is done in 64 bits. It comes to
  // 7294969515, which wouldn't fit in 32 bits even unsigned.
  EXPECT_EQ(list.TotalSize(),
            3000000000 + 2147483648 + 2147483647 + 2 * 1000 + 100 + 100 + 5 + 7 + 7 + 1)
      << "sizes of 2 GiB and more count in full";
}

TEST_F(FileLists, FilterAgainstFnmatchWithDosRules) {
  const std::vector<std::string> names = {"README",       "READ.ME", "A.TXT",   "AB.TXT", "ABC.T",
                                          "ABCDEFGH.TXT", "X1.C",    "X12.CPP", "NOEXT",  "Q.BAT",
                                          "$#.&",         "B~1.TX",  "TAV.TRE", "A.B"};
  for (const std::string& n : names) Write(n, "");
  const std::vector<std::string> patterns = {
      "*.*",   "*",    "*.",    "*.TXT", "A*.*",   "?.*",     "??.*",         "A??.*",
      "X?.C*", "*.T?", "READ*", "*.?",   "a*.txt", "A*X.TXT", "????????.???", "$#.&"};
  // The oracle: fnmatch on each of the two fields, with DOS's own rules:
  // nothing after a '*' in a field counts, a '?' at a field's end may match
  // nothing, and a pattern without a dot has an empty extension.
  std::string script =
      "import fnmatch, sys\n"
      "def field(n, p):\n"
      "    if '*' in p: p = p[:p.index('*') + 1]\n"
      "    t = len(p) - len(p.rstrip('?'))\n"
      "    return any(fnmatch.fnmatchcase(n, p[:len(p) - k]) for k in range(t + 1))\n"
      "names = sys.argv[1].split(',')\n"
      "for pat in sys.argv[2].split(','):\n"
      "    pb, _, pe = pat.upper().partition('.')\n"
      "    print(' '.join(n for n in names if field(n.partition('.')[0], pb) and "
      "field(n.partition('.')[2], pe)))\n";
  std::string py = Base + "/dosmatch-" + std::to_string(::getpid()) + ".py";
  WriteBytes(py, script);
  // Each list travels as one argument, joined by commas and wrapped in single quotes, which keep
  // $, &, * and ? from the shell. A new name or pattern must therefore contain neither a comma nor
  // a single quote.
  std::string joinedNames, joinedPatterns;
  for (const std::string& n : names) joinedNames += (joinedNames.empty() ? "" : ",") + n;
  for (const std::string& p : patterns) joinedPatterns += (joinedPatterns.empty() ? "" : ",") + p;
  std::vector<std::string> expected =
      SplitLines(RunTool("python3 '" + py + "' '" + joinedNames + "' '" + joinedPatterns + "'"));
  std::filesystem::remove(py);
  // The script prints one line per pattern, so a failed python run is caught here, before expected
  // is indexed below.
  ASSERT_EQ(expected.size(), patterns.size());
  // The loaded list has its own sort order, while the script prints matches in the order of names.
  // These positions bring the loaded names into that same order before the two are compared.
  std::map<std::string, int> index;
  for (std::size_t i = 0; i < names.size(); ++i) index[names[i]] = static_cast<int>(i);
  std::size_t matched = 0;
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    ASSERT_TRUE(FilterValid(patterns[p])) << patterns[p];
    TFileCollection list;
    ASSERT_TRUE(LoadFileCollection(list, "C:", patterns[p], false));
    // Both in the order of the names above.
    std::vector<std::string> got;
    for (const TFileEntry& e : list.Items) got.push_back(e.Name.Str());
    std::sort(got.begin(), got.end(), [&](auto& a, auto& b) { return index[a] < index[b]; });
    std::string joined;
    for (const std::string& g : got) joined += (joined.empty() ? "" : " ") + g;
    EXPECT_EQ(joined, expected[p]) << patterns[p];
    matched += got.size();
  }
  // Guards against both sides agreeing on nothing, which would pass every comparison above.
  EXPECT_GT(matched, 40u) << "the patterns match something";
}

// A valid filter has a name part of 1 to 8 characters and at most one dot, followed by 0 to 3
// more. So "*." passes, while ".TXT" fails for its empty name and "A.TEXT" for its fourth letter.
// Drives, folders, blanks and "+" are refused, lower case and braces are not.
TEST(Filter, Check) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"*.*", true},        {"A?C.D*", true},  {"*.", true},     {"ABCDEFGH.TXT", true},
      {"x{1}.$$$", true},   {"", false},       {"   ", false},   {"..", false},
      {"..\\*.*", false},   {"C:*.*", false},  {"A/B", false},   {"SUB\\*.*", false},
      {"ABCDEFGHI", false}, {"A.TEXT", false}, {"A.B.C", false}, {".TXT", false},
      {"A B", false},       {"A+B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterValid(c.text), c.valid) << '"' << c.text << '"';
}

TEST_F(FileLists, LoadingLeavesOutDirectoriesAndSystemFilesKeepsHidden) {
  Write("PLAIN.TXT", "abc");
  Write(".hidden", "h");
  MakeDirs("SUBDIR");
  chmod(At("PLAIN.TXT").c_str(), 0444);
  TFileCollection list;
  ASSERT_TRUE(LoadFileCollection(list, "C:", "*.*", false));
  ASSERT_EQ(list.Count(), 2);
  // With exactly two entries the other index is 1 - plain, so the dot file is found whatever name
  // it is listed under. A failed Find would make these -1 and 2, and the next check stops the test
  // before either is used.
  int plain = list.Find("PLAIN.TXT", 0), hidden = 1 - plain;
  ASSERT_GE(plain, 0);
  EXPECT_EQ(list.At(plain).Attr & 0x01, 0x01) << "read-only";
  EXPECT_EQ(list.At(hidden).Attr & 0x02, 0x02) << "the dot file is hidden and listed";
  // The list still holds two entries here, so the count of 0 also shows that loading clears the
  // old ones. The result stays true: false means a list cut short for lack of memory.
  EXPECT_TRUE(LoadFileCollection(list, "Q:", "*.*", false));
  EXPECT_EQ(list.Count(), 0) << "an invalid drive gives an empty list";
  EXPECT_TRUE(LoadFileCollection(list, "C:\\NOWHERE", "*.*", false));
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(FileLists, AMemoryRefusalGivesAPartialList) {
  for (int i = 0; i < 300; ++i) Write("F" + std::to_string(i), "");
  dos::Arena& arena = dos::Arena::Instance();
  const std::size_t reserve = arena.SafetyReserve();
  // A reserve that leaves room for no block: every entry is refused.
  arena.SetSafetyReserve(arena.Capacity());
  TFileCollection list;
  bool whole = LoadFileCollection(list, "C:", "*.*", false);
  // The arena is one shared instance, so the reserve is put back before the first check; a failing
  // check can't leave later tests without memory.
  arena.SetSafetyReserve(reserve);
  EXPECT_FALSE(whole) << "Too many files, only a partial list will be shown";
  EXPECT_LT(list.Count(), 300);
  EXPECT_TRUE(LoadFileCollection(list, "C:", "*.*", false));
  EXPECT_EQ(list.Count(), 300);
}

TEST(FileEntries, TagStates) {
  // Single Tag, the untag of Untag & Up/Down, Untag All, Prior Tags, Tag All.
  struct Case {
    uint8_t from, single, untag;
  } cases[] = {{tsUntagged, tsTagged, tsUntagged},
               {tsTagged, tsUntagged, tsPrior},
               {tsPrior, tsTagged, tsUntagged}};
  for (const Case& c : cases) {
    EXPECT_EQ(AfterSingleTag(c.from), c.single);
    EXPECT_EQ(AfterUntag(c.from), c.untag);
  }
  TFileCollection list;
  for (const char* n : {"A", "B", "C"}) {
    TFileEntry e;
    e.Name.Set(n);
    e.Size = 1000;
    list.Insert(e);
  }
  list.At(0).Tag = tsTagged;
  list.At(1).Tag = tsPrior;
  EXPECT_EQ(list.TaggedCount(), 1) << "only state 1 counts";
  EXPECT_EQ(list.TaggedSize(), 1000);
  // Untag All moves each entry one step down: A goes from tagged to prior, B from prior to
  // untagged. Prior Tags then raises A again and leaves B alone.
  list.UntagAll();
  EXPECT_EQ(list.At(0).Tag, tsPrior);
  EXPECT_EQ(list.At(1).Tag, tsUntagged);
  list.PriorTags();
  EXPECT_EQ(list.At(0).Tag, tsTagged);
  EXPECT_EQ(list.FirstTagged(), 0);
  // Now A is tagged, B untagged and C prior, so Tag All meets all three states.
  list.At(2).Tag = tsPrior;
  list.TagAll();
  EXPECT_EQ(list.TaggedCount(), 3) << "Tag All clears every state 2";
}

TEST(FileEntries, SameNameOfTwoDirectories) {
  // A gathered list: two READ.ME of different folders are two entries, and
  // each is found by its name and directory.
  TFileCollection list;
  TFileEntry a, b;
  a.Name.Set("READ.ME");
  b.Name.Set("READ.ME");
  // DirRef gives the entry a directory of its own. Entry a keeps the default, which stands for
  // whatever directory the caller passes to PathOf.
  b.Dir = list.DirRef("C:\\OTHER");
  EXPECT_EQ(list.Insert(a), 0);
  EXPECT_EQ(list.Insert(b), 1);
  EXPECT_EQ(list.Insert(b), -1) << "the same name and directory is not inserted twice";
  EXPECT_EQ(list.Find("READ.ME", b.Dir), 1);
  EXPECT_EQ(list.PathOf(list.At(1), "C:\\ORIGIN"), "C:\\OTHER\\READ.ME");
  EXPECT_EQ(list.PathOf(list.At(0), "C:\\ORIGIN"), "C:\\ORIGIN\\READ.ME");
  // A root without its backslash gets exactly one put in.
  EXPECT_EQ(list.PathOf(list.At(0), "C:"), "C:\\READ.ME");
}

TEST(FileEntries, Lines) {
  auto entry = [](const char* name, int64_t size, unsigned y, unsigned mo, unsigned d, unsigned h,
                  unsigned mi, uint8_t attr, uint8_t tag) {
    TFileEntry e;
    e.Name.Set(name);
    e.Size = size;
    // Packs a DOS stamp, date in the upper 16 bits and time in the lower, with seconds left at 0.
    // For 7 March 1994, 13:05, the date is 14 << 9 | 3 << 5 | 7 = 7271 and the time is 13 << 11 |
    // 5 << 5 = 26784.
    e.Time = ((y - 1980) << 9 | mo << 5 | d) << 16 | (h << 11 | mi << 5);
    e.Attr = attr;
    e.Tag = tag;
    return e;
  };
  // Only tsTagged shows the mark in front; tsPrior looks like untagged. The read-only and hidden
  // entries end in \x0F, the others in a blank. On the 12-hour clock hour 0 is 12a, 12 is 12p and
  // 13 is 1p.
  struct Case {
    TFileEntry e;
    bool compact, dayFirst, clock24;
    const char* line;
  } cases[] = {
      {entry("TAV.EXE", 1234, 1994, 3, 7, 0, 5, 0x20, tsUntagged), false, false, false,
       "  TAV.EXE         1234  3/07/1994 12:05a "},
      {entry("TAV.EXE", 1234, 1994, 3, 7, 13, 5, 0x21, tsTagged), false, true, false,
       "\xFB TAV.EXE         1234  7/03/1994  1:05p\x0F"},
      {entry("BIG.DAT", 5000000000, 2024, 12, 31, 23, 59, 0x20, tsPrior), false, false, true,
       "  BIG.DAT     4882813K 12/31/2024 23:59  "},
      {entry("SUB", 0, 1990, 1, 1, 12, 0, 0x10, tsUntagged), false, false, false,
       "  SUB           SUBDIR  1/01/1990 12:00p"},
      {entry("A.B", 1, 1990, 1, 1, 0, 0, 0x02, tsTagged), true, false, false,
       "\xFB A.B          \x0F"},
      {entry("SUB", 0, 1990, 1, 1, 0, 0, 0x10, tsUntagged), true, false, false, "  SUB\\         "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntryLine(c.e, c.compact, ListLook{c.dayFirst, c.clock24}), c.line) << c.e.Name.Str();
  EXPECT_EQ(SizeText(99999999, 8), "99999999");
  // One digit too many for 8 columns, so the size goes to K: 100000000 / 1024 is 97656.25, rounded
  // up and padded on the left.
  EXPECT_EQ(SizeText(100000000, 8), "  97657K");
  // The unit grows until the text fits: 1048576G needs 8 columns, 1024T exactly 5.
  EXPECT_EQ(SizeText(int64_t{1} << 50, 5), "1024T");
  EXPECT_EQ(SizeText(-5, 3), "  0");
}

}  // namespace
