// Auto Menu Creation: the programs of a folder and of the PATH as entries
// whose commands a real shell runs as they stand (quoted where a name needs
// it), what does not fit left out and named, and the menu file saved only
// after the question, never over a menu that is open.
#include "utilities/automenu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/dos/batch.h"
#include "platform/dos/paths.h"
#include "platform/views/views.h"
#include "usermenu/menufile.h"
#include "utilityshell.h"

namespace {

namespace fs = std::filesystem;

class AutoMenuTest : public UtilityShell {
 protected:
  // A program that leaves its own name in ran.txt beside the start directory.
  void Program(const std::string& folder, const std::string& name, mode_t mode = 0755) {
    fs::create_directories(dir_ / folder);
    std::string path = (dir_ / folder / name).string();
    WriteBytes(path, "#!/bin/sh\nbasename \"$0\" >> '" + dir + "/ran.txt'\n");
    chmod(path.c_str(), mode);
  }
  std::string Dos(const std::string& folder) { return dos::JoinPath(StartDir, folder); }
};

TEST_F(AutoMenuTest, EntriesRunThroughARealShellAsTheyStand) {
  StartServices();
  Program("BIN", "alpha");
  Program("BIN", "my prog");
  Program("BIN", "it's");
  Program("BIN", "$HOME;x");          // shell words in a name stay a name
  Program("BIN", "notes.txt", 0644);  // not a program
  Program("BIN", ".hidden");          // hidden
  WriteBytes(dir_ / "BIN" / "RUN.BAT", "@ECHO OFF\r\n");
  fs::create_directories(dir_ / "BIN" / "sub");

  AutoMenu made = BuildAutoMenu(Dos("BIN"), false, "AUTO", "Programs");
  struct Entry {
    std::string title;
    char shortcut;
    bool runs;  // through the shell as it stands (a batch file goes to the batch runner)
  } expected[] = {{"$HOME;x", 'H', true},
                  {"Alpha", 'A', true},
                  {"It's", 'I', true},
                  {"My prog", 'M', true},
                  {"RUN.BAT", 'R', false}};
  ASSERT_EQ(made.Entries, 5);
  EXPECT_TRUE(made.LeftOut.empty());
  std::string ranExpected;
  for (int i = 0; i < made.Entries; ++i) {
    const MenuItem& item = made.Menu.Items.At(static_cast<std::size_t>(i));
    SCOPED_TRACE(item.Title);
    EXPECT_EQ(item.Title, expected[i].title);
    EXPECT_EQ(item.StartDir, Dos("BIN"));
    EXPECT_EQ(ShortcutOf(item.Title), expected[i].shortcut);
    if (!expected[i].runs) {
      EXPECT_EQ(item.Command, "CALL RUN.BAT");
      continue;
    }
    // The shell the batch runner hands the line to.
    RunTool("cd '" + (dir_ / "BIN").string() + "' && /bin/sh -c " + dos::ShellQuote(item.Command));
    std::string name = i == 0 ? "$HOME;x" : i == 1 ? "alpha" : i == 2 ? "it's" : "my prog";
    ranExpected += name + "\n";
  }
  EXPECT_EQ(Read("ran.txt"), ranExpected);
  EXPECT_EQ(made.Menu.Items.At(5), MenuItem{});
}

TEST_F(AutoMenuTest, ThirtyAtMostAndWhatDoesNotFitIsNamed) {
  StartServices();
  for (int i = 0; i < 35; ++i) Program("MANY", "p" + std::to_string(100 + i));
  AutoMenu many = BuildAutoMenu(Dos("MANY"), false, "MANY", "Many");
  EXPECT_EQ(many.Entries, 30);
  EXPECT_EQ(many.NoRoom, 5);
  EXPECT_EQ(many.Menu.Items.At(29).Title, "P129");

  // A folder deeper than an entry's 53 characters: left out, never cut.
  std::string deep = "DEEPFOLD\\DEEPFOLD\\DEEPFOLD\\DEEPFOLD\\DEEPFOLD\\DEEPFOLD";
  Program("DEEPFOLD/DEEPFOLD/DEEPFOLD/DEEPFOLD/DEEPFOLD/DEEPFOLD", "tool");
  AutoMenu far = BuildAutoMenu(Dos(deep), false, "FAR", "Far");
  EXPECT_EQ(far.Entries, 0);
  ASSERT_EQ(far.LeftOut.size(), 1u);
  EXPECT_NE(far.LeftOut[0].find("folder longer than 53"), std::string::npos) << far.LeftOut[0];
}

TEST_F(AutoMenuTest, ThePathAddsWhatTheFolderDoesNotHave) {
  StartServices();
  Program("BIN", "alpha");
  Program("TOOLS", "alpha");
  Program("TOOLS", "beta");
  // A folder of the PATH that no drive shows, as most of a host's PATH is;
  // "dir" is also a DOS command, so it runs by its path.
  char outside[] = "/tmp/tav-path-XXXXXX";
  ASSERT_NE(mkdtemp(outside), nullptr);
  for (const char* name : {"gamma", "dir"}) {
    std::string path = std::string(outside) + "/" + name;
    WriteBytes(path, "#!/bin/sh\n");
    chmod(path.c_str(), 0755);
  }
  setenv("PATH", ((dir_ / "TOOLS").string() + ":" + outside + ":/bin:/usr/bin").c_str(), 1);
  AutoMenu made = BuildAutoMenu(Dos("BIN"), true, "AUTO", "Programs");
  fs::remove_all(outside);
  ASSERT_GE(made.Entries, 4);
  struct Entry {
    const char* title;
    std::string command, startDir;
  } expected[] = {
      {"Alpha", (dir_ / "BIN" / "alpha").string(), Dos("BIN")},  // the folder's, run there
      {"Beta", (dir_ / "TOOLS" / "beta").string(), ""},
      {"Dir", std::string(outside) + "/dir", ""},
      {"Gamma", std::string(outside) + "/gamma", ""},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const MenuItem& item = made.Menu.Items.At(i);
    EXPECT_EQ(item.Title, expected[i].title);
    EXPECT_EQ(item.Command, expected[i].command) << item.Title;
    EXPECT_EQ(item.StartDir, expected[i].startDir) << item.Title;
  }
}

TEST_F(AutoMenuTest, SavedAfterTheQuestionAndNeverOverAnOpenMenu) {
  Program("BIN", "alpha");
  Program("BIN", "beta");
  MenuFileData old;
  old.Title = "Old menu";
  old.MenuName = "AUTO";
  Write("AUTO.MNU", EncodeMenuFile(old));
  const std::string oldBytes = Read("AUTO.MNU");
  struct Case {
    uint16_t answer;
    bool replaced;
  } cases[] = {{bios::KeyWordOf('n'), false}, {tv::kbEsc, false}, {bios::KeyWordOf('y'), true}};
  for (const Case& c : cases) {
    Write("AUTO.MNU", oldBytes);
    auto& h = Open();
    ShellApp app;
    std::string question, after;
    h.Command(cmAutoMenu).Text("C:\\BIN").Key(tv::kbEnter).Check([&] { question = h.Screen(); });
    h.Key(c.answer).Idle().Check([&] { after = h.Screen(); });
    app.Run();
    EXPECT_NE(question.find("AUTO.MNU exists, OK to"), std::string::npos) << question;
    if (!c.replaced) {
      EXPECT_EQ(Read("AUTO.MNU"), oldBytes);
      continue;
    }
    MenuFileData back;
    std::string why;
    ASSERT_TRUE(DecodeMenuFile(Read("AUTO.MNU"), back, why)) << why;
    EXPECT_EQ(back.Title, "Programs");
    EXPECT_EQ(back.Items.At(0).Title, "Alpha");
    EXPECT_EQ(back.Items.At(1).Title, "Beta");
    EXPECT_NE(after.find("Programs"), std::string::npos) << "the new menu is open" << after;
  }

  // The menu open in a window: named in use, nothing written.
  Write("AUTO.MNU", oldBytes);
  auto& h = Open();
  ShellApp app;
  std::string box;
  h.Check([] { OpenUserMenu("AUTO"); });
  h.Command(cmAutoMenu).Text("C:\\BIN").Key(tv::kbEnter).Check([&] { box = h.Screen(); });
  h.Key(tv::kbEnter);
  app.Run();
  EXPECT_NE(box.find("AUTO.MNU in use by Old menu"), std::string::npos) << box;
  EXPECT_EQ(Read("AUTO.MNU"), oldBytes);
}

}  // namespace
