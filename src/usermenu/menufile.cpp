// A menu file holds exactly one object, the user menu window, and nothing
// else. All numbers are 16-bit little-endian; a string[n] is a length byte and
// n bytes of room (all n + 1 bytes written); a "text" is a length byte and
// exactly that many characters.
//
//  offset  size   meaning
//       0     2   object type 61000, UserMenuWindow
//                 -- the dialog window's data --
//       2     2   origin column (signed)
//       4     2   origin row (signed)
//       6     2   width, 27..73
//       8     2   height, 14
//      10     2   option bits of the window
//      12     2   help context
//      14   1+t   title, text of t <= 20 characters
//                 -- its stored subview, the list box --
//    15+t     2   object type 61001, MenuItemList
//    17+t     2   focused entry, 0..29
//    19+t     2   object type 61002, MenuItemCollection
//    21+t     2   Count, 30
//    23+t     2   Limit, 30
//    25+t     2   Delta, 0
//    27+t  7980   the 30 MenuItem records of 266 bytes (menuitem.cpp)
//                 -- the window's own fields --
//  8007+t     1   Modified, written as 0
//  8008+t     9   ParentName, string[8]
//  8017+t     9   MenuName, string[8]
//  8026+t     2   list reference: 1, the first stored subview
//  8028+t         end of file
#include "usermenu/menufile.h"

#include <cstring>

namespace {
constexpr std::size_t MenuWindowTitleRoom = 20;
constexpr uint16_t ListReference = 1;
constexpr std::size_t FixedSize = 8028;  // the file's size with an empty title
static_assert(FixedSize == 14 + 1 + 2 + 2 + 2 + 6 + MenuItemCount * MenuItemSize + 1 + 9 + 9 + 2);

void PutWord(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void PutText(std::string& out, const std::string& s, std::size_t room) {
  std::size_t n = s.size() < room ? s.size() : room;
  out.push_back(static_cast<char>(n));
  out.append(s, 0, n);
}

void PutRoom(std::string& out, const std::string& s, std::size_t room) {
  std::size_t n = s.size() < room ? s.size() : room;
  out.push_back(static_cast<char>(n));
  out.append(s, 0, n);
  out.append(room - n, '\0');
}

// Bounds-checked little-endian reader over the file's bytes.
class Reader {
 public:
  explicit Reader(std::string_view b) : bytes_(b) {}
  bool Word(uint16_t& v) {
    if (bytes_.size() - pos_ < 2) return false;
    v = static_cast<uint16_t>(static_cast<uint8_t>(bytes_[pos_]) |
                              static_cast<uint8_t>(bytes_[pos_ + 1]) << 8);
    pos_ += 2;
    return true;
  }
  bool Byte(uint8_t& v) {
    if (pos_ >= bytes_.size()) return false;
    v = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }
  // A text of at most room characters; false when the length is longer.
  bool Text(std::string& s, std::size_t room) {
    uint8_t n;
    if (!Byte(n) || n > room || bytes_.size() - pos_ < n) return false;
    s.assign(bytes_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool Room(std::string& s, std::size_t room) {
    if (bytes_.size() - pos_ < room + 1) return false;
    std::size_t start = pos_;
    if (!Text(s, room)) return false;
    pos_ = start + room + 1;
    return true;
  }
  const uint8_t* Take(std::size_t n) {
    if (bytes_.size() - pos_ < n) return nullptr;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes_.data() + pos_);
    pos_ += n;
    return p;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};
}  // namespace

std::string EncodeMenuFile(const MenuFileData& d) {
  std::string out;
  out.reserve(FixedSize + MenuWindowTitleRoom);
  PutWord(out, UserMenuWindowType);
  PutWord(out, static_cast<uint16_t>(d.X));
  PutWord(out, static_cast<uint16_t>(d.Y));
  PutWord(out, static_cast<uint16_t>(d.Width));
  PutWord(out, static_cast<uint16_t>(d.Height));
  PutWord(out, d.Options);
  PutWord(out, d.HelpCtx);
  PutText(out, d.Title, MenuWindowTitleRoom);
  PutWord(out, MenuItemListType);
  PutWord(out, d.Focused < MenuItemCount ? d.Focused : 0);
  PutWord(out, MenuItemCollectionType);
  PutWord(out, d.Items.Count());
  PutWord(out, MenuItemCollection::Limit);
  PutWord(out, MenuItemCollection::Delta);
  uint8_t rec[MenuItemSize];
  for (const MenuItem& item : d.Items.Items) {
    EncodeMenuItem(item, rec);
    out.append(reinterpret_cast<const char*>(rec), MenuItemSize);
  }
  out.push_back('\0');  // Modified
  PutRoom(out, d.ParentName, MenuNameRoom);
  PutRoom(out, d.MenuName, MenuNameRoom);
  PutWord(out, ListReference);
  return out;
}

bool DecodeMenuFile(std::string_view bytes, MenuFileData& data, std::string& why) {
  Reader r(bytes);
  MenuFileData d;
  uint16_t type, x, y, w, h, focused, count, limit, delta, ref;
  auto fail = [&why](const char* reason) {
    why = reason;
    return false;
  };
  if (!r.Word(type)) return fail("file too short");
  if (type != UserMenuWindowType) return fail("not a user menu");
  if (!r.Word(x) || !r.Word(y) || !r.Word(w) || !r.Word(h) || !r.Word(d.Options) ||
      !r.Word(d.HelpCtx))
    return fail("file too short");
  d.X = static_cast<int16_t>(x);
  d.Y = static_cast<int16_t>(y);
  d.Width = static_cast<int16_t>(w);
  d.Height = static_cast<int16_t>(h);
  if (d.Width < MenuMinWidth || d.Width > MenuMaxWidth || d.Height != MenuHeight)
    return fail("bad window size");
  if (!r.Text(d.Title, MenuWindowTitleRoom)) return fail("bad title length");
  if (!r.Word(type) || type != MenuItemListType) return fail("bad item list");
  if (!r.Word(focused)) return fail("file too short");
  if (focused >= MenuItemCount) return fail("focused entry out of range");
  d.Focused = focused;
  if (!r.Word(type) || type != MenuItemCollectionType) return fail("bad item collection");
  if (!r.Word(count) || !r.Word(limit) || !r.Word(delta)) return fail("file too short");
  if (count != MenuItemCount || limit != MenuItemCollection::Limit)
    return fail("item count is not 30");
  for (MenuItem& item : d.Items.Items) {
    const uint8_t* rec = r.Take(MenuItemSize);
    if (!rec) return fail("file too short");
    if (!DecodeMenuItem(rec, item)) return fail("bad item length");
  }
  uint8_t modified;
  if (!r.Byte(modified)) return fail("file too short");
  d.Modified = modified != 0;
  if (!r.Room(d.ParentName, MenuNameRoom) || !r.Room(d.MenuName, MenuNameRoom))
    return fail("bad menu name");
  if (!r.Word(ref)) return fail("file too short");
  if (ref != ListReference) return fail("bad list reference");
  if (!r.AtEnd()) return fail("data after the menu");
  data = std::move(d);
  return true;
}

std::string MenuFilePath(const std::string& startDir, const std::string& menuName) {
  std::string p = startDir;
  if (p.empty() || p.back() != '\\') p += '\\';
  return p + menuName + ".MNU";
}

std::string MenuNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of("\\:/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > MenuNameRoom) name.resize(MenuNameRoom);
  return name;
}
