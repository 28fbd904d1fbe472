#include "platform/dos/paths.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos/env.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "support/scratchdrives.h"

using namespace dos;

class Paths : public ScratchDrives {};

TEST_F(Paths, FExpandTable) {
  MakeDir("work");
  MakeDir("work/sub");
  ASSERT_EQ(ChDir("C:\\WORK\\SUB"), 0);
  ASSERT_EQ(ChDir("D:\\"), 0);
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"", "C:\\WORK\\SUB"},
      {"x.txt", "C:\\WORK\\SUB\\X.TXT"},
      {"..\\y", "C:\\WORK\\Y"},
      {"..\\..\\..\\..", "C:\\"},  // never above the root
      {"\\", "C:\\"},
      {"\\a\\.\\b\\", "C:\\A\\B"},  // trailing backslash dropped
      {"C:", "C:\\WORK\\SUB"},      // drive only: its current directory
      {"c:file", "C:\\WORK\\SUB\\FILE"},
      {"D:", "D:\\"},
      {"d:rel\\x", "D:\\REL\\X"},
      {"C:/a/b", "C:\\A\\B"},  // '/' read as '\'
      {"C:\\\\a\\\\b", "C:\\A\\B"},
  };
  for (const Case& c : cases) EXPECT_EQ(FExpand(c.In), c.Out) << c.In;
  EXPECT_EQ(FExpandKeepCase("MixedCase.Txt"), "C:\\WORK\\SUB\\MixedCase.Txt");
}

TEST_F(Paths, DirPrefixNeverDoublesARoot) {
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"C:\\", "C:\\"}, {"C:\\DIR", "C:\\DIR\\"}, {"C:\\DIR\\", "C:\\DIR\\"},
      {"", ""},         {"C:", "C:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirPrefix(c.In), c.Out) << c.In;
  EXPECT_EQ(JoinPath("C:\\", "TAV.CFG"), "C:\\TAV.CFG");
  EXPECT_EQ(JoinPath("C:\\TAVORA", "TAV.CFG"), "C:\\TAVORA\\TAV.CFG");
  EXPECT_EQ(DirOf("C:\\TAV.CFG"), "C:\\");
  EXPECT_EQ(DirOf("C:\\A\\B.TXT"), "C:\\A");
  EXPECT_EQ(NameOf("C:\\A\\B.TXT"), "B.TXT");
  EXPECT_EQ(NameOf("C:B.TXT"), "B.TXT");
}

TEST_F(Paths, ToHostIsCaseInsensitiveExactFirst) {
  MakeDir("Docs");
  Write("Docs/readme.txt", "lower");
  Write("Docs/README.TXT", "upper");
  Write("Docs/Notes.md");
  struct Case {
    const char* Dos;
    std::string Host;
  } cases[] = {
      {"C:\\DOCS\\README.TXT", Root + "/Docs/README.TXT"},  // the exact name wins
      {"C:\\docs\\readme.txt", Root + "/Docs/readme.txt"},
      {"C:\\Docs\\ReadMe.Txt",
       Root + "/Docs/readme.txt"},  // else the first in byte order... of the listing
      {"C:\\DOCS\\NOTES.MD", Root + "/Docs/Notes.md"},
      {"C:\\DOCS\\NEW.TXT", Root + "/Docs/NEW.TXT"},  // missing: kept as written
      {"C:\\NOPE\\deeper\\f", Root + "/NOPE/deeper/f"},
      {"C:\\", Root},
      {"D:\\", Other},
  };
  for (const Case& c : cases) {
    auto h = ToHost(c.Dos);
    ASSERT_TRUE(h) << c.Dos;
    if (std::string(c.Dos) == "C:\\Docs\\ReadMe.Txt") {
      // Either spelling differing only by case is a valid answer; it must exist.
      EXPECT_TRUE(*h == Root + "/Docs/readme.txt" || *h == Root + "/Docs/README.TXT") << *h;
    } else {
      EXPECT_EQ(*h, c.Host) << c.Dos;
    }
  }
  EXPECT_FALSE(ToHost("Q:\\X"));  // not mapped
}

TEST_F(Paths, AliasesAreStableAndResolveBack) {
  // Aliases of one folder, from the one function.
  std::vector<std::string> names = {"longname_b.txt",  "longname_a.txt", "Short.c",
                                    "two.dots.tar.gz", ".profile",       "with space.doc",
                                    "LONGNA~1.TXT",    "a+b.txt",        "ümlaut.txt"};
  std::vector<std::string> dos = AssignDosNames(names);
  struct Case {
    const char* Host;
    const char* Dos;
  } cases[] = {
      {"LONGNA~1.TXT", "LONGNA~1.TXT"},  // a real name keeps itself; aliases skip it
      {"longname_a.txt", "LONGNA~2.TXT"},
      {"longname_b.txt", "LONGNA~3.TXT"},
      {"Short.c", "SHORT.C"},
      {"two.dots.tar.gz", "TWODOT~1.GZ"},
      {".profile", "PROFIL~1"},
      {"with space.doc", "WITHSP~1.DOC"},
      {"a+b.txt", "A_B~1.TXT"},
      {"ümlaut.txt", "__MLAU~1.TXT"},
  };
  for (const Case& c : cases) {
    auto it = std::find(names.begin(), names.end(), std::string(c.Host));
    ASSERT_NE(it, names.end());
    EXPECT_EQ(dos[static_cast<std::size_t>(it - names.begin())], c.Dos) << c.Host;
  }
  // The same names in another order give the same aliases.
  std::vector<std::string> rev(names.rbegin(), names.rend());
  std::vector<std::string> dosRev = AssignDosNames(rev);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(dosRev[names.size() - 1 - i], dos[i]);

  // On disk: the alias resolves back, and ToDos shows it.
  MakeDir("Long Folder Name");
  Write("Long Folder Name/document-final.text", "body");
  auto dosPath = ToDos(Root + "/Long Folder Name/document-final.text");
  ASSERT_TRUE(dosPath);
  EXPECT_EQ(*dosPath, "C:\\LONGFO~1\\DOCUME~1.TEX");
  EXPECT_EQ(ToHost(*dosPath).value_or(""), Root + "/Long Folder Name/document-final.text");
  EXPECT_TRUE(IsFile("c:\\longfo~1\\docume~1.tex"));
}

TEST_F(Paths, FitsDosNameTable) {
  struct Case {
    const char* Name;
    bool Fits;
  } cases[] = {
      {"TAV.CFG", true},    {"readme.txt", true}, {"A", true},      {"12345678.123", true},
      {"123456789", false}, {"A.1234", false},    {"A.B.C", false}, {"A.", false},
      {".A", false},        {"A B", false},       {"A+B", false},   {"", false},
      {"{}~!.#$%", true},   {".", true},          {"..", true},
  };
  for (const Case& c : cases) EXPECT_EQ(FitsDosName(c.Name), c.Fits) << c.Name;
}

TEST_F(Paths, ToDosTable) {
  MakeDir("tavora");
  struct Case {
    std::string Host;
    const char* Dos;
  } cases[] = {
      {Root, "C:\\"},
      {Root + "/", "C:\\"},
      {Root + "/tavora", "C:\\TAVORA"},
      {Root + "/tavora/../tavora/./x.cfg", "C:\\TAVORA\\X.CFG"},
      {Other + "/q", "D:\\Q"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToDos(c.Host).value_or("?"), c.Dos) << c.Host;
  EXPECT_FALSE(ToDos("/definitely/not/mapped"));
  EXPECT_FALSE(ToDos("relative/path"));
  EXPECT_FALSE(ToDos(Base));  // the folder above the drives
}

TEST_F(Paths, ExistenceOfFilesDirsAndFifos) {
  MakeDir("dir");
  Write("file.txt");
  ASSERT_EQ(::mkfifo((Root + "/pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("file.txt", (Root + "/link.txt").c_str()), 0);
  struct Case {
    const char* Path;
    bool File, Path_;
  } cases[] = {
      {"C:\\FILE.TXT", true, true},   {"C:\\DIR", false, true},
      {"C:\\PIPE", false, false},    // a FIFO is no file: opening it would block
      {"C:\\LINK.TXT", true, true},  // a link to a file is the file
      {"C:\\MISSING", false, false},  {"", false, false},
      {"Q:\\FILE.TXT", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFile(c.Path), c.File) << c.Path;
    EXPECT_EQ(IsFileOrDir(c.Path), c.Path_) << c.Path;
  }
}

TEST_F(Paths, FileSearchOnPathList) {
  MakeDir("bin");
  MakeDir("tools");
  Write("tools/TAV.OVR");
  Write("HERE.TXT");
  MakeDir("bin/TAV.OVR");  // a directory of that name is not a match
  ASSERT_EQ(ChDir("C:\\"), 0);
  EXPECT_EQ(FileSearch("TAV.OVR", "C:\\BIN;C:\\TOOLS"), "C:\\TOOLS\\TAV.OVR");
  EXPECT_EQ(FileSearch("TAV.OVR", " ; C:\\TOOLS\\ "),
            "C:\\TOOLS\\TAV.OVR");                             // blanks, empty entry, trailing '\'
  EXPECT_EQ(FileSearch("HERE.TXT", "C:\\TOOLS"), "HERE.TXT");  // the current directory first
  EXPECT_EQ(FileSearch("NONE.TXT", "C:\\BIN;C:\\TOOLS"), "");
  EXPECT_EQ(FileSearch("", "C:\\TOOLS"), "");
}

TEST_F(Paths, CurrentDirectoryPerDrive) {
  MakeDir("a");
  ::mkdir((Other + "/b").c_str(), 0755);
  ASSERT_TRUE(SetCurrentDrive('C'));
  EXPECT_EQ(CurrentDir(), "C:\\");
  EXPECT_EQ(ChDir("D:\\B"), 0);
  EXPECT_EQ(CurrentDrive(), 'C');  // a drive in the path does not change the current drive
  EXPECT_EQ(CurrentDir('D'), "D:\\B");
  EXPECT_EQ(ChDir("A"), 0);
  EXPECT_EQ(CurrentDir(), "C:\\A");
  EXPECT_EQ(ChDir("C:\\NOPE"), dePathNotFound);
  EXPECT_EQ(CurrentDir(), "C:\\A");
  EXPECT_EQ(ChDir("Q:\\"), deInvalidDrive);
  EXPECT_FALSE(SetCurrentDrive('Q'));
  ASSERT_TRUE(SetCurrentDrive('D'));
  EXPECT_EQ(FExpand("x"), "D:\\B\\X");
  char cwd[4096];
  ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
  EXPECT_EQ(std::string(cwd), Other + "/b");  // children start where DOS is
}

// A folder reached by any spelling is kept as DOS names it, so the DOS
// window's directory line shows it one way.
TEST_F(Paths, ChDirKeepsTheDosName) {
  MakeDir("My Long Folder");
  MakeDir("My Long Folder/work");
  struct Case {
    const char* given;
    const char* current;
  } cases[] = {
      {"C:\\my long folder", "C:\\MYLONG~1"},
      {"\\MYLONG~1\\Work", "C:\\MYLONG~1\\WORK"},
      {"\\My Long Folder\\WORK\\..", "C:\\MYLONG~1"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ChDir(c.given), 0) << c.given;
    EXPECT_EQ(CurrentDir(), c.current) << c.given;
  }
}

TEST_F(Paths, StartDirOutsideEveryDriveIsRefused) {
  MakeDir("start");
  ASSERT_EQ(::chdir((Root + "/start").c_str()), 0);
  std::string err;
  ASSERT_TRUE(InitFromHostCwd(err)) << err;
  EXPECT_EQ(CurrentDir(), "C:\\START");
  ASSERT_EQ(::chdir(Base.c_str()), 0);
  EXPECT_FALSE(InitFromHostCwd(err));
  EXPECT_NE(err.find("outside every mapped drive"), std::string::npos) << err;
}

TEST(DriveTable, ParseTable) {
  std::vector<Drive> d;
  std::string err;
  EXPECT_TRUE(ParseDriveTable("c=/tmp; D:=/ ;\n# comment\n", d, err)) << err;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].Letter, 'C');
  EXPECT_EQ(d[0].Kind, DriveKind::Folder);
  EXPECT_EQ(d[1].Host, "/");
  std::string img = std::string(TAV_SOURCE_DIR) + "/tests/fixtures/fat/fat12-360k.img";
  EXPECT_TRUE(ParseDriveTable("A=" + img, d, err)) << err;
  EXPECT_EQ(d[0].Kind, DriveKind::Image);
  const char* bad[] = {"C", "C=relative", "CC=/tmp", "C=/tmp;C=/", "1=/tmp", "C=/dev/null"};
  for (const char* b : bad) EXPECT_FALSE(ParseDriveTable(b, d, err)) << b;
  // A folder that is not there is a drive that is not ready, not a bad table.
  EXPECT_TRUE(ParseDriveTable("C=/tmp;F=/no/such/folder/x", d, err)) << err;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].Kind, DriveKind::Folder);
}

// A drive whose folder is missing answers "not ready" wherever it is used,
// and works once the folder is there; the other drives never notice.
TEST_F(Paths, MissingFolderDriveIsNotReady) {
  const std::string gone = Base + "/gone";
  std::vector<Drive> d;
  std::string err;
  ASSERT_TRUE(ParseDriveTable("C=" + Root + ";D=" + Other + ";F=" + gone, d, err)) << err;
  SetDriveTable(d);
  ASSERT_TRUE(SetCurrentDrive('C'));
  EXPECT_FALSE(DriveReady('F'));
  EXPECT_EQ(ChangeDrive('F'), deDriveNotReady);
  EXPECT_EQ(CurrentDrive(), 'C');  // refused, never half taken
  EXPECT_EQ(ChangeDrive('E'), deInvalidDrive);
  EXPECT_EQ(ChDir("F:\\"), deDriveNotReady);
  EXPECT_EQ(ChDir("E:\\"), deInvalidDrive);
  int h;
  EXPECT_EQ(FileOpen("F:\\X.TXT", OpenMode::Read, h), deDriveNotReady);
  EXPECT_EQ(FileCreate("F:\\X.TXT", 0, h), deDriveNotReady);
  FindFiles find;
  SearchRec rec;
  EXPECT_EQ(find.First("F:\\*.*", faAnyFile, rec), deDriveNotReady);
  EXPECT_FALSE(IsFile("F:\\X.TXT"));
  ASSERT_EQ(ChDir("D:\\"), 0);  // the others work
  ::mkdir(gone.c_str(), 0755);
  EXPECT_TRUE(DriveReady('F'));
  EXPECT_EQ(ChangeDrive('F'), 0);
}

// Drive letters are A..Z whatever the locale says of other bytes: in a
// single-byte locale isalpha takes E9h, which is no drive (and must not be
// taken for an index into the table).
TEST(DriveTable, LettersAreAsciiInEveryLocale) {
  char dir[] = "/tmp/tavlocXXXXXX";
  ASSERT_TRUE(::mkdtemp(dir));
  const std::string make =
      std::string("localedef -i en_US -f ISO-8859-1 ") + dir + "/en_US.ISO-8859-1 >/dev/null 2>&1";
  const bool made = std::system(make.c_str()) == 0;
  ::setenv("LOCPATH", dir, 1);
  const bool set = made && std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") != nullptr;
  std::vector<Drive> d;
  std::string err;
  const bool latinLetter = set && std::isalpha(0xE9);
  EXPECT_FALSE(ParseDriveTable("\xE9=/tmp", d, err));
  EXPECT_FALSE(ParseDriveTable("\xC9:=/tmp", d, err));
  EXPECT_NE(err.find("Bad drive table entry"), std::string::npos) << err;
  EXPECT_TRUE(ParseDriveTable("e=/tmp", d, err)) << err;
  std::setlocale(LC_CTYPE, "C");
  ::unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
  if (!latinLetter) GTEST_SKIP() << "no single-byte locale could be made (localedef, locales)";
}

TEST(DriveTable, LoadOrder) {
  // $TAV_DRIVES first, then the settings file, then the default C=/.
  char tmpl[] = "/tmp/tavdrvXXXXXX";
  ASSERT_TRUE(::mkdtemp(tmpl));
  std::string dir = tmpl, file = dir + "/drives";
  std::ofstream(file) << "# drives\nE=" << dir << "\n";
  ::setenv("TAV_DRIVES_FILE", file.c_str(), 1);
  ::setenv("TAV_DRIVES", ("F=" + dir).c_str(), 1);
  std::string err;
  ASSERT_TRUE(LoadDriveTable(err)) << err;
  EXPECT_TRUE(FindDrive('F'));
  EXPECT_FALSE(FindDrive('E'));
  ::unsetenv("TAV_DRIVES");
  ASSERT_TRUE(LoadDriveTable(err)) << err;
  EXPECT_TRUE(FindDrive('E'));
  ::setenv("TAV_DRIVES_FILE", (dir + "/none").c_str(), 1);
  ASSERT_TRUE(LoadDriveTable(err)) << err;
  ASSERT_TRUE(FindDrive('C'));
  EXPECT_EQ(FindDrive('C')->Host, "/");
  ::setenv("TAV_DRIVES", "C=relative", 1);
  EXPECT_FALSE(LoadDriveTable(err));
  EXPECT_NE(err.find("TAV_DRIVES"), std::string::npos);
  ::unsetenv("TAV_DRIVES");
  ::unsetenv("TAV_DRIVES_FILE");
  ::unlink(file.c_str());
  ::rmdir(dir.c_str());
}

TEST(Errors, ErrnoTable) {
  struct Case {
    int Errno, Dos;
  } cases[] = {
      {0, 0},      {ENOENT, 2},  {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5},   {EPERM, 5},
      {EISDIR, 5}, {EBADF, 6},   {ENOMEM, 8},  {E2BIG, 10}, {ENOEXEC, 11}, {EXDEV, 17},
      {EROFS, 19}, {EEXIST, 80}, {ENOSPC, 39}, {EIO, 31},   {12345, 31},
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorFromErrno(c.Errno), c.Dos) << c.Errno;
}

TEST_F(Paths, PathVariableInDosForm) {
  MakeDir("bin");
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (Root + "/bin:/usr/bin:" + Other).c_str(), 1);
  EXPECT_EQ(GetEnv("PATH"), "C:\\BIN;D:\\");  // host folders outside the drives are not shown
  SetEnv("PATH", "C:\\BIN;D:\\");
  EXPECT_EQ(std::string(std::getenv("PATH")),
            Root + "/bin:" + Other + ":/usr/bin");  // ... but kept
  ::setenv("PATH", saved.c_str(), 1);
}
