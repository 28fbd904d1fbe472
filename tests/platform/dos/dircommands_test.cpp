// DIR, TYPE, COPY, DEL, REN, MD and RD on a scratch drive, each held against
// what the host's own tools see afterwards (ls, cmp, cat).
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/base/ascii.h"
#include "platform/dos/batch.h"
#include "support/scratchdrives.h"

namespace {

class DirCommands : public ScratchDrives {
 protected:
  std::string Out;
  std::string Keys;  // what DEL's question and DIR /P read, in turn
  dos::BatchOptions Options;

  void SetUp() override {
    ScratchDrives::SetUp();
    Options.Echo = [this](std::string_view s) { Out += s; };
    Options.ReadKey = [this] {
      char c = Keys.empty() ? 'n' : Keys[0];
      if (!Keys.empty()) Keys.erase(0, 1);
      return c;
    };
    ASSERT_EQ(dos::ChDir("C:\\"), 0);
  }
  std::string Run(const std::string& line) {
    Out.clear();
    dos::RunCommandLine(line, Options);
    return Out;
  }
  // ls of a folder below C: (or D:), without the hidden names DIR leaves out.
  std::vector<std::string> Ls(const std::string& host, const std::string& glob = "") const {
    std::string out = RunTool("cd '" + host + "' && ls -1 " + glob + " 2>/dev/null");
    std::vector<std::string> names;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) names.push_back(l);
    return names;
  }
  bool Cmp(const std::string& a, const std::string& b) const {
    return RunTool("cmp -s '" + a + "' '" + b + "' && echo same") == "same\n";
  }
};

// The entries of DIR's listing: host name (the long name, else the DOS
// name) -> size or "<DIR>".
std::map<std::string, std::string> Listed(const std::string& dir) {
  std::map<std::string, std::string> out;
  std::istringstream in(dir);
  for (std::string l; std::getline(in, l);) {
    if (l.size() < 39 || l[0] == ' ') continue;
    std::string base(base::Trim(l.substr(0, 8))), ext(base::Trim(l.substr(9, 3)));
    std::string name = ext.empty() ? base : base + "." + ext;
    if (l.size() > 41) name = l.substr(41);
    std::string size(base::Trim(l.substr(12, 9)));
    out[name] = size;
  }
  return out;
}

}  // namespace

TEST_F(DirCommands, DirListsWhatLsSees) {
  Write("notes.txt", std::string(1234, 'n'));
  Write("README", "r");
  Write("My long notes.txt", "long");
  Write(".hidden", "h");
  MakeDir("tools");
  std::string dir = Run("DIR");
  EXPECT_NE(dir.find(" Directory of  C:\\\n"), std::string::npos) << dir;
  std::map<std::string, std::string> listed = Listed(dir);
  std::vector<std::string> ls = Ls(Root);
  ASSERT_EQ(listed.size(), ls.size()) << dir;
  for (const std::string& name : ls) {
    struct stat st {};
    ASSERT_EQ(::stat((Root + "/" + name).c_str(), &st), 0);
    // A name that fits 8.3 is shown in DOS's upper case, a long one after its alias.
    std::string shown = listed.count(name) ? name : base::UpperCase(name);
    ASSERT_TRUE(listed.count(shown)) << name << "\n" << dir;
    EXPECT_EQ(listed[shown], S_ISDIR(st.st_mode) ? "<DIR>" : std::to_string(st.st_size)) << name;
  }
  EXPECT_NE(dir.find("MYLONG~1 TXT"), std::string::npos) << dir;
  EXPECT_NE(dir.find("        4 File(s)"), std::string::npos) << dir;

  // A wildcard, in any case, lists what the host's glob does case-blind.
  std::map<std::string, std::string> txt = Listed(Run("dir *.txt"));
  EXPECT_EQ(txt.size(), Ls(Root, "*.[tT][xX][tT]").size());
  // /W: five names to a line; DIR NAME is NAME.*.
  std::string wide = Run("DIR /W");
  EXPECT_NE(wide.find("MYLONG~1 TXT    README          NOTES    TXT    TOOLS"), std::string::npos)
      << wide;
  EXPECT_NE(Run("DIR NOTES").find("NOTES    TXT     1234"), std::string::npos);
  EXPECT_NE(Run("DIR *.DOC").find("File not found"), std::string::npos);
  EXPECT_NE(Run("DIR Q:").find("Invalid drive"), std::string::npos);
}

TEST_F(DirCommands, DirPausesEachScreenful) {
  for (int i = 0; i < 60; ++i) Write("F" + std::to_string(i) + ".TXT");
  Keys = "xxxxxxxxxx";
  std::string dir = Run("DIR /P");
  std::size_t pauses = 0;
  for (std::size_t at = 0;
       (at = dir.find("Press any key to continue . . .", at)) != std::string::npos; ++at)
    ++pauses;
  EXPECT_GE(pauses, 2u) << dir;  // 65 lines, at most a screen (of 24 lines here) at a time
  EXPECT_NE(dir.find("       60 File(s)"), std::string::npos);
}

TEST_F(DirCommands, TypeGivesTheBytesUpToEndOfFile) {
  Write("plain.txt", "one\r\ntwo\nthree");
  Write("dosfile.txt", std::string("text\r\n\x1a", 7) + "after the end");
  EXPECT_EQ(Run("TYPE PLAIN.TXT"), "one\r\ntwo\nthree");
  EXPECT_EQ(Run("type dosfile.txt"), "text\r\n");
  // Redirected, TYPE copies the bytes as they are (cmp against the original).
  Run("TYPE PLAIN.TXT > COPY.OUT");
  EXPECT_TRUE(Cmp(Root + "/plain.txt", Root + "/COPY.OUT"));
  EXPECT_EQ(Run("TYPE NOSUCH.TXT"), "File not found\n");
  EXPECT_EQ(Run("TYPE"), "Required parameter missing\n");
}

TEST_F(DirCommands, CopyFilesAsCmpAndCatSeeThem) {
  Write("a.txt", "alpha\n");
  Write("B.TXT", std::string(70000, 'b'));  // more than one piece
  Write("My long notes.txt", "long one\n");
  Write("c.dat", "gamma");
  // (in the folder's order, here the host names' byte order)
  EXPECT_EQ(Run("COPY *.TXT D:\\"), "B.TXT\nMYLONG~1.TXT\nA.TXT\n        3 File(s) copied\n");
  // Into a folder a file keeps its host name: its case, its long name.
  EXPECT_EQ(Ls(Other), (std::vector<std::string>{"B.TXT", "My long notes.txt", "a.txt"}));
  for (const char* n : {"a.txt", "B.TXT", "My long notes.txt"})
    EXPECT_TRUE(Cmp(Root + "/" + n, Other + "/" + n)) << n;

  EXPECT_EQ(Run("COPY A.TXT BACKUP.TXT"), "        1 File(s) copied\n");
  EXPECT_TRUE(Cmp(Root + "/a.txt", Root + "/BACKUP.TXT"));
  EXPECT_EQ(Run("COPY a.txt+c.dat JOINED.TXT"), "A.TXT\nC.DAT\n        1 File(s) copied\n");
  EXPECT_EQ(Read("JOINED.TXT"), RunTool("cat '" + Root + "/a.txt' '" + Root + "/c.dat'"));
  EXPECT_EQ(Run("COPY *.DAT *.OLD"), "C.DAT\n        1 File(s) copied\n");
  EXPECT_TRUE(Cmp(Root + "/c.dat", Root + "/c.OLD"));
  EXPECT_EQ(Run("COPY A.TXT A.TXT"),
            "File cannot be copied onto itself\n        0 File(s) copied\n");
  EXPECT_EQ(Run("COPY NONE.* D:\\"), "File not found\n        0 File(s) copied\n");
}

TEST_F(DirCommands, DelAsksBeforeEveryFile) {
  for (const char* n : {"a.txt", "b.txt", "keep.dat", "My long notes.txt"}) Write(n);
  MakeDir("sub");
  EXPECT_EQ(Run("DEL *.TXT"), "");
  EXPECT_EQ(Ls(Root), (std::vector<std::string>{"keep.dat", "sub"}));  // the long name too
  Keys = "n";
  EXPECT_EQ(Run("DEL *.*"), "Are you sure (Y/N)?n\n");
  EXPECT_EQ(Ls(Root), (std::vector<std::string>{"keep.dat", "sub"}));
  Keys = "Y";
  EXPECT_EQ(Run("ERASE *.*"), "Are you sure (Y/N)?Y\n");
  EXPECT_EQ(Ls(Root), (std::vector<std::string>{"sub"}));  // folders stay
  EXPECT_EQ(Run("DEL *.TXT"), "File not found\n");
  Write("sub/x.txt");
  Keys = "y";
  Run("DEL SUB");  // DEL FOLDER: the files in it
  EXPECT_TRUE(Ls(Root + "/sub").empty());
}

// A long name that DIR shows beside its alias names the file for every
// command, as it does for TYPE and CD, in any case and in a long-named folder.
TEST_F(DirCommands, LongNamesNameTheirFiles) {
  MakeDir("My Documents");
  Write("My Documents/letter to bob.txt", "dear bob\n");
  EXPECT_EQ(Run("COPY \"My Documents\\letter to bob.txt\" D:\\"), "        1 File(s) copied\n");
  EXPECT_TRUE(Cmp(Root + "/My Documents/letter to bob.txt", Other + "/letter to bob.txt"));
  EXPECT_EQ(Run("COPY \"D:\\LETTER TO BOB.TXT\" C:\\COPY.TXT"), "        1 File(s) copied\n");
  EXPECT_EQ(Read("COPY.TXT"), "dear bob\n");
  EXPECT_EQ(Run("REN \"My Documents\\letter to bob.txt\" \"letter to al.txt\""), "");
  EXPECT_EQ(Ls(Root + "/My Documents"), (std::vector<std::string>{"letter to al.txt"}));
  EXPECT_EQ(Run("DEL \"C:\\My Documents\\Letter To Al.txt\""), "");
  EXPECT_TRUE(Ls(Root + "/My Documents").empty());
  EXPECT_EQ(Run("DEL \"My Documents\\letter to al.txt\""), "File not found\n");
  // A long name that names nothing is no other file's alias.
  Write("My Documents/letter one.txt");
  EXPECT_EQ(Run("DEL \"My Documents\\letter two.txt\""), "File not found\n");
  EXPECT_EQ(Ls(Root + "/My Documents"), (std::vector<std::string>{"letter one.txt"}));
}

TEST_F(DirCommands, RenMdRd) {
  for (const char* n : {"one.txt", "two.txt", "My long notes.txt", "taken.bak"}) Write(n);
  EXPECT_EQ(Run("REN TWO.TXT taken.bak"), "Duplicate file name or File not found\n");
  EXPECT_EQ(Run("REN *.TXT *.BAK"), "");  // "*.BAK" keeps each host name's base, a long one too
  EXPECT_EQ(Ls(Root),
            (std::vector<std::string>{"My long notes.BAK", "one.BAK", "taken.bak", "two.BAK"}));
  EXPECT_EQ(Run("REN MYLONG~1.BAK short.txt"), "");
  EXPECT_EQ(Run("REN ONE.BAK C:\\X.BAK"), "Invalid parameter\n");
  EXPECT_EQ(Run("REN NOSUCH.* X"), "Duplicate file name or File not found\n");

  EXPECT_EQ(Run("MD \"new folder\""), "");
  EXPECT_EQ(Run("MKDIR NEW2"), "");
  EXPECT_EQ(Run("MD NEW2"), "Unable to create directory\n");
  Write("NEW2/inside");
  EXPECT_EQ(Run("RD NEW2"), "Invalid path, not directory,\nor directory not empty\n");
  EXPECT_EQ(Run("RMDIR \"new folder\""), "");
  EXPECT_EQ(Run("RD NOWHERE"), "Invalid path, not directory,\nor directory not empty\n");
  EXPECT_EQ(Ls(Root),
            (std::vector<std::string>{"NEW2", "one.BAK", "short.txt", "taken.bak", "two.BAK"}));
}
