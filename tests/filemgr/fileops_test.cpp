// The file operations on real folders, checked with sha256sum and cmp: what
// they copy is the same bytes, time and mode; what they refuse is left as
// it was; a full disk in the middle of a copy keeps the target's old file.
#include "filemgr/fileops.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "filemgr/treefile.h"
#include "platform/dos/errors.h"
#include "treesupport.h"

namespace {

// The fixture adds host-side checks to the temporary drives of TempDrives. A test sets up files
// through At and Write, where drive 0 is C: and drive 1 is D:, calls the operation with DOS paths,
// and then judges the result on the host paths. Sha and Same go through outside tools, so the
// copying code is never checked by itself.
class FileOps : public TempDrives {
 protected:
  // The file goes in by redirection, so sha256sum prints no path and the outputs for two files
  // with the same bytes are equal strings. The path stands in single quotes: spaces are fine, but
  // a quote in the path would end it.
  std::string Sha(const std::string& hostPath) { return RunTool("sha256sum < '" + hostPath + "'"); }
  // The echo runs only when cmp exits with 0, so a difference, a missing file or an unreadable one
  // leaves the output empty and gives false.
  bool Same(const std::string& a, const std::string& b) {
    return RunTool("cmp '" + a + "' '" + b + "' >/dev/null 2>&1 && echo same") == "same\n";
  }
  // The generator is seeded by the caller, so the same size and seed give the same bytes in each
  // run. A size of 0 gives an empty string.
  static std::string Random(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
  }
  // lstat does not follow a symbolic link, so the result describes the link itself.
  static struct stat Stat(const std::string& host) {
    struct stat st {};
    ::lstat(host.c_str(), &st);
    return st;
  }
  // rfind with position 0 can match only at the start, so this counts names that begin with TAV$.
  // Just the folder itself is read, not its subfolders.
  static int TempFilesIn(const std::string& host) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(host))
      n += e.path().filename().string().rfind("TAV$", 0) == 0;
    return n;
  }
};

TEST_F(FileOps, CopyKeepsBytesTimeAndMode) {
  // The sizes cover nothing at all, a single byte, one byte past 64 KB (65537) and a longer file.
  // Mode 0444 makes sure that a read-only source can still be copied and that its copy ends up
  // read-only too.
  struct Case {
    const char* name;
    std::size_t size;
    mode_t mode;
  } cases[] = {{"EMPTY.DAT", 0, 0644},
               {"ONE.DAT", 1, 0644},
               {"BLOCK.DAT", 64 * 1024 + 1, 0600},
               {"RUN.SH", 300000, 0755},
               {"RO.TXT", 5000, 0444}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    // Each file gets its own seed, 1 to 5, so a copy made from the wrong file would not pass as
    // equal.
    Write(c.name, Random(c.size, seed++));
    ::chmod(At(c.name).c_str(), c.mode);
    // Entry 0 is the access time and entry 1 the modification time. They are set after the write,
    // which would otherwise replace them, and the odd nanoseconds expose a copy that keeps whole
    // seconds only.
    struct timespec t[2] = {{1500000000, 123456789}, {1500000000, 123456789}};
    ::utimensat(AT_FDCWD, At(c.name).c_str(), t, 0);
  }
  MakeDirs("SUB");
  for (const Case& c : cases) {
    // Each file is copied twice, to the other drive and to a folder on its own drive.
    for (const std::string& to :
         {std::string("D:\\") + c.name, std::string("C:\\SUB\\") + c.name}) {
      ASSERT_EQ(CopyOneFile(std::string("C:\\") + c.name, to, false), 0) << to;
      // This turns the DOS target back into its host path: D:\ONE.DAT becomes ONE.DAT on drive 1,
      // C:\SUB\ONE.DAT becomes SUB/ONE.DAT on drive 0.
      std::string host = to[0] == 'D' ? At(c.name, 1) : At(std::string("SUB/") + c.name);
      EXPECT_EQ(Sha(host), Sha(At(c.name))) << to;
      EXPECT_TRUE(Same(host, At(c.name)));
      struct stat a = Stat(At(c.name)), b = Stat(host);
      // The mask 07777 drops the file type bits, so that only the permissions are compared.
      EXPECT_EQ(b.st_mode & 07777, c.mode) << to << ": the mode, execute bits too";
      EXPECT_EQ(b.st_mtim.tv_sec, a.st_mtim.tv_sec);
      EXPECT_EQ(b.st_mtim.tv_nsec, a.st_mtim.tv_nsec);
    }
  }
  EXPECT_EQ(TempFilesIn(Host(1)), 0);
  // Replacing is allowed here, so the refusal can only come from source and target being the same
  // file.
  EXPECT_EQ(CopyOneFile("C:\\ONE.DAT", "C:\\ONE.DAT", true), dos::deAccessDenied) << "onto itself";
  EXPECT_EQ(CopyOneFile("C:\\NONE.DAT", "D:\\NONE.DAT", false), dos::deFileNotFound);
}

TEST_F(FileOps, ExistingTargetsAreReplacedOnlyWhenAskedAndNeverReadOnly) {
  Write("NEW.TXT", "new contents");
  Write("NEW.TXT", "old", 1);
  EXPECT_EQ(CopyOneFile("C:\\NEW.TXT", "D:\\NEW.TXT", false), dos::deFileExists);
  EXPECT_EQ(Read("NEW.TXT", 1), "old");
  EXPECT_EQ(MoveOneFile("C:\\NEW.TXT", "D:\\NEW.TXT", false), dos::deFileExists);
  // A refused move must leave its source, since the target does not hold those bytes.
  EXPECT_TRUE(Exists("NEW.TXT"));
  ::chmod(At("NEW.TXT", 1).c_str(), 0444);
  // Leave to replace does not extend to a read-only target: the error changes from deFileExists to
  // deAccessDenied, and the old bytes stay.
  EXPECT_EQ(CopyOneFile("C:\\NEW.TXT", "D:\\NEW.TXT", true), dos::deAccessDenied);
  EXPECT_EQ(Read("NEW.TXT", 1), "old");
  ::chmod(At("NEW.TXT", 1).c_str(), 0644);
  EXPECT_EQ(CopyOneFile("C:\\NEW.TXT", "D:\\NEW.TXT", true), 0);
  EXPECT_EQ(Read("NEW.TXT", 1), "new contents");
  MakeDirs("ADIR", 1);
  Write("ADIR", "x");
  EXPECT_EQ(CopyOneFile("C:\\ADIR", "D:\\ADIR", true), dos::deAccessDenied)
      << "a folder is no target";
}

TEST_F(FileOps, MoveIsARenameWithinADriveAndAVerifiedCopyAcross) {
  Write("A.TXT", Random(200000, 7));
  // The hash is taken before the first move, because the original path is gone afterwards.
  std::string sha = Sha(At("A.TXT"));
  MakeDirs("SUB");
  // A rename keeps the inode number, while a copy made beside the original would need another one.
  // That tells the two ways apart even though the contents are equal.
  ino_t inode = Stat(At("A.TXT")).st_ino;
  ASSERT_EQ(MoveOneFile("C:\\A.TXT", "C:\\SUB\\A.TXT", false), 0);
  EXPECT_EQ(Stat(At("SUB/A.TXT")).st_ino, inode) << "the same file, renamed";
  EXPECT_FALSE(Exists("A.TXT"));

  // This continues with the file the rename has just put in SUB. It goes to another drive, so the
  // hash is compared instead of the inode.
  ASSERT_EQ(MoveOneFile("C:\\SUB\\A.TXT", "D:\\A.TXT", false), 0);
  EXPECT_EQ(Sha(At("A.TXT", 1)), sha);
  EXPECT_FALSE(Exists("SUB/A.TXT"));

  // Read-only: DOS renames it, but would not delete it after a copy.
  Write("RO.TXT", "keep");
  ::chmod(At("RO.TXT").c_str(), 0444);
  EXPECT_EQ(MoveOneFile("C:\\RO.TXT", "D:\\RO.TXT", false), dos::deAccessDenied);
  EXPECT_TRUE(Exists("RO.TXT"));
  EXPECT_FALSE(Exists("RO.TXT", 1)) << "nothing copied either";
  EXPECT_EQ(MoveOneFile("C:\\RO.TXT", "C:\\SUB\\RO.TXT", false), 0);
  EXPECT_EQ(Read("SUB/RO.TXT"), "keep");
}

TEST_F(FileOps, DeleteRenameAttributesAndZeroOut) {
  Write("RO.TXT", "x");
  ::chmod(At("RO.TXT").c_str(), 0444);
  EXPECT_EQ(DeleteOneFile("C:\\RO.TXT"), dos::deAccessDenied);
  EXPECT_EQ(ZeroOutFile("C:\\RO.TXT"), dos::deAccessDenied);
  EXPECT_TRUE(Exists("RO.TXT"));
  ASSERT_EQ(SetReadOnly("C:\\RO.TXT", false), 0);
  // Clearing read-only must give the owner's write bit back; setting it, checked next, must clear
  // the write bits of owner, group and others alike.
  EXPECT_EQ(Stat(At("RO.TXT")).st_mode & 0200, 0200u);
  ASSERT_EQ(SetReadOnly("C:\\RO.TXT", true), 0);
  EXPECT_EQ(Stat(At("RO.TXT")).st_mode & 0222, 0u);
  ASSERT_EQ(SetReadOnly("C:\\RO.TXT", false), 0);
  EXPECT_EQ(DeleteOneFile("C:\\RO.TXT"), 0);
  EXPECT_FALSE(Exists("RO.TXT"));

  Write("OLD.TXT", "1");
  Write("TAKEN.TXT", "2");
  // The new name is given without a path, and the file stays in its folder. A name in use is
  // refused, and the file holding it keeps its contents.
  EXPECT_EQ(RenameOneFile("C:\\OLD.TXT", "TAKEN.TXT"), dos::deFileExists);
  EXPECT_EQ(Read("TAKEN.TXT"), "2");
  EXPECT_EQ(RenameOneFile("C:\\OLD.TXT", "NEW.TXT"), 0);
  EXPECT_EQ(Read("NEW.TXT"), "1");

  // Zero out: a second link to the same file sees the zeros written before
  // the name went.
  std::string secret = Random(70000, 3);
  Write("SECRET.DAT", secret);
  // A hard link shares the data of SECRET.DAT, so the bytes can still be read through LINK.DAT
  // once the first name is deleted.
  ASSERT_EQ(::link(At("SECRET.DAT").c_str(), At("LINK.DAT").c_str()), 0);
  ASSERT_EQ(ZeroOutFile("C:\\SECRET.DAT"), 0);
  EXPECT_FALSE(Exists("SECRET.DAT"));
  // The comparison covers the length as well: 70000 zero bytes are expected, so cutting the file
  // to nothing would fail.
  EXPECT_EQ(Read("LINK.DAT"), std::string(secret.size(), '\0'));
}

TEST_F(FileOps, NewerMeansTheTimeStamp) {
  Write("A.TXT", "a");
  Write("A.TXT", "b", 1);
  auto stamp = [&](const std::string& host, time_t t) {
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, host.c_str(), ts, 0);
  };
  stamp(At("A.TXT"), 1600000000);
  stamp(At("A.TXT", 1), 1600000000);
  // Equal stamps do not count as newer. Ten seconds more on the source do, and so does a target
  // that does not exist.
  EXPECT_FALSE(SourceIsNewer("C:\\A.TXT", "D:\\A.TXT"));
  stamp(At("A.TXT"), 1600000010);
  EXPECT_TRUE(SourceIsNewer("C:\\A.TXT", "D:\\A.TXT"));
  EXPECT_TRUE(SourceIsNewer("C:\\A.TXT", "D:\\NONE.TXT"));
}

TEST_F(FileOps, DirectoryTreesAreCountedAndRemovedWithoutFollowingLinks) {
  MakeDirs("TREE/A/B");
  Write("TREE/A/B/F1", "1");
  Write("TREE/F2", "2");
  MakeDirs("OUTSIDE");
  Write("OUTSIDE/KEEP", "keep");
  // The link leads out of the tree. Were it followed, the scan would count KEEP and the removal
  // would delete it.
  std::filesystem::create_directory_symlink(At("OUTSIDE"), At("TREE/LINK"));
  DirContents c;
  ASSERT_EQ(ScanDirectoryTree("C:\\TREE", c), 0);
  // A and B are counted but TREE itself is not; the files are F1, F2 and LINK.
  EXPECT_EQ(c.Dirs, 2);
  EXPECT_EQ(c.Files, 3) << "two files and the link";
  EXPECT_FALSE(c.ReadOnly);

  Write("TREE/A/RO", "r");
  ::chmod(At("TREE/A/RO").c_str(), 0444);
  // One read-only file deep in the tree is enough to refuse the removal, and the refusal must come
  // before the first deletion.
  EXPECT_EQ(RemoveDirectoryTree("C:\\TREE"), dos::deAccessDenied);
  EXPECT_TRUE(Exists("TREE/A/B/F1")) << "nothing deleted";
  ::chmod(At("TREE/A/RO").c_str(), 0644);

  // A current directory inside the tree blocks the removal as well, so the test goes back to the
  // root before the call that should succeed.
  dos::ChDir("C:\\TREE\\A");
  EXPECT_EQ(RemoveDirectoryTree("C:\\TREE"), dos::deCurrentDirectory);
  dos::ChDir("C:\\");
  ASSERT_EQ(RemoveDirectoryTree("C:\\TREE"), 0);
  EXPECT_FALSE(Exists("TREE"));
  EXPECT_EQ(Read("OUTSIDE/KEEP"), "keep");
}

// A tmpfs of 64 KB as drive T: a copy that fills it fails, and the old
// target is still there, as is the old TAV.TRE after a save that did not fit.
TEST_F(FileOps, FullDiskKeepsTheOldTarget) {
  std::string mnt = Host(0) + "/tmpfs";
  MakeDirs("tmpfs");
  if (::mount("tavfm", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here (not root): the full-disk case is skipped";
  // The destructor unmounts on each way out of the test, including an early return from a failed
  // ASSERT, and before the fixture's TearDown runs.
  struct Unmount {
    std::string At;
    ~Unmount() { ::umount(At.c_str()); }
  } unmount{mnt};
  std::vector<dos::Drive> table;
  std::string error;
  ASSERT_TRUE(dos::ParseDriveTable("C=" + Host(0) + ";T=" + mnt, table, error)) << error;
  dos::SetDriveTable(table);
  WriteBytes(mnt + "/BIG.DAT", "the old contents");
  WriteBytes(mnt + "/TAV.TRE", "the old tree");
  // 200000 bytes cannot fit on a disk of 65536, so the copy starts and then runs out of room.
  Write("BIG.DAT", Random(200000, 9));
  int e = CopyOneFile("C:\\BIG.DAT", "T:\\BIG.DAT", true);
  EXPECT_EQ(e, dos::deHandleDiskFull) << dos::DosErrorText(e);
  EXPECT_EQ(ReadBytes(mnt + "/BIG.DAT"), "the old contents");
  EXPECT_EQ(TempFilesIn(mnt), 0) << "the half-written copy is gone";

  // Fill what is left, then save a tree: the old file stays.
  WriteBytes(mnt + "/FILL", Random(60000, 4));
  FileManagerImage w;
  w.Tree.Dirs = TreeOf({"C:\\A"});
  // The 3000 folders D0 to D2999 make the saved tree larger than the room that is left.
  for (int i = 0; i < 3000; ++i)
    w.Tree.Dirs.Insert(Node(w.Tree.Dirs, "C:", "D" + std::to_string(i)));
  EXPECT_NE(SaveTreeFile("T:\\TAV.TRE", w), 0);
  EXPECT_EQ(ReadBytes(mnt + "/TAV.TRE"), "the old tree");
}

}  // namespace
