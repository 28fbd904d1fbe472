// The stored forms of menu entries and menu files.
#include "usermenu/menufile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "layout.h"
#include "usermenu/menustream.h"

namespace {

// Fills the first slot, a middle one and the last, and leaves the rest empty, so a wrong item
// offset shows up at either end. The title has 5 characters, which shifts everything stored after
// it; the offsets in the tests below add its length for that reason. The 0xFF in the last password
// tries the shift on a byte above 127.
MenuFileData Sample() {
  MenuFileData d;
  d.X = 3, d.Y = 2, d.Width = 60, d.Options = 0x0300, d.Title = "Tools";
  d.Focused = 4;
  d.MenuName = "TOOLS", d.ParentName = "TAV";
  d.Items.At(0) = {"List files", "", "ls -l", "Shows the folder", "C:\\"};
  d.Items.At(4) = {"Editor", "secret", "vi", "", "C:\\WORK"};
  d.Items.At(29) = {"9 last", "x\xff", "date", "h", ""};
  return d;
}

}  // namespace

// The shortcut is the first capital letter or digit: in "my Editor" the m, the y and the space are
// passed over, which gives index 3. Lower case letters and the byte 0x82 do not count.
TEST(MenuItem, Shortcut) {
  struct Case {
    const char* title;
    int index;
  } cases[] = {
      {"Editor", 0},      {"my Editor", 3}, {"list files", -1}, {"9 lives", 0},
      {"the 2nd one", 4}, {"", -1},         {"   ", -1},        {"\x82 Z", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutIndex(c.title), c.index) << c.title;
    // A title without a shortcut has index -1, and ShortcutOf then gives 0.
    EXPECT_EQ(ShortcutOf(c.title), c.index < 0 ? 0 : c.title[c.index]) << c.title;
  }
}

TEST(MenuItem, EmptySlotIsAllZeroAndBlankTitleIsEmpty) {
  uint8_t rec[MenuItemSize];
  // Filled with a value other than 0 first, so that a byte the encoder fails to write is noticed.
  std::memset(rec, 0x55, sizeof rec);
  EncodeMenuItem(MenuItem{}, rec);
  for (uint8_t b : rec) ASSERT_EQ(b, 0);
  EXPECT_TRUE(MenuItem{}.IsEmpty());
  // The title alone decides: this entry has a command and still counts as empty.
  EXPECT_TRUE((MenuItem{"   ", "", "ls", "", ""}).IsEmpty());
  EXPECT_FALSE((MenuItem{" a ", "", "", "", ""}).IsEmpty());
}

TEST(MenuItem, PasswordShiftedInFileOnly) {
  MenuItem m{"T", "Ab\x01", "", "", ""};
  uint8_t rec[MenuItemSize];
  EncodeMenuItem(m, rec);
  // The password starts at 21, after the title's length byte and its 20 bytes of room.
  EXPECT_EQ(rec[21], 3);  // the length byte is not shifted
  EXPECT_EQ(rec[22], uint8_t('A' - MenuPasswordShift));
  EXPECT_EQ(rec[24], uint8_t(0x01 - MenuPasswordShift));  // wraps modulo 256
  // The unused room after the three characters is plain 0, not a shifted 0.
  EXPECT_EQ(rec[25], 0);
  EXPECT_EQ(m.Password, "Ab\x01");  // the record in memory keeps it plain
  MenuItem back;
  ASSERT_TRUE(DecodeMenuItem(rec, back));
  EXPECT_EQ(back, m);
}

TEST(MenuFile, NewMenuMatchesLayout) {
  MenuFileData d;
  std::string bytes = EncodeMenuFile(d);
  EXPECT_EQ(FirstDifference(bytes, HandLayout(d)), -1);
  // The fixed part is 14 bytes of header words, 1 for the title's length, 4 for list type and
  // focus, 8 for the collection's head, 30 * 266 = 7980 for the items, 1 for Modified, 18 for the
  // two names and 2 for the list reference: 8028. The other 8 are the characters of a new menu's
  // title.
  ASSERT_EQ(bytes.size(), 8028u + 8);
  // Count, Limit and Delta of the collection: 30, 30, 0.
  EXPECT_EQ(bytes.substr(21 + 8, 6), std::string("\x1e\0\x1e\0\0\0", 6));
}

TEST(MenuFile, RoundTripMatchesLayout) {
  MenuFileData d = Sample();
  d.Modified = true;
  std::string bytes = EncodeMenuFile(d);
  MenuFileData clean = d;
  // The decoded data is compared with this copy, since a flag set in memory does not survive the
  // file.
  clean.Modified = false;
  EXPECT_EQ(FirstDifference(bytes, HandLayout(clean)), -1);  // Modified is always stored as 0
  MenuFileData back;
  std::string why;
  ASSERT_TRUE(DecodeMenuFile(bytes, back, why)) << why;
  EXPECT_EQ(back, clean);
}

// Files the reader must refuse, each made from a good file by one change.
TEST(MenuFile, BadFilesAreRefusedAndLeaveDataAlone) {
  const std::string good = EncodeMenuFile(Sample());
  const std::size_t t = Sample().Title.size();
  // With the title's 5 characters the items start at 32 and the Modified byte is at 8012. An item
  // takes 21 + 11 + 129 + 51 + 54 = 266 bytes, so its password starts at 21, its command at 32,
  // its hint at 161 and its folder at 212.
  const std::size_t items = 27 + t, names = 8007 + t;
  struct Case {
    const char* what;
    std::size_t offset;  // byte to change, or npos
    int value;           // new byte value, or -1 to cut the file at offset
  } cases[] = {
      {"wrong object type", 0, 0x49},
      {"window title past its room", 14, 21},
      {"window narrower than the minimum", 6, 26},
      {"window taller than 14", 8, 15},
      {"not the list type", 15 + t, 0},
      {"focus past the range", 17 + t, 30},
      {"focus far past the range", 18 + t, 1},
      {"count below 30", 21 + t, 29},
      {"count above 30", 21 + t, 31},
      {"count of 0", 21 + t, 0},
      {"limit not 30", 23 + t, 40},
      {"item title past its room", items + 5 * 266, 21},
      {"item password past its room", items + 7 * 266 + 21, 11},
      {"item command past its room", items + 266 + 32, 129},
      {"item hint past its room", items + 161, 51},
      {"last item's folder past its room", items + 29 * 266 + 212, 54},
      {"parent name past its room", names + 1, 9},
      {"menu name past its room", names + 10, 255},
      {"list reference", names + 19, 2},
      {"cut in the header", 5, -1},
      {"cut in the items", items + 4000, -1},
      {"cut before the list reference", names + 19, -1},
      {"empty file", 0, -1},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    if (c.value < 0) {
      bad.resize(c.offset);
    } else {
      // A wrong offset in the table stops the test here instead of writing outside the string.
      ASSERT_LT(c.offset, bad.size()) << c.what;
      bad[c.offset] = char(c.value);
    }
    MenuFileData d;
    // A marker that shows whether a refused file has changed the caller's data.
    d.Title = "untouched";
    std::string why;
    EXPECT_FALSE(DecodeMenuFile(bad, d, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(d.Title, "untouched") << c.what;
  }
  // One byte too many must be refused just as a cut file is.
  std::string longer = good + '\0';
  MenuFileData d;
  std::string why;
  EXPECT_FALSE(DecodeMenuFile(longer, d, why)) << "data after the window";
}

TEST(MenuFile, PathsAndNames) {
  struct Case {
    const char *startDir, *name, *path;
  } paths[] = {{"C:\\TAV", "WORK", "C:\\TAV\\WORK.MNU"}, {"C:\\", "A", "C:\\A.MNU"}};
  for (const Case& c : paths) EXPECT_EQ(MenuFilePath(c.startDir, c.name), c.path);
  struct NameCase {
    const char *path, *name;
  } names[] = {{"C:\\TAV\\WORK.MNU", "WORK"},
               {"LONGERNAME.MNU", "LONGERNA"},
               {"D:X", "X"},
               {"", ""},
               {"C:\\TAV\\", ""}};
  // Folder, drive and extension are dropped and the rest is held to 8 characters, so LONGERNAME
  // gives LONGERNA. A path that ends in a backslash has no name.
  for (const NameCase& c : names) EXPECT_EQ(MenuNameOf(c.path), c.name) << c.path;
}

// The demo start directory's menu: readable, and its entries name programs
// of this machine.
TEST(MenuFile, DemoMenuReadsAndNamesRealPrograms) {
  // If the file cannot be opened, bytes stays empty and the decoding below fails the test.
  std::ifstream in(std::string(TAV_SOURCE_DIR) + "/demo/TAV.MNU", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MenuFileData d;
  std::string why;
  ASSERT_TRUE(DecodeMenuFile(bytes, d, why)) << why;
  EXPECT_EQ(d.MenuName, "TAV");
  int entries = 0;
  for (const MenuItem& m : d.Items.Items) {
    if (m.IsEmpty()) continue;
    ++entries;
    EXPECT_NE(ShortcutOf(m.Title), 0) << m.Title;
    // The program is the text up to the first space or semicolon, or the whole command when it has
    // neither.
    std::string program = m.Command.substr(0, m.Command.find_first_of(" ;"));
    // A command that begins with a shell variable names no fixed program to look for.
    if (program[0] == '$') continue;
    std::string probe = "command -v " + program + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(probe.c_str()), 0) << program << " is not on this machine";
  }
  // Without this a menu of empty slots would pass, as the loop would check nothing.
  EXPECT_GT(entries, 0);
}

// The objects in the platform's streams: a stored window is the menu file's
// bytes; the list carries the collection as an object of its own.
TEST(MenuStream, ObjectsRoundTripAndRefuseBadData) {
  // Comes before the streams are used, because Get has only the stored type number to tell it
  // which object to make.
  RegisterUserMenuTypes();
  StoredUserMenu menu;
  menu.Data = Sample();
  tv::TMemoryStream s;
  s.Put(&menu);
  ASSERT_TRUE(s.Ok());
  EXPECT_EQ(
      FirstDifference(std::string(s.Bytes().begin(), s.Bytes().end()), EncodeMenuFile(Sample())),
      -1);
  // Put leaves the position after the object, so reading starts over from 0.
  s.Seek(0);
  std::unique_ptr<tv::TStreamable> back(s.Get());
  auto* got = dynamic_cast<StoredUserMenu*>(back.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Data, Sample());

  StoredMenuList list;
  list.Focused = 7;
  list.Items = Sample().Items;
  tv::TMemoryStream ls;
  ls.Put(&list);
  std::string encoded = EncodeMenuFile(Sample());
  // The collection's own type word is at 19 + 5 = 24 in the file. From there 8 bytes of type,
  // count, limit and delta and 7980 bytes of items are taken.
  const std::size_t t = Sample().Title.size();
  // 61001, the focus, then the collection exactly as inside the file.
  std::string expected = std::string("\x49\xee\x07\x00", 4) + encoded.substr(19 + t, 8 + 7980);
  EXPECT_EQ(FirstDifference(std::string(ls.Bytes().begin(), ls.Bytes().end()), expected), -1);
  ls.Seek(0);
  std::unique_ptr<tv::TStreamable> lback(ls.Get());
  auto* gotList = dynamic_cast<StoredMenuList*>(lback.get());
  ASSERT_NE(gotList, nullptr);
  EXPECT_EQ(gotList->Focused, 7);
  EXPECT_EQ(gotList->Items, Sample().Items);

  // Offsets in the list's own stream: the type at 0, the focus at 2, the collection's type at 4,
  // its count at 6 and the items from 12. The title of item 5 is therefore at 12 + 1330 = 1342,
  // and a cut at 3000 falls inside item 11.
  struct Case {
    const char* what;
    std::size_t offset;
    int value;  // -1: cut the stream here
  } bad[] = {{"focus past the range", 2, 30},
             {"count of 29", 6, 29},
             {"title past its room", 4 + 2 + 6 + 5 * 266, 21},
             {"cut short", 3000, -1}};
  for (const Case& c : bad) {
    // A new copy for each case, so that one change never adds to another.
    std::vector<uint8_t> bytes = ls.Bytes();
    if (c.value < 0)
      bytes.resize(c.offset);
    else
      bytes[c.offset] = static_cast<uint8_t>(c.value);
    tv::TMemoryStream in(bytes);
    std::unique_ptr<tv::TStreamable> obj(in.Get());
    // A refusal has to show twice: no object comes back, and the stream itself is marked as
    // failed.
    EXPECT_EQ(obj, nullptr) << c.what;
    EXPECT_FALSE(in.Ok()) << c.what;
  }

  // Lists nested in lists, deeper than any stack: refused at the first.
  std::vector<uint8_t> nested;
  // Each four bytes are a list's type, 61001, and a focus of 0, followed by another list where the
  // collection belongs. A reader that went down into each of the 200000 would exhaust the call
  // stack.
  for (int i = 0; i < 200000; ++i) nested.insert(nested.end(), {0x49, 0xee, 0x00, 0x00});
  tv::TMemoryStream deep(nested);
  std::unique_ptr<tv::TStreamable> obj(deep.Get());
  EXPECT_EQ(obj, nullptr);
  EXPECT_FALSE(deep.Ok());
}
