/*
 * Checks the DOS file calls against real files on the host, reached by a DOS path such as
 * C:\NEW.TXT and, from outside, by the host path under Root. A test sets up host state with the
 * fixture's helpers or plain POSIX calls, makes the DOS call, and compares its error code: 0 is
 * success, and results come back through reference arguments. Handles, the current directory and
 * file attributes carry over from step to step within a test, so the order of its lines matters.
 * The wildcard and critical error tests at the end use no drives.
 */
#include "platform/dos/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/dos/critical.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "support/scratchdrives.h"
#include "support/unprivileged.h"

using namespace dos;

// Root is the host folder behind C: and Other the one behind D:, so a test can reach one file from
// both sides.
class Files : public ScratchDrives {};

TEST_F(Files, CreateWriteReadSeek) {
  int h = -1;
  ASSERT_EQ(FileCreate("C:\\New.Txt", 0, h), 0);
  std::size_t done = 0;
  ASSERT_EQ(FileWrite(h, "hello world", 11, done), 0);
  EXPECT_EQ(done, 11u);
  int64_t pos = 0;
  // Origin 0 counts from the start: offset 6 skips "hello ", and asking for 16 bytes returns the 5
  // that are left as a short count, not an error.
  ASSERT_EQ(FileSeek(h, 6, 0, pos), 0);
  char buf[16] = {};
  ASSERT_EQ(FileRead(h, buf, sizeof buf, done), 0);
  EXPECT_EQ(std::string(buf, done), "world");
  int64_t size = 0;
  EXPECT_EQ(FileSize(h, size), 0);
  EXPECT_EQ(size, 11);
  EXPECT_EQ(FileClose(h), 0);
  // Names the system creates keep the case it gives them.
  struct stat st {};
  EXPECT_EQ(::stat((Root + "/New.Txt").c_str(), &st), 0);
  // The host could hold New.Txt and NEW.TXT side by side; the DOS call has to see them as one
  // name.
  EXPECT_EQ(FileCreateNew("C:\\NEW.TXT", h), deFileExists);
}

// The calls of files kept open: positioned transfers leave the file pointer
// alone, the lock keeps a second opening out, the identity sees through links.
TEST_F(Files, KeptOpenFiles) {
  int h = -1, other = -1;
  ASSERT_EQ(FileCreate("C:\\KEPT.DAT", 0, h), 0);
  std::size_t done = 0;
  // Starting at offset 4 in an empty file leaves bytes 0 to 3 as a gap that reads as zeros, and
  // makes the size 4 + 6 = 10.
  ASSERT_EQ(FileWriteAt(h, 4, "abcdef", 6, done), 0);
  EXPECT_EQ(done, 6u);
  int64_t pos = -1, size = 0;
  // Moving 0 bytes from origin 1, the current position, only reports the pointer; 0 shows the
  // write above did not move it.
  ASSERT_EQ(FileSeek(h, 0, 1, pos), 0);
  EXPECT_EQ(pos, 0);
  char buf[16] = {};
  ASSERT_EQ(FileReadAt(h, 6, buf, sizeof buf, done), 0);
  EXPECT_EQ(std::string(buf, done), "cdef");  // the end of the file comes first
  ASSERT_EQ(FileReadAt(h, 0, buf, 4, done), 0);
  EXPECT_EQ(std::string(buf, done), std::string(4, '\0'));
  EXPECT_EQ(FileCommit(h), 0);
  EXPECT_EQ(FileSize(h, size), 0);
  EXPECT_EQ(size, 10);

  ASSERT_EQ(FileLock(h), 0);
  // The lock does not stop the open itself, only the second handle's own FileLock, even within one
  // process.
  ASSERT_EQ(FileOpen("C:\\kept.dat", OpenMode::ReadWrite, other), 0);
  EXPECT_EQ(FileLock(other), deSharingViolation);
  FileId a, b;
  ASSERT_EQ(GetFileId(h, a), 0);
  ASSERT_EQ(GetFileId(other, b), 0);
  EXPECT_EQ(a, b);
  FileClose(h);
  EXPECT_EQ(FileLock(other), 0);  // the lock went with its handle
  FileClose(other);

  // A hard link is a second name for the same file, so its identity must equal the one taken
  // earlier through a handle now closed.
  ASSERT_EQ(::link((Root + "/KEPT.DAT").c_str(), (Root + "/LINK.DAT").c_str()), 0);
  Write("else.dat");
  FileId link, elsewhere;
  for (auto [path, id] :
       {std::pair{"C:\\LINK.DAT", &link}, std::pair{"C:\\ELSE.DAT", &elsewhere}}) {
    ASSERT_EQ(FileOpen(path, OpenMode::Read, h), 0) << path;
    ASSERT_EQ(GetFileId(h, *id), 0) << path;
    FileClose(h);
  }
  EXPECT_EQ(link, a);
  EXPECT_FALSE(elsewhere == a);
  EXPECT_EQ(CommitDirEntry("C:\\KEPT.DAT"), 0);
  EXPECT_EQ(CommitDirEntry("Q:\\KEPT.DAT"), dePathNotFound);
}

TEST_F(Files, ErrorCodesTable) {
  MakeDir("dir");
  Write("ro.txt");
  ::chmod((Root + "/ro.txt").c_str(), 0444);
  ::mkfifo((Root + "/fifo").c_str(), 0644);
  int h = -1;
  struct Case {
    const char* Path;
    OpenMode Mode;
    int Err;
  } cases[] = {
      {"C:\\MISSING.TXT", OpenMode::Read, deFileNotFound},
      {"C:\\NODIR\\X.TXT", OpenMode::Read, dePathNotFound},
      {"C:\\DIR", OpenMode::Read, deAccessDenied},   // a folder is not a file
      {"C:\\FIFO", OpenMode::Read, deAccessDenied},  // neither is a FIFO (and it must not block)
      {"Q:\\X.TXT", OpenMode::Read, dePathNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(FileOpen(c.Path, c.Mode, h), c.Err) << c.Path;
  // On the host, the folder's permissions decide whether a file can be unlinked, not the file's
  // 0444 mode, so the refusal must come from DeleteFile.
  EXPECT_EQ(DeleteFile("C:\\RO.TXT"), deAccessDenied);  // read-only files are kept, as on DOS
  EXPECT_EQ(DeleteFile("C:\\DIR"), deAccessDenied);
  EXPECT_EQ(DeleteFile("C:\\MISSING"), deFileNotFound);
  EXPECT_EQ(MkDir("C:\\DIR"), deAccessDenied);
  EXPECT_EQ(MkDir("C:\\NODIR\\SUB"), dePathNotFound);
  Write("dir/inside");
  EXPECT_EQ(RmDir("C:\\DIR"), deAccessDenied);  // not empty
  // Entering the folder before emptying it leaves being current as the one reason to refuse; after
  // the step back to the root the same RmDir succeeds.
  ASSERT_EQ(ChDir("C:\\DIR"), 0);
  ::unlink((Root + "/dir/inside").c_str());
  EXPECT_EQ(RmDir("C:\\DIR"), deCurrentDirectory);
  ASSERT_EQ(ChDir("C:\\"), 0);
  EXPECT_EQ(RmDir("C:\\DIR"), 0);
}

TEST_F(Files, ReadOnlyFileIsNotOpenedForWriting) {
  Write("ro.txt");
  ::chmod((Root + "/ro.txt").c_str(), 0444);
  // A privileged user passes over the mode bits, so the open must run without privileges; an empty
  // result means that could not be arranged, and the test is skipped.
  std::optional<int> error = support::WithoutPrivileges([] {
    int h = -1;
    return FileOpen("C:\\RO.TXT", OpenMode::Write, h);
  });
  if (!error) GTEST_SKIP() << support::NoUnprivilegedChild;
  EXPECT_EQ(*error, deAccessDenied);
}

TEST_F(Files, NamesDosCannotHoldAreRefused) {
  int h;
  const char* bad[] = {"C:\\A*B.TXT", "C:\\Q?.TXT", "C:\\A|B",   "C:\\A<B",
                       "C:\\A\"B",    "C:\\A+B",    "C:\\A\x01B"};
  for (const char* b : bad) {
    EXPECT_EQ(FileCreate(b, 0, h), dePathNotFound) << b;
    EXPECT_EQ(MkDir(b), dePathNotFound) << b;
  }
  Write("ok.txt");
  EXPECT_EQ(RenameFile("C:\\OK.TXT", "C:\\*.TXT"), dePathNotFound);
  EXPECT_EQ(FileCreate("C:\\", 0, h), dePathNotFound);
  FindFiles f;
  SearchRec r;
  EXPECT_EQ(f.First("C:\\*.*", 0, r), 0);
  EXPECT_EQ(r.Name, "OK.TXT");
  EXPECT_EQ(f.Next(r), deNoMoreFiles);  // nothing else was made
}

TEST_F(Files, RenameAndReplace) {
  Write("a.txt", "A");
  Write("b.txt", "B");
  ::mkdir((Other + "/x").c_str(), 0755);
  // A plain host rename would silently overwrite B.TXT, so the target has to be checked for first.
  EXPECT_EQ(RenameFile("C:\\A.TXT", "C:\\B.TXT"), deAccessDenied);  // DOS never replaces
  EXPECT_EQ(RenameFile("C:\\A.TXT", "D:\\A.TXT"), deNotSameDevice);
  EXPECT_EQ(RenameFile("C:\\A.TXT", "C:\\C.TXT"), 0);
  EXPECT_TRUE(IsFile("C:\\C.TXT"));
  // The source comes first, the target second. The "A" written to a.txt has moved through C.TXT,
  // so reading it from B.TXT proves the old "B" is gone.
  EXPECT_EQ(ReplaceFile("C:\\C.TXT", "C:\\B.TXT"), 0);
  int h;
  ASSERT_EQ(FileOpen("C:\\B.TXT", OpenMode::Read, h), 0);
  char c = 0;
  std::size_t done;
  FileRead(h, &c, 1, done);
  FileClose(h);
  EXPECT_EQ(c, 'A');
}

TEST_F(Files, AttributesAndTimes) {
  Write("f.txt");
  Write(".hidden");
  MakeDir("d");
  uint8_t a = 0;
  ASSERT_EQ(GetFAttr("C:\\F.TXT", a), 0);
  EXPECT_EQ(a, faArchive);
  ASSERT_EQ(SetFAttr("C:\\F.TXT", faReadOnly | faArchive), 0);
  ASSERT_EQ(GetFAttr("C:\\F.TXT", a), 0);
  EXPECT_EQ(a, faReadOnly | faArchive);
  // Clearing everything removes read-only, but a plain file still reports archive.
  ASSERT_EQ(SetFAttr("C:\\F.TXT", 0), 0);
  ASSERT_EQ(GetFAttr("C:\\F.TXT", a), 0);
  EXPECT_EQ(a, faArchive);
  ASSERT_EQ(GetFAttr("C:\\D", a), 0);
  EXPECT_EQ(a, faDirectory);
  ASSERT_EQ(GetFAttr("C:\\PROFIL~1", a), deFileNotFound);  // ".hidden" has its own alias
  // DOS time: 2 second steps, date in the high word.
  uint32_t packed =
      (uint32_t((2024 - 1980) << 9 | 2 << 5 | 29) << 16) | (13 << 11 | 45 << 5 | 30 / 2);
  // The value is a leap day at 13:45:30: high word 44 << 9 | 2 << 5 | 29 = 22621, low word 26624 +
  // 1440 + 15 = 28079. Even seconds let it come back exactly.
  ASSERT_EQ(SetFTime("C:\\F.TXT", packed), 0);
  uint32_t back = 0;
  ASSERT_EQ(GetFTime("C:\\F.TXT", back), 0);
  EXPECT_EQ(back, packed);
}

TEST_F(Files, FindFirstNext) {
  Write("a.txt", "12345");
  Write("b.TXT");
  Write("noext");
  Write(".secret");
  Write("long file name.text");
  MakeDir("sub");
  ::mkfifo((Root + "/pipe").c_str(), 0644);
  // Any nonzero code ends the loop, so a failed First gives an empty list just as no match does.
  auto list = [&](const char* pattern, uint8_t attr) {
    std::vector<std::string> out;
    FindFiles f;
    SearchRec r;
    for (int e = f.First(pattern, attr, r); e == 0; e = f.Next(r)) out.push_back(r.Name);
    return out;
  };
  using V = std::vector<std::string>;
  // The attribute adds kinds to the plain files rather than filtering for them: faDirectory adds
  // SUB, faHidden adds the dot file. The FIFO is in none of the lists.
  struct Case {
    const char* Pattern;
    uint8_t Attr;
    V Names;
  } cases[] = {
      {"C:\\*.*", 0, V{"A.TXT", "B.TXT", "LONGFI~1.TEX", "NOEXT"}},
      {"C:\\*.*", faDirectory, V{"A.TXT", "B.TXT", "LONGFI~1.TEX", "NOEXT", "SUB"}},
      {"C:\\*.*", faHidden, V{"SECRET~1", "A.TXT", "B.TXT", "LONGFI~1.TEX", "NOEXT"}},
      {"C:\\*", 0, V{"NOEXT"}},  // "*" is names without an extension
      {"C:\\?.TXT", 0, V{"A.TXT", "B.TXT"}},
      {"C:\\a*.t?t", 0, V{"A.TXT"}},
      {"C:\\*.TEX", 0, V{"LONGFI~1.TEX"}},
      {"C:\\SUB\\*.*", faDirectory, V{".", ".."}},
  };
  for (const Case& c : cases) {
    V got = list(c.Pattern, c.Attr);
    // Both sides are sorted because the order of a search is not part of what is tested.
    std::sort(got.begin(), got.end());
    V want = c.Names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.Pattern;
  }
  FindFiles f;
  SearchRec r;
  ASSERT_EQ(f.First("C:\\A.TXT", 0, r), 0);
  EXPECT_EQ(r.Size, 5u);
  EXPECT_EQ(r.Attr, faArchive);
  EXPECT_EQ(f.Next(r), deNoMoreFiles);
  // A pattern without matches in an existing folder is already "no more files" on the first call;
  // a missing folder is a path error.
  EXPECT_EQ(f.First("C:\\NONE.*", 0, r), deNoMoreFiles);
  EXPECT_EQ(f.First("C:\\NODIR\\*.*", 0, r), dePathNotFound);
}

// Name and extension are matched as separate fields, short ones counting as padded with blanks. So
// "*" has a blank extension and fails on A.TXT, and "?.TXT" fails on AB.TXT because B meets a
// blank.
TEST(Pattern, MatchTable) {
  struct Case {
    const char* Name;
    const char* Pattern;
    bool Match;
  } cases[] = {
      {"A.TXT", "*.*", true},
      {"NOEXT", "*.*", true},
      {"NOEXT", "*", true},
      {"A.TXT", "*", false},
      {"A.TXT", "?.TXT", true},
      {"AB.TXT", "?.TXT", false},
      {"A.TXT", "A?.TXT", true},  // '?' matches a blank
      {"README.TXT", "R*.T*", true},
      {"README.TXT", "*E.TXT", true},  // DOS: '*' ends the field's test
      {".", "*.*", true},
      {"..", "*.*", true},
      {"a.txt", "A.TXT", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesPattern(c.Name, c.Pattern), c.Match) << c.Name << " " << c.Pattern;
}

namespace {
// Counts for the whole process and is not reset, so the check for exactly 1 needs this handler to
// be raised once only.
int gCalls = 0;
CriticalAction CountingHandler(char, int, bool) {
  ++gCalls;
  return CriticalAction::Fail;
}
}  // namespace

TEST(Critical, InstallAndRestore) {
  CriticalErrorHandler before = GetCriticalErrorHandler();
  // Setting a handler returns the one it replaces; it is put back below because the handler is
  // global and would otherwise stay for later tests.
  CriticalErrorHandler old = SetCriticalErrorHandler(&CountingHandler);
  EXPECT_EQ(old, before);
  EXPECT_EQ(RaiseCriticalError('A', deDriveNotReady, false), CriticalAction::Fail);
  EXPECT_EQ(gCalls, 1);
  EXPECT_EQ(SetCriticalErrorHandler(old), &CountingHandler);
  EXPECT_EQ(GetCriticalErrorHandler(), before);
}
