// TAV.TRE is one object of the object stream: the File Manager window.
// Every object is its 16-bit type number and its fields, little-endian; an
// object's own fields follow those of the platform type it extends.
//
// 59000 TFileManager (a window)
//   platform part   int16 x, y, width (78), height (13..21); word selected
//                   pane (0 tree, 1 origin list, 2 target list); word
//                   subview count (3); the tree (59001 or 59005), the origin
//                   list and the target list (59003)
//   own part        int32 free bytes on the target drive (clamped to
//                   0..7FFFFFFFh); five sibling references as words: tree 1,
//                   origin list 2, target list 3, status view 4, separator 5
//                   (the window's frame, scroll bars, status view and
//                   separator are rebuilt from its bounds; their references
//                   are these fixed positions)
//
// list box part (the platform part of 59001, 59003 and 59005)
//   int16 x, y, width, height in the window (as it was; the window lays
//   its views out from its height anew); word visible (0/1); word columns
//   (1..2); int32 top item; int32 focused item; then the collection as a
//   nested object
//
// 59001 TDirTree     list box part with a 59002 collection; word flags;
//                    3 x 32 bits home, origin, target references (written 0,
//                    ignored); 3 x word home, origin, target numbers
//                    (collection indices)
// 59002 TDirCollection  word count, limit, delta; count x 23-byte TDirNode;
//                    byte duplicates flag (0)
// 59005 / 59006      the same for a tree of more than 65535 nodes: 32-bit
//                    numbers, counts and parent numbers (25-byte nodes)
// 59003 TFileList    list box part with a 59004 collection; word flags;
//                    word sort mode (0..5); filter string[12]
// 59004 TFileCollection  word count, limit, delta; count x 27-byte
//                    TFileEntry; byte duplicates flag (0); word sort mode
//
// TDirNode, 23 bytes (25 in the wide form):
//  offset size  field
//       0    1  reserved (kept)
//       1    1  level, 0 for a root line
//       2    1  last-child flag (recomputed on reading)
//       3    1  flags: 02h hidden
//       4   13  name, string[12]: "C:" for a root line, else an 8.3 name
//      17    4  parent reference (memory only: written 0, ignored)
//      21    2  parent number: 0 for a root line, else the parent's index + 1
//                (4 bytes in the wide form)
//
// TFileEntry, 27 bytes:
//  offset size  field
//       0    1  tag state 0..2
//       1    4  directory reference (0: the list's own)
//       5    1  DOS attributes
//       6    4  DOS packed date and time
//      10    4  size, signed (clamped to 7FFFFFFFh)
//      14   13  name, string[12]
#include "filemgr/treefile.h"

#include <algorithm>
#include <memory>

#include "platform/base/littleendian.h"
#include "platform/dos/files.h"
#include "platform/stream/stream.h"
#include "services/filesave.h"
#include "services/streamtypes.h"

namespace {

constexpr std::size_t NodeSize = 23, WideNodeSize = 25, EntrySize = 27;
constexpr std::size_t ofsReserved = 0, ofsLevel = 1, ofsLastChild = 2, ofsFlags = 3, ofsName = 4,
                      ofsParentRef = 17, ofsParentNumber = 21;
constexpr std::size_t ofsTag = 0, ofsDirRef = 1, ofsAttr = 5, ofsTime = 6, ofsSize = 10,
                      ofsEntryName = 14;
constexpr std::size_t NameRoom = 12;
static_assert(ofsParentRef == ofsName + 1 + NameRoom);
static_assert(ofsParentNumber == ofsParentRef + 4 && NodeSize == ofsParentNumber + 2);
static_assert(WideNodeSize == ofsParentNumber + 4);
static_assert(ofsAttr == ofsDirRef + 4 && ofsTime == ofsAttr + 1 && ofsSize == ofsTime + 4);
static_assert(ofsEntryName == ofsSize + 4 && EntrySize == ofsEntryName + 1 + NameRoom);

constexpr uint16_t Delta = 20;
constexpr std::size_t MaxWideNodes = 1u << 24;  // more than any tree the level byte can draw

// ---------------------------------------------------------------- records

void PutName(uint8_t* at, const DosName& name) {
  at[0] = name.Length;
  std::copy(name.Chars.begin(), name.Chars.end(), at + 1);
}

bool NameSound(const uint8_t* at, bool root, DosName& name) {
  if (at[0] == 0 || at[0] > NameRoom) return false;
  std::string_view v(reinterpret_cast<const char*>(at + 1), at[0]);
  if (root) {
    if (v.size() != 2 || v[0] < 'A' || v[0] > 'Z' || v[1] != ':') return false;
  } else {
    if (v == "." || v == "..") return false;
    for (char c : v) {
      auto u = static_cast<unsigned char>(c);
      if (u <= 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
        return false;
    }
  }
  name.Set(v);
  return true;
}

void EncodeNode(const TDirNode& d, bool wide, uint8_t* out) {
  std::fill(out, out + (wide ? WideNodeSize : NodeSize), 0);
  out[ofsReserved] = d.Reserved;
  out[ofsLevel] = d.Level;
  out[ofsLastChild] = d.LastChild;
  out[ofsFlags] = d.Flags;
  PutName(out + ofsName, d.Name);
  uint32_t number = static_cast<uint32_t>(d.Parent + 1);
  if (wide)
    base::PutLong(out + ofsParentNumber, number);
  else
    base::PutWord(out + ofsParentNumber, static_cast<uint16_t>(number));
}

void EncodeEntry(const TFileEntry& e, uint8_t* out) {
  std::fill(out, out + EntrySize, 0);
  out[ofsTag] = e.Tag;
  base::PutLong(out + ofsDirRef, e.Dir);
  out[ofsAttr] = e.Attr;
  base::PutLong(out + ofsTime, e.Time);
  base::PutLong(out + ofsSize, static_cast<uint32_t>(std::clamp<int64_t>(e.Size, 0, INT32_MAX)));
  PutName(out + ofsEntryName, e.Name);
}

// ---------------------------------------------------------------- objects

void Refuse(tv::TStream& s) { s.Error(tv::stReadError, 0); }

// The one object of the allowed types that may come here, read by its
// registered loader: no other type, so nesting cannot run away.
template <typename T>
std::unique_ptr<T> GetTyped(tv::TStream& s, std::initializer_list<uint16_t> types) {
  uint16_t type = s.ReadWord();
  if (!s.Ok()) return nullptr;
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    s.Error(tv::stGetError, type);
    return nullptr;
  }
  const tv::TStreamRec* rec = tv::FindType(type);
  if (!rec) {
    s.Error(tv::stGetError, type);
    return nullptr;
  }
  std::unique_ptr<tv::TStreamable> obj(rec->Load(s));
  if (!s.Ok()) return nullptr;
  auto* typed = dynamic_cast<T*>(obj.get());
  if (!typed) {
    Refuse(s);
    return nullptr;
  }
  obj.release();
  return std::unique_ptr<T>(typed);
}

void StoreView(tv::TStream& s, const ListViewImage& v) {
  s.WriteInt(v.X);
  s.WriteInt(v.Y);
  s.WriteInt(v.Width);
  s.WriteInt(v.Height);
  s.WriteWord(v.Visible ? 1 : 0);
  s.WriteWord(v.Columns);
  s.WriteLong(static_cast<uint32_t>(v.TopItem));
  s.WriteLong(static_cast<uint32_t>(v.Focused));
}

void LoadView(tv::TStream& s, ListViewImage& v) {
  v.X = s.ReadInt();
  v.Y = s.ReadInt();
  v.Width = s.ReadInt();
  v.Height = s.ReadInt();
  uint16_t visible = s.ReadWord();
  v.Columns = s.ReadWord();
  v.TopItem = static_cast<int32_t>(s.ReadLong());
  v.Focused = static_cast<int32_t>(s.ReadLong());
  v.Visible = visible == 1;
  // The bounds are the window's to rebuild from its height and layout: only
  // what the window takes from here is checked.
  if (s.Ok() && (visible > 1 || v.Columns < 1 || v.Columns > 2 || v.TopItem < 0 || v.Focused < 0))
    Refuse(s);
}

// Written from Source, read into the object's own data.
struct StoredDirCollection : tv::TStreamable {
  bool Wide = false;
  const TDirCollection* Source = nullptr;
  TDirCollection Dirs;
  uint16_t StreamType() const override { return Wide ? DirCollectionWideType : DirCollectionType; }
  void Store(tv::TStream& s) const override {
    const TDirCollection& dirs = Source ? *Source : Dirs;
    std::size_t count = dirs.Nodes.size();
    std::size_t limit = (count + Delta - 1) / Delta * Delta;
    if (Wide) {
      s.WriteLong(static_cast<uint32_t>(count));
      s.WriteLong(static_cast<uint32_t>(limit));
      s.WriteLong(Delta);
    } else {
      s.WriteWord(static_cast<uint16_t>(count));
      s.WriteWord(static_cast<uint16_t>(std::min<std::size_t>(limit, 0xFFFF)));
      s.WriteWord(Delta);
    }
    std::vector<uint8_t> block(count * (Wide ? WideNodeSize : NodeSize));
    for (std::size_t i = 0; i < count; ++i)
      EncodeNode(dirs.Nodes[i], Wide, block.data() + i * (Wide ? WideNodeSize : NodeSize));
    s.Write(block.data(), block.size());
    s.WriteByte(0);
  }
  static tv::TStreamable* Load(tv::TStream& s, bool wide) {
    auto obj = std::make_unique<StoredDirCollection>();
    obj->Wide = wide;
    uint32_t count = wide ? s.ReadLong() : s.ReadWord();
    uint32_t limit = wide ? s.ReadLong() : s.ReadWord();
    if (wide)
      s.ReadLong();
    else
      s.ReadWord();  // delta: growth in memory, no meaning here
    if (!s.Ok()) return nullptr;
    if (count == 0 || limit < count || count > MaxWideNodes ||
        static_cast<int64_t>(count * (wide ? WideNodeSize : NodeSize)) > s.GetSize() - s.GetPos()) {
      Refuse(s);
      return nullptr;
    }
    const std::size_t size = wide ? WideNodeSize : NodeSize;
    std::vector<uint8_t> block(count * size);
    s.Read(block.data(), block.size());
    if (!s.Ok()) return nullptr;
    TDirCollection& c = obj->Dirs;
    c.Nodes.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* r = block.data() + i * size;
      TDirNode& d = c.Nodes[i];
      d.Reserved = r[ofsReserved];
      d.Level = r[ofsLevel];
      d.Flags = r[ofsFlags];
      uint32_t parent =
          wide ? base::GetLong(r + ofsParentNumber) : base::GetWord(r + ofsParentNumber);
      if (!NameSound(r + ofsName, d.Level == 0, d.Name) || r[ofsLastChild] > 1 ||
          (d.Level == 0) != (parent == 0) || parent > i) {
        Refuse(s);
        return nullptr;
      }
      d.Parent = static_cast<int32_t>(parent) - 1;
    }
    if (s.ReadByte() != 0 && s.Ok()) Refuse(s);
    if (!s.Ok()) return nullptr;
    c.Home = c.Origin = c.Target = 0;  // set by the tree; Sound() needs them in range
    if (!c.Sound()) {
      Refuse(s);
      return nullptr;
    }
    c.FixLastChild();
    return obj.release();
  }
};

struct StoredDirTree : tv::TStreamable {
  const TreeImage* Source = nullptr;
  TreeImage Tree;
  bool Wide() const { return Source->Dirs.Count() > 0xFFFF; }
  uint16_t StreamType() const override { return Wide() ? DirTreeWideType : DirTreeType; }
  void Store(tv::TStream& s) const override {
    const TreeImage& t = *Source;
    StoreView(s, t.View);
    StoredDirCollection c;
    c.Wide = Wide();
    c.Source = &t.Dirs;
    s.Put(&c);
    s.WriteWord(t.Flags);
    for (int k = 0; k < 3; ++k) s.WriteLong(0);
    for (int m : {t.Dirs.Home, t.Dirs.Origin, t.Dirs.Target}) {
      uint32_t n = static_cast<uint32_t>(std::max(m, 0));
      if (c.Wide)
        s.WriteLong(n);
      else
        s.WriteWord(static_cast<uint16_t>(n));
    }
  }
  static tv::TStreamable* Load(tv::TStream& s, bool wide) {
    auto obj = std::make_unique<StoredDirTree>();
    LoadView(s, obj->Tree.View);
    if (!s.Ok()) return nullptr;
    auto c = GetTyped<StoredDirCollection>(s, {wide ? DirCollectionWideType : DirCollectionType});
    if (!c) return nullptr;
    TDirCollection& dirs = obj->Tree.Dirs;
    dirs = std::move(c->Dirs);
    obj->Tree.Flags = s.ReadWord();
    for (int k = 0; k < 3; ++k) s.ReadLong();
    int* marks[3] = {&dirs.Home, &dirs.Origin, &dirs.Target};
    for (int* m : marks) {
      uint32_t n = wide ? s.ReadLong() : s.ReadWord();
      if (s.Ok() && n >= static_cast<uint32_t>(dirs.Count())) Refuse(s);
      *m = static_cast<int>(n);
    }
    return s.Ok() ? obj.release() : nullptr;
  }
};

struct StoredFileCollection : tv::TStreamable {
  const TFileCollection* Source = nullptr;
  TFileCollection Files;
  uint16_t StreamType() const override { return FileCollectionType; }
  void Store(tv::TStream& s) const override {
    const TFileCollection& files = *Source;
    // A list longer than the 16-bit count goes without its entries: they
    // are read from the disk again whenever the window is restored.
    std::size_t count = files.Items.size() > 0xFFFF ? 0 : files.Items.size();
    s.WriteWord(static_cast<uint16_t>(count));
    s.WriteWord(
        static_cast<uint16_t>(std::min<std::size_t>((count + Delta - 1) / Delta * Delta, 0xFFFF)));
    s.WriteWord(Delta);
    std::vector<uint8_t> block(count * EntrySize);
    for (std::size_t i = 0; i < count; ++i)
      EncodeEntry(files.Items[i], block.data() + i * EntrySize);
    s.Write(block.data(), block.size());
    s.WriteByte(0);
    s.WriteWord(files.SortMode);
  }
  static tv::TStreamable* Load(tv::TStream& s) {
    auto obj = std::make_unique<StoredFileCollection>();
    uint16_t count = s.ReadWord(), limit = s.ReadWord();
    s.ReadWord();
    if (!s.Ok()) return nullptr;
    if (limit < count || static_cast<int64_t>(count * EntrySize) > s.GetSize() - s.GetPos()) {
      Refuse(s);
      return nullptr;
    }
    std::vector<uint8_t> block(count * EntrySize);
    s.Read(block.data(), block.size());
    if (!s.Ok()) return nullptr;
    for (uint16_t i = 0; i < count; ++i) {
      const uint8_t* r = block.data() + i * EntrySize;
      TFileEntry e;
      e.Tag = r[ofsTag];
      e.Dir = base::GetLong(r + ofsDirRef);
      e.Attr = r[ofsAttr];
      e.Time = base::GetLong(r + ofsTime);
      e.Size = base::GetLongInt(r + ofsSize);
      if (e.Tag > tsPrior || e.Size < 0 || r[ofsEntryName] == 0 || r[ofsEntryName] > NameRoom) {
        Refuse(s);
        return nullptr;
      }
      e.Name.Set(
          std::string_view(reinterpret_cast<const char*>(r + ofsEntryName + 1), r[ofsEntryName]));
      obj->Files.Items.push_back(e);
    }
    uint8_t duplicates = s.ReadByte();
    obj->Files.SortMode = s.ReadWord();
    if (s.Ok() && (duplicates != 0 || obj->Files.SortMode >= SortModeCount)) Refuse(s);
    return s.Ok() ? obj.release() : nullptr;
  }
};

struct StoredFileList : tv::TStreamable {
  const FileListImage* Source = nullptr;
  FileListImage List;
  uint16_t StreamType() const override { return FileListType; }
  void Store(tv::TStream& s) const override {
    const FileListImage& list = *Source;
    StoreView(s, list.View);
    StoredFileCollection c;
    c.Source = &list.Entries;
    s.Put(&c);
    s.WriteWord(list.Flags);
    s.WriteWord(list.SortMode);
    s.WriteStrField(list.Filter.substr(0, NameRoom), NameRoom);
  }
  static tv::TStreamable* Load(tv::TStream& s) {
    auto obj = std::make_unique<StoredFileList>();
    LoadView(s, obj->List.View);
    if (!s.Ok()) return nullptr;
    auto c = GetTyped<StoredFileCollection>(s, {FileCollectionType});
    if (!c) return nullptr;
    obj->List.Entries = std::move(c->Files);
    obj->List.Flags = s.ReadWord();
    obj->List.SortMode = s.ReadWord();
    uint8_t length = s.ReadByte();
    std::string room(NameRoom, '\0');
    s.Read(room.data(), room.size());
    if (!s.Ok()) return nullptr;
    obj->List.Filter = room.substr(0, std::min<std::size_t>(length, NameRoom));
    if (length > NameRoom || obj->List.SortMode >= SortModeCount ||
        !FilterValid(obj->List.Filter)) {
      Refuse(s);
      return nullptr;
    }
    return obj.release();
  }
};

struct StoredFileManager : tv::TStreamable {
  const FileManagerImage* Source = nullptr;
  FileManagerImage Window;
  uint16_t StreamType() const override { return FileManagerType; }
  void Store(tv::TStream& s) const override {
    const FileManagerImage& w = *Source;
    s.WriteInt(w.X);
    s.WriteInt(w.Y);
    s.WriteInt(w.Width);
    s.WriteInt(w.Height);
    s.WriteWord(w.Selected);
    s.WriteWord(3);
    StoredDirTree tree;
    tree.Source = &w.Tree;
    s.Put(&tree);
    for (const FileListImage* l : {&w.Origin, &w.Target}) {
      StoredFileList list;
      list.Source = l;
      s.Put(&list);
    }
    s.WriteLong(static_cast<uint32_t>(
        static_cast<int32_t>(std::clamp<int64_t>(w.FreeOnTarget, 0, INT32_MAX))));
    for (uint16_t ref = 1; ref <= 5; ++ref) s.WriteWord(ref);
  }
  static tv::TStreamable* Load(tv::TStream& s) {
    auto obj = std::make_unique<StoredFileManager>();
    FileManagerImage& w = obj->Window;
    w.X = s.ReadInt();
    w.Y = s.ReadInt();
    w.Width = s.ReadInt();
    w.Height = s.ReadInt();
    w.Selected = s.ReadWord();
    uint16_t subviews = s.ReadWord();
    if (!s.Ok()) return nullptr;
    if (w.X < 0 || w.Y < 0 || w.X > 255 || w.Y > 255 || w.Width != 78 || w.Height < 13 ||
        w.Height > 21 || w.Selected > 2 || subviews != 3) {
      Refuse(s);
      return nullptr;
    }
    auto tree = GetTyped<StoredDirTree>(s, {DirTreeType, DirTreeWideType});
    if (!tree) return nullptr;
    w.Tree = std::move(tree->Tree);
    for (FileListImage* l : {&w.Origin, &w.Target}) {
      auto list = GetTyped<StoredFileList>(s, {FileListType});
      if (!list) return nullptr;
      *l = std::move(list->List);
    }
    w.FreeOnTarget = static_cast<int32_t>(s.ReadLong());
    for (uint16_t ref = 1; ref <= 5; ++ref)
      if (s.ReadWord() != ref && s.Ok()) Refuse(s);
    return s.Ok() ? obj.release() : nullptr;
  }
};

}  // namespace

void RegisterFileManagerTypes() {
  tv::RegisterType({FileManagerType, StoredFileManager::Load});
  tv::RegisterType({DirTreeType, [](tv::TStream& s) { return StoredDirTree::Load(s, false); }});
  tv::RegisterType({DirTreeWideType, [](tv::TStream& s) { return StoredDirTree::Load(s, true); }});
  tv::RegisterType(
      {DirCollectionType, [](tv::TStream& s) { return StoredDirCollection::Load(s, false); }});
  tv::RegisterType(
      {DirCollectionWideType, [](tv::TStream& s) { return StoredDirCollection::Load(s, true); }});
  tv::RegisterType({FileListType, StoredFileList::Load});
  tv::RegisterType({FileCollectionType, StoredFileCollection::Load});
}

std::string EncodeTreeFile(const FileManagerImage& image) {
  RegisterFileManagerTypes();
  StoredFileManager w;
  w.Source = &image;
  tv::TMemoryStream s;
  s.Put(&w);
  const std::vector<uint8_t>& bytes = s.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

bool DecodeTreeFile(const std::string& bytes, FileManagerImage& image, std::string& why) {
  RegisterFileManagerTypes();
  tv::TMemoryStream s(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  auto w = GetTyped<StoredFileManager>(s, {FileManagerType});
  if (!w) {
    why = s.Status == tv::stGetError ? "unknown object type" : "damaged or short";
    return false;
  }
  if (s.GetPos() != s.GetSize()) {
    why = "bytes after the window";
    return false;
  }
  image = std::move(w->Window);
  return true;
}

int SaveTreeFile(const std::string& dosPath, const FileManagerImage& image) {
  std::string bytes = EncodeTreeFile(image);
  return SaveWholeFile(dosPath, bytes.data(), bytes.size());
}

bool LoadTreeFile(const std::string& dosPath, FileManagerImage& image, std::string& why) {
  int handle = -1;
  if (int e = dos::FileOpen(dosPath, dos::OpenMode::Read, handle)) {
    why = e == 2 ? "missing" : "unreadable";
    return false;
  }
  int64_t size = 0;
  std::string bytes;
  int err = dos::FileSize(handle, size);
  if (!err && size > (int64_t{64} << 20)) err = 8;  // far beyond any tree the levels can draw
  if (!err) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t at = 0, done = 1;
    while (!err && at < bytes.size() && done > 0) {
      err = dos::FileRead(handle, bytes.data() + at, bytes.size() - at, done);
      at += done;
    }
    if (!err && at != bytes.size()) err = 30;
  }
  dos::FileClose(handle);
  if (err) {
    why = "unreadable";
    return false;
  }
  return DecodeTreeFile(bytes, image, why);
}
