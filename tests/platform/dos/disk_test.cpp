#include "platform/dos/disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "support/files.h"
#include "support/unprivileged.h"

using namespace dos;

namespace {
std::string Fixture(const char* name) {
  return std::string(TAV_SOURCE_DIR) + "/tests/fixtures/fat/" + name;
}

// A private copy, so that writes do not touch the fixture.
std::string CopyImage(const char* name) {
  char tmpl[] = "/tmp/tavimgXXXXXX";
  int fd = ::mkstemp(tmpl);
  ::close(fd);
  std::ifstream in(Fixture(name), std::ios::binary);
  std::ofstream(tmpl, std::ios::binary) << in.rdbuf();
  return tmpl;
}
}  // namespace

// Free space, totals and classes of the images, with the figures that
// mkfs.fat/minfo/fsck.fat gave when they made them.
TEST(Disk, ImagesAgainstTheirMakers) {
  std::string a = CopyImage("fat12-360k.img"), b = CopyImage("fat12-1440k.img");
  std::vector<Drive> drives;
  std::string err;
  ASSERT_TRUE(ParseDriveTable("A=" + a + ";B=" + b + ";C=/tmp", drives, err)) << err;
  SetDriveTable(drives);
  struct Case {
    char Drive;
    int64_t Free, Total;
    DriveClass Class;
    bool Floppy;
  } cases[] = {
      {'A', 220 * 1024, 354 * 1024, DriveClass::Floppy360, true},
      {'B', 2365 * 512, 2847 * 512, DriveClass::Floppy1440, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiskFree(c.Drive), c.Free) << c.Drive;
    EXPECT_EQ(DiskSize(c.Drive), c.Total) << c.Drive;
    EXPECT_EQ(ClassifyDrive(c.Drive), c.Class) << c.Drive;
    EXPECT_EQ(IsFloppyDrive(c.Drive), c.Floppy) << c.Drive;
    EXPECT_TRUE(DriveValid(c.Drive));
  }
  EXPECT_FALSE(IsFloppyDrive('C'));
  EXPECT_GT(DiskFree('C'), 0);
  EXPECT_EQ(DiskFree('Q'), -1);
  EXPECT_FALSE(DriveValid('Q'));
  EXPECT_EQ(ClassifyDrive('Q'), DriveClass::Invalid);
  EXPECT_FALSE(DriveIsRemote('C'));
  ::unlink(a.c_str());
  ::unlink(b.c_str());
}

TEST(Disk, SectorReadWrite) {
  std::string a = CopyImage("fat12-360k.img");
  std::vector<Drive> drives;
  std::string err;
  ASSERT_TRUE(ParseDriveTable("A=" + a + ";C=/tmp", drives, err)) << err;
  SetDriveTable(drives);
  std::ifstream in(a, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint16_t bytes = 0;
  ASSERT_EQ(SectorSize('A', bytes), 0);
  EXPECT_EQ(bytes, 512);
  std::vector<char> buf(2 * 512);
  ASSERT_EQ(ReadSectors('A', 5, 2, buf.data()), 0);  // the root directory
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), raw.begin() + 5 * 512));
  EXPECT_EQ(ReadSectors('A', 719, 2, buf.data()), 27);  // past the end: sector not found
  std::vector<char> pattern(512, 'Z');
  ASSERT_EQ(WriteSectors('A', 700, 1, pattern.data()), 0);
  ASSERT_EQ(ReadSectors('A', 700, 1, buf.data()), 0);
  EXPECT_EQ(buf[0], 'Z');
  EXPECT_EQ(buf[511], 'Z');
  EXPECT_EQ(ReadSectors('C', 0, 1, buf.data()), deInvalidDrive);  // a folder has no sectors
  ::unlink(a.c_str());
}

// Whether a write may be tried, and a disk replaced whole: an image gets the
// new size and contents where it lies (behind a link too), a folder has no
// sectors, a read-only image is left as it was.
TEST(Disk, WriteCheckAndWholeDiskReplaced) {
  std::string a = CopyImage("fat12-360k.img");
  std::string link = a + ".link";
  ASSERT_EQ(::symlink(a.c_str(), link.c_str()), 0);
  std::vector<Drive> drives;
  std::string err;
  ASSERT_TRUE(ParseDriveTable("A=" + a + ";B=" + link + ";C=/tmp", drives, err)) << err;
  SetDriveTable(drives);
  EXPECT_EQ(SectorWriteCheck('A'), deOk);
  EXPECT_EQ(SectorWriteCheck('C'), deInvalidDrive);
  EXPECT_EQ(SectorWriteCheck('Q'), deInvalidDrive);
  const std::string disk(4096, 'N');
  EXPECT_EQ(ReplaceDiskContents('C', disk.data(), disk.size()), deInvalidDrive);
  ASSERT_EQ(ReplaceDiskContents('B', disk.data(), disk.size()), deOk);
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  std::ifstream in(a, std::ios::binary);
  std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(now, disk);
  ASSERT_EQ(::chmod(a.c_str(), 0444), 0);
  // An image without its write bit is read-only for everyone, as a file
  // is for the DOS layer: root, whom file modes do not bind, too.
  const std::string other(512, 'O');
  EXPECT_EQ(SectorWriteCheck('A'), deWriteProtect);
  EXPECT_EQ(ReplaceDiskContents('A', other.data(), other.size()), deWriteProtect);
  EXPECT_EQ(WriteSectors('A', 0, 1, other.data()), deWriteProtect);
  std::optional<int> refused = support::WithoutPrivileges([&] {
    return SectorWriteCheck('A') * 100 + ReplaceDiskContents('A', other.data(), other.size());
  });
  if (refused) {
    EXPECT_EQ(*refused, deWriteProtect * 100 + deWriteProtect);
    std::ifstream again(a, std::ios::binary);
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
        disk);
  }
  ::unlink(link.c_str());
  ::unlink(a.c_str());
}

// A block device with a mounted file system is never written, named by its
// own path or through a link. Needs root, losetup, mkfs.ext2 and mount;
// skipped where they cannot make one.
TEST(Disk, MountedDeviceIsNeverWritten) {
  if (::geteuid() != 0 || !HaveTool("losetup") || !HaveTool("mkfs.ext2"))
    GTEST_SKIP() << "needs root, losetup and mkfs.ext2 to make a mounted device";
  ScratchDir dir;
  const std::string image = dir / "ext.img", mountPoint = dir / "mnt", link = dir / "dev";
  WriteBytes(image, std::string(4 << 20, '\0'));
  ::mkdir(mountPoint.c_str(), 0755);
  std::string device =
      RunTool("mkfs.ext2 -q '" + image + "' >/dev/null 2>&1 && losetup -f --show '" + image +
              "' 2>/dev/null");
  if (!device.empty() && device.back() == '\n') device.pop_back();
  if (device.empty()) GTEST_SKIP() << "no loop device could be made";
  int mounted = std::system(("mount '" + device + "' '" + mountPoint + "' 2>/dev/null").c_str());
  if (mounted == 0) {
    ASSERT_EQ(::symlink(device.c_str(), link.c_str()), 0);
    std::vector<Drive> drives;
    std::string err;
    ASSERT_TRUE(ParseDriveTable("A=" + device + ";B=" + link, drives, err)) << err;
    SetDriveTable(drives);
    const std::string sector(512, 'W');
    EXPECT_EQ(SectorWriteCheck('A'), deAccessDenied);
    EXPECT_EQ(SectorWriteCheck('B'), deAccessDenied);
    EXPECT_EQ(WriteSectors('B', 100, 1, sector.data()), deAccessDenied);
    EXPECT_EQ(ReplaceDiskContents('A', sector.data(), sector.size()), deAccessDenied);
    std::system(("umount '" + mountPoint + "'").c_str());
    EXPECT_EQ(SectorWriteCheck('A'), deOk);  // unmounted it may be written
  }
  std::system(("losetup -d '" + device + "'").c_str());
  if (mounted != 0) GTEST_SKIP() << "the device could not be mounted here";
}
