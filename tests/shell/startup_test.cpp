// Start-up: the search for the overlay file, HomeDir, and the three errors
// that end the real program before the desktop exists.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

struct Outcome {
  // Stays -1 when the program could not be run or was ended by a signal, so it cannot be taken for
  // the expected exit code 1.
  int exitCode = -1;
  std::string output;
};

// Runs the built program in `dir` with drive C mapped there; stdin is not a
// terminal, so a start that got past the errors would fail to draw anyway.
Outcome RunTav(const std::filesystem::path& dir, const std::string& drives) {
  std::string program = std::string(TAV_BINARY_DIR) + "/tav";
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    // Both output streams go into one pipe, so a stray line on either of them spoils the exact
    // comparison in the tests.
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    // The child leaves through _exit, which skips the exit handlers and stream buffers it
    // inherited from the test process. 99 and 98 tell a failed chdir or exec from the program's
    // own exit code 1.
    if (chdir(dir.c_str()) != 0) _exit(99);
    // Set after the fork, so the test process keeps its own values. The fixed PATH matters because
    // the overlay file is also searched for there.
    setenv("TAV_DRIVES", drives.c_str(), 1);
    setenv("PATH", "/usr/bin:/bin", 1);
    // execl hands on the environment, including a TAV_PASSWORD_SHIFT that the test set before the
    // fork.
    execl(program.c_str(), "tav", static_cast<char*>(nullptr));
    _exit(98);
  }
  // The parent has to close its writing end, or the read below would never see the end of the
  // output.
  close(out[1]);
  Outcome o;
  std::array<char, 512> buf;
  ssize_t n;
  while ((n = read(out[0], buf.data(), buf.size())) > 0) o.output.append(buf.data(), n);
  close(out[0]);
  int status = 0;
  // Waiting comes after reading: a child that fills the pipe would block for ever if the parent
  // waited for it first.
  waitpid(pid, &status, 0);
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

class StartupErrors : public StartDirTest {};

TEST_F(StartupErrors, ConsoleLineAndExitCodeOne) {
  struct Case {
    const char* why;
    std::function<void(const std::filesystem::path&)> prepare;
    std::string line;
  };
  const Case cases[] = {
      {"no overlay file",
       [](const std::filesystem::path& d) { std::filesystem::remove(d / "TAV.OVR"); },
       "Unable to find program overlay file"},
      {"an overlay file the manager cannot take",
       [](const std::filesystem::path& d) { WriteBytes(d / "TAV.OVR", "not an overlay"); },
       "Insufficient memory"},
      {"a configuration file shorter than the record",
       [](const std::filesystem::path& d) { WriteBytes(d / "TAV.CFG", std::string(100, 'x')); },
       "Error reading configuration file"},
      {"the configuration is read before the overlay is looked for",
       [](const std::filesystem::path& d) {
         // An empty configuration file is an error, unlike a missing one. With both faults
         // present, the message shows which check comes first.
         WriteBytes(d / "TAV.CFG", "");
         std::filesystem::remove(d / "TAV.OVR");
       },
       "Error reading configuration file"},
      {"a password shift that is no byte",
       [](const std::filesystem::path&) { setenv("TAV_PASSWORD_SHIFT", "256", 1); },
       "TAV_PASSWORD_SHIFT must be a number from 0 to 255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts from a good directory: no shift, no configuration file, a valid overlay.
    // `prepare` must come after this, as it adds the single fault to be tested.
    unsetenv("TAV_PASSWORD_SHIFT");
    std::filesystem::remove(dir_ / "TAV.CFG");
    WriteBytes(dir_ / "TAV.OVR", shelltest::SmallOverlay());
    c.prepare(dir_);
    Outcome o = RunTav(dir_, "C=" + dir_.string());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.output, c.line + "\n");
  }
  unsetenv("TAV_PASSWORD_SHIFT");
}

TEST_F(StartupErrors, StartDirectoryOutsideTheDrives) {
  // Drive C is mapped to this subfolder, while the program starts in its parent, which therefore
  // has no DOS path.
  std::filesystem::create_directory(dir_ / "drive");
  Outcome o = RunTav(dir_, "C=" + (dir_ / "drive").string());
  EXPECT_EQ(o.exitCode, 1);
  // One line, and no desktop was drawn (no escape sequences).
  EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
  EXPECT_EQ(o.output.find('\x1b'), std::string::npos);
}

class OverlaySearch : public StartDirTest {};

TEST_F(OverlaySearch, CurrentDirectoryFirstThenPath) {
  std::filesystem::create_directories(dir_ / "BIN");
  std::filesystem::create_directories(dir_ / "OTHER");
  WriteBytes(dir_ / "BIN" / "TAV.OVR", shelltest::SmallOverlay());
  // OTHER holds no overlay file and comes first, so the search has to go on to the next PATH
  // folder.
  setenv("PATH", ((dir_ / "OTHER").string() + ":" + (dir_ / "BIN").string()).c_str(), 1);

  // BIN holds an overlay as well, but the one in the current directory wins.
  StartServices();
  EXPECT_EQ(StartDir, "C:\\");
  EXPECT_EQ(HomeDir, "C:\\");  // a root keeps its backslash

  std::filesystem::remove(dir_ / "TAV.OVR");
  // Ends the use of the first overlay before the services start a second time.
  OvrDone();
  StartServices();
  // Below the root, HomeDir has no backslash at its end.
  EXPECT_EQ(HomeDir, "C:\\BIN");
}

TEST_F(OverlaySearch, StartDirIsTheCurrentDirectory) {
  std::filesystem::create_directories(dir_ / "WORK");
  // Moved, not copied, so the file can only be found in WORK.
  std::filesystem::rename(dir_ / "TAV.OVR", dir_ / "WORK" / "TAV.OVR");
  std::filesystem::current_path(dir_ / "WORK");
  StartServices();
  EXPECT_EQ(StartDir, "C:\\WORK");
  EXPECT_EQ(HomeDir, "C:\\WORK");
}

TEST_F(OverlaySearch, PathLongerThanItsRoomIsNotFound) {
  // Nine nested 8-letter folders: "C:\" + 9 * 9 + "TAV.OVR" = 91 characters.
  std::filesystem::path deep = dir_;
  for (int i = 0; i < 9; ++i) deep /= "ABCDEFGH";
  std::filesystem::create_directories(deep);
  std::filesystem::remove(dir_ / "TAV.OVR");
  WriteBytes(deep / "TAV.OVR", shelltest::SmallOverlay());
  setenv("PATH", deep.c_str(), 1);
  std::string line;
  // Called directly, because the test needs the refusal and its message.
  EXPECT_FALSE(InitCommonServices(line));
  EXPECT_EQ(line, "Unable to find program overlay file");

  // Seven folders (75 characters) fit.
  std::filesystem::path fits = dir_;
  for (int i = 0; i < 7; ++i) fits /= "ABCDEFGH";
  // The seven folders already exist as the upper part of `deep`, so the move needs no new
  // directory.
  std::filesystem::rename(deep / "TAV.OVR", fits / "TAV.OVR");
  setenv("PATH", fits.c_str(), 1);
  EXPECT_TRUE(InitCommonServices(line)) << line;
  // "C:\" is 3 characters; seven names of 8 with six backslashes between them make 62, together
  // 65.
  EXPECT_EQ(HomeDir.size(), 3u + 7 * 9 - 1);
}

TEST_F(OverlaySearch, ConfigurationReadAtStart) {
  // A record of its own, so the value can reach ConfigRecord only through the file.
  TConfigRecord stored;
  stored.SetRights(1, 0x1234);
  WriteBytes(dir_ / "TAV.CFG",
             std::string(reinterpret_cast<const char*>(stored.Image.data()), ConfigSize));
  StartServices();
  EXPECT_EQ(ConfigRecord.Rights(1), 0x1234);
}

}  // namespace
