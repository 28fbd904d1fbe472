// Named block devices (loop devices over image files): Verify Disk and
// Undelete keep off a mounted one, and work on one that is not. Needs root,
// losetup, mkfs.ext2 and mount; skipped where they cannot make them.
#include <unistd.h>

#include "disk/undelete.h"
#include "disk/verify.h"
#include "diskfixture.h"

using namespace disktest;

namespace {

// A loop device over the image, "" when none can be made; gone with it.
struct LoopDevice {
  explicit LoopDevice(const std::string& image) {
    Path = RunTool("losetup -f --show " + Quote(image) + " 2>/dev/null");
    if (!Path.empty() && Path.back() == '\n') Path.pop_back();
  }
  ~LoopDevice() {
    if (!Path.empty()) std::system(("losetup -d " + Quote(Path)).c_str());
  }
  std::string Path;
};

}  // namespace

// A: a loop device over a copy of the 1.44 MB fixture; B: one with a
// mounted file system (any kind the kernel has: the layer keeps off a
// mounted device before it reads a byte).
TEST(NamedDevice, VerifyAndUndeleteKeepOffItWhileMounted) {
  if (::geteuid() != 0 || !HaveTool("losetup") || !HaveTool("mount") || !HaveTool("mkfs.ext2"))
    GTEST_SKIP() << "needs root, losetup, mkfs.ext2 and mount to make named devices";
  ImageCopies images;
  const std::string image = images.Copy("fat12-1440k"), other = images.New();
  WriteBytes(other, std::string(4 << 20, '\0'));
  ASSERT_EQ(std::system(("mkfs.ext2 -q " + Quote(other) + " >/dev/null 2>&1").c_str()), 0);
  const std::string deep = "A:\\DOS\\UTIL\\DEEP";
  VerifyReport report;
  std::string error;
  {
    LoopDevice fat(image), ext(other);
    if (fat.Path.empty() || ext.Path.empty()) GTEST_SKIP() << "no loop device could be made";
    MapDrives("A=" + fat.Path + ";B=" + ext.Path);
    ScratchDir mountPoint;
    if (std::system(("mount " + Quote(ext.Path) + " " + Quote(mountPoint.Path()) + " 2>/dev/null")
                        .c_str()) != 0)
      GTEST_SKIP() << "the device could not be mounted here";
    EXPECT_FALSE(VerifyDisk('B', report, error));
    EXPECT_EQ(error, "Drive B: is a mounted device: it cannot be verified");
    EXPECT_EQ(UndeleteRefusal('B'), "Drive B: is a mounted device: its sectors cannot be written");
    std::system(("umount " + Quote(mountPoint.Path())).c_str());

    ASSERT_TRUE(VerifyDisk('A', report, error)) << error;
    EXPECT_EQ(VerifySummary(report),
              "Drive A: 2880 sectors read, all readable, 2 clusters marked bad; the file system is "
              "sound");
    EXPECT_EQ(UndeleteRefusal('A'), "");
    TDisk disk('A');
    std::vector<DeletedEntry> found;
    ASSERT_TRUE(FindDeleted(disk, deep, found, error)) << error;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(UndeleteEntry(disk, deep, found[0], 'O', error)) << error;
  }
  MapDrives("A=" + image);
  TDisk disk('A');
  std::vector<DeletedEntry> found;
  ASSERT_TRUE(FindDeleted(disk, deep, found, error)) << error;
  EXPECT_TRUE(found.empty()) << "the device's write is in the image";
}
