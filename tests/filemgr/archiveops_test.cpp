// Compress and decompress against unzip and zip: what the packer writes,
// unzip reads back whole; what zip writes, the reader unpacks.
#include "filemgr/archiveops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "treesupport.h"

namespace {

// Packs files with CompressFiles and opens the result with unzip, then gives zip's output to
// ArchiveMembers and DecompressMembers, so each direction is judged by an outside tool. Files are
// written and read back on the host side, while the calls under test get DOS paths: index 1 is D:,
// no index is C:. SetUp returns early when a tool is absent, which leaves out both the base set-up
// and the test body.
class Archives : public TempDrives {
 protected:
  void SetUp() override {
    if (!HaveTool("unzip") || !HaveTool("zip"))
      GTEST_SKIP() << "unzip and zip are needed (scripts/deps installs them)";
    TempDrives::SetUp();
  }
};

TEST_F(Archives, CompressedFilesComeBackThroughUnzip) {
  // A fixed seed gives the same bytes in every run. Random bytes hardly shrink, which is what
  // sends this file down the stored path.
  std::mt19937 gen(5);
  std::string noise(100000, '\0');
  for (char& c : noise) c = static_cast<char>(gen());
  Write("TEXT.TXT", std::string(50000, 'a') + "tavora");  // shrinks well
  Write("NOISE.BIN", noise);                              // stored
  Write("EMPTY", "");
  Write("RUN.SH", "#!/bin/sh\necho hi\n");
  ::chmod(At("RUN.SH").c_str(), 0755);
  std::string error;
  ASSERT_EQ(CompressFiles({"C:\\TEXT.TXT", "C:\\NOISE.BIN", "C:\\EMPTY", "C:\\RUN.SH"},
                          "D:\\PACK.ZIP", error),
            0)
      << error;
  EXPECT_EQ(RunTool("unzip -tq '" + At("PACK.ZIP", 1) + "'"),
            "No errors detected in compressed data of " + At("PACK.ZIP", 1) + ".\n");
  std::string listing =
      RunTool("unzip -Z -v '" + At("PACK.ZIP", 1) + "' | grep 'compression method'");
  // This proves only that some member was shrunk; the lines left by grep don't say which.
  EXPECT_NE(listing.find("shrunk"), std::string::npos) << listing;
  RunTool("cd '" + Host(1) + "' && mkdir out && cd out && unzip -q ../PACK.ZIP");
  for (const char* n : {"TEXT.TXT", "NOISE.BIN", "EMPTY", "RUN.SH"})
    EXPECT_EQ(Read(std::string("out/") + n, 1), Read(n)) << n;

  // Read back by this system's own reader, a selection of it.
  std::vector<ZipMember> members;
  ASSERT_EQ(ArchiveMembers("D:\\PACK.ZIP", members), 0);
  ASSERT_EQ(members.size(), 4u);
  MakeDirs("BACK");
  // Asked again after unpacking with the opposite answer, so the first entry has to be one of the
  // two selected below.
  EXPECT_FALSE(MemberExists("C:\\BACK", members[0]));
  for (ZipMember& m : members) m.Selected = m.Name == "TEXT.TXT" || m.Name == "RUN.SH";
  ASSERT_EQ(DecompressMembers("D:\\PACK.ZIP", "C:\\BACK", members), 0);
  EXPECT_EQ(Read("BACK/TEXT.TXT"), Read("TEXT.TXT"));
  EXPECT_EQ(Read("BACK/RUN.SH"), Read("RUN.SH"));
  EXPECT_FALSE(Exists("BACK/NOISE.BIN")) << "not selected";
  struct stat st {};
  ::stat(At("BACK/RUN.SH").c_str(), &st);
  EXPECT_TRUE(st.st_mode & 0100) << "the execute bit travels";
  EXPECT_TRUE(MemberExists("C:\\BACK", members[0]));
}

TEST_F(Archives, WhatZipMakesIsUnpacked) {
  Write("SRC/ONE.TXT", "one\n");
  Write("SRC/TWO.TXT", std::string(3000, 'z'));
  // Stored only: the reader takes the version 1.0 methods (zip -0).
  RunTool("cd '" + At("SRC") + "' && zip -q0 ../IN.ZIP ONE.TXT TWO.TXT");
  std::vector<ZipMember> members;
  ASSERT_EQ(ArchiveMembers("C:\\IN.ZIP", members), 0);
  MakeDirs("OUT", 1);
  // No entry is marked here, yet both files must come out, so ArchiveMembers has to hand back its
  // members already selected.
  ASSERT_EQ(DecompressMembers("C:\\IN.ZIP", "D:\\OUT", members), 0);
  EXPECT_EQ(Read("OUT/ONE.TXT", 1), "one\n");
  EXPECT_EQ(Read("OUT/TWO.TXT", 1), std::string(3000, 'z'));
  Write("JUNK.ZIP", "not an archive");
  EXPECT_NE(ArchiveMembers("C:\\JUNK.ZIP", members), 0);
}

}  // namespace
