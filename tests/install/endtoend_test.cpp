// One installation as a user makes it: a distribution packed from the built
// shell and its launcher, install started in tmux from disk 1 (a folder mapped
// to A:), the disk change by putting disk 2's archive in place, Yes to the
// system file change, and the shell started from the boot drive's
// AUTOEXEC.BAT; then entries run and the desktop comes back after each.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "testfiles.h"
#include "usermenu/menufile.h"

namespace {

namespace fs = std::filesystem;

// A tmux server of its own, without the user's configuration: the test
// neither sees nor touches the sessions of a user who runs it in tmux.
class Tmux {
 public:
  explicit Tmux(const std::string& command) : Name("tavinst" + std::to_string(getpid())) {
    RunTool(Cmd() + "new-session -d -s " + Name + " -x 80 -y 25 " + Quote(command));
  }
  ~Tmux() { RunTool(Cmd() + "kill-server 2>/dev/null"); }
  std::string Screen() const { return RunTool(Cmd() + "capture-pane -p -t " + Name); }
  void Keys(const std::string& keys) const { RunTool(Cmd() + "send-keys -t " + Name + " " + keys); }
  // Waits until the screen shows text (the program runs at its own pace).
  bool WaitFor(const std::string& text, const std::string& absent = "") const {
    for (int i = 0; i < 300; ++i) {
      std::string s = Screen();
      if (s.find(text) != std::string::npos &&
          (absent.empty() || s.find(absent) == std::string::npos))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::string Cmd() const { return "tmux -L " + Name + " -f /dev/null "; }
  static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

 private:
  std::string Name;
};

TEST(EndToEnd, InstallFromADistributionAndStartTheShell) {
  const std::string bin = TAV_BINARY_DIR, src = TAV_SOURCE_DIR;
  if (!HaveTool("tmux")) GTEST_SKIP() << "needs tmux";
  for (const char* f : {"install", "tav_mkdisk", "tav", "tav-launch", "TAV.OVR", "TAV.HLP"})
    if (!fs::exists(bin + "/" + f)) GTEST_SKIP() << f << " is not built";

  ScratchDir root;
  // The distribution, packed by the same script as the distribution target.
  RunTool("cmake -DOUT=" + root / "dist" + " -DPACKER=" + bin + "/tav_mkdisk -DINSTALLER=" + bin +
          "/install" + " -DTAV=" + bin + "/tav -DLAUNCH=" + bin + "/tav-launch -DOVR=" + bin +
          "/TAV.OVR -DHLP=" + bin + "/TAV.HLP" + " -DDEMO=" + src + "/demo -P " + src +
          "/src/installer/distribution.cmake 2>&1");
  ASSERT_TRUE(fs::exists(root / "dist/disk1/TAV.PG1"));
  ASSERT_TRUE(fs::exists(root / "dist/disk2/TAV.PG2"));
  fs::create_directories(root / "floppy");
  fs::create_directories(root / "boot");
  fs::copy(root / "dist/disk1", root / "floppy", fs::copy_options::recursive);
  WriteBytes(root / "boot/AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  WriteBytes(root / "boot/CONFIG.SYS", "FILES=10\r\nBUFFERS=15,0\r\n");

  Tmux tmux("cd " + Tmux::Quote(root / "floppy") +
            " && TAV_DRIVES=" + Tmux::Quote("C=" + root / "boot" + ";A=" + root / "floppy") +
            " ASAN_OPTIONS=detect_leaks=0 ./install; echo INSTALL ENDED $?; sleep 600");
  ASSERT_TRUE(tmux.WaitFor("Select Installation Path")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("C:\\TAVORA"), std::string::npos);
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Insert Disk #2")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Extracting: TAV.OVR      done"), std::string::npos)
      << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Incorrect Disk")) << tmux.Screen();
  fs::copy(root / "dist/disk2/TAV.PG2", root / "floppy/TAV.PG2");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Automatically modify?")) << tmux.Screen();
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor("Your computer will now reboot")) << tmux.Screen();

  EXPECT_EQ(ReadBytes(root / "boot/AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\TAVORA;C:\\DOS\r\nM\r\n");
  EXPECT_EQ(ReadBytes(root / "boot/AUTOEXEC.BAK"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(ReadBytes(root / "boot/CONFIG.SYS"), "FILES = 20\r\nBUFFERS = 20,0\r\n");
  EXPECT_EQ(ReadBytes(root / "boot/TAVORA/M.BAT"),
            "@ECHO OFF\r\nC:\r\nCD C:\\TAVORA\r\nTAV\r\nTAVCPROG\r\n");
  EXPECT_EQ(ReadBytes(root / "boot/TAVORA/TAV"), ReadBytes(bin + "/tav"));

  // The user's menu: a line for the host shell, and a program that lies in
  // the entry's folder, named as DOS names it.
  MenuFileData menu;
  menu.Title = "Installed";
  menu.Items.At(0) = MenuItem{"Low", "", "echo low; touch RAN.FLG", "", "C:\\TAVORA"};
  menu.Items.At(1) = MenuItem{"Program here", "", "HELLO there", "", "C:\\TAVORA\\PROGS"};
  WriteBytes(root / "boot/TAVORA/TAV.MNU", EncodeMenuFile(menu));
  fs::create_directories(root / "boot/TAVORA/PROGS");
  WriteBytes(root / "boot/TAVORA/PROGS/hello", "#!/bin/sh\necho \"$@\" > said.txt\n");
  fs::permissions(root / "boot/TAVORA/PROGS/hello", fs::perms::owner_all);

  // The "reboot": the installer gives way to the installed launcher, which
  // runs AUTOEXEC.BAT; its M runs M.BAT, whose TAV starts the shell.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Utilities", "Installation")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("INSTALL ENDED"), std::string::npos) << "the shell is running";
  ASSERT_TRUE(tmux.WaitFor("About")) << tmux.Screen();  // a first start greets
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Program here")) << tmux.Screen();  // the menu that stays open
  // Each entry ends the shell (no swap mode); the desktop must come back.
  tmux.Keys("L");
  for (int i = 0; i < 100 && !fs::exists(root / "boot/TAVORA/RAN.FLG"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(fs::exists(root / "boot/TAVORA/RAN.FLG"));
  ASSERT_TRUE(tmux.WaitFor("Program here", "Type EXIT")) << tmux.Screen();
  tmux.Keys("P");
  for (int i = 0; i < 100 && !fs::exists(root / "boot/TAVORA/PROGS/said.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadBytes(root / "boot/TAVORA/PROGS/said.txt"), "there\n");
  ASSERT_TRUE(tmux.WaitFor("Program here")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("INSTALL ENDED"), std::string::npos);
  // Only Exit to DOS leaves, and M.BAT's last line finds nothing to complain about.
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitFor("INSTALL ENDED 0")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Bad command"), std::string::npos) << tmux.Screen();
}

}  // namespace
