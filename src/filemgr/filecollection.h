// The file lists' entries: TFileEntry, one file, and TFileCollection, the
// entries of one list in one of the six sort orders, with their tag states,
// loading from a directory, the filter and the line formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/dosname.h"
#include "platform/dos/arena.h"
#include "platform/dos/files.h"

// Tag states.
constexpr uint8_t tsUntagged = 0, tsTagged = 1, tsPrior = 2;

// Sort modes.
enum : uint16_t {
  smName = 0,
  smExtension = 1,
  smDateTime = 2,
  smInvDate = 3,
  smSize = 4,
  smRevSize = 5,
  SortModeCount = 6
};
// "Name", "Extension", "Date/Time", "Inv Date", "Size", "Rev Size".
const char* SortModeName(uint16_t mode);

struct TFileEntry {
  uint8_t Tag = tsUntagged;
  uint8_t Attr = 0;  // DOS attribute byte
  // The entry's directory: 0 for the list's own, k for its collection's
  // Dirs[k - 1] (a gathered list). Compared, and ordered, as a number.
  uint32_t Dir = 0;
  uint32_t Time = 0;  // DOS packed date (high word) and time
  int64_t Size = 0;   // bytes (64 bits: files of 2 GiB and more stay positive)
  DosName Name;       // NAME.EXT as DOS reports it
  bool operator==(const TFileEntry&) const = default;
};

// Negative, 0 or positive as a sorts before, with or after b in the mode.
// Names and extensions compare byte by byte, a prefix first; ties go to the
// directory; Inv Date is the exact negation of Date/Time; dates compare to
// the minute.
int CompareEntries(const TFileEntry& a, const TFileEntry& b, uint16_t mode);

// The next tag state of an entry for the tagging commands.
uint8_t AfterSingleTag(uint8_t state);  // 1 becomes 0, anything else 1
uint8_t AfterUntag(uint8_t state);      // 1 becomes 2, anything else 0

// How a list shows its lines: the configuration's date order and clock.
struct ListLook {
  bool DayFirst = false;
  bool Clock24 = false;
};
// The text of an entry in the full or the compact format (code page 437:
// a check mark for a tagged entry, a sun for read-only, hidden or system).
// A size too wide for its field is shown in K, M, G or T.
std::string EntryLine(const TFileEntry& e, bool compact, const ListLook& look);
// A number right-justified in width columns; too wide, it is scaled by
// 1024 steps with the unit's letter behind it (negative numbers as 0).
std::string SizeText(int64_t value, int width);

// True for a file pattern a list can take as its filter: 1 to 12
// characters, a name of at most 8 and an extension of at most 3 of DOS's
// name characters, '*' and '?'. Refused: '\', '/', ':' and "..", which
// would make the pattern a path.
bool FilterValid(std::string_view filter);

class TFileCollection {
 public:
  // Entries come from the arena's reserve-protected allocator: a growth
  // that would eat into the reserve throws std::bad_alloc.
  using Entries = std::vector<TFileEntry, dos::ReserveArenaAllocator<TFileEntry>>;
  Entries Items;
  uint16_t SortMode = smName;
  std::vector<std::string> Dirs;  // the directories entries of a gathered list name

  int Count() const { return static_cast<int>(Items.size()); }
  TFileEntry& At(int i) { return Items[static_cast<std::size_t>(i)]; }
  const TFileEntry& At(int i) const { return Items[static_cast<std::size_t>(i)]; }

  // Inserts at the entry's place in the order; -1 when an equal entry is
  // there already (nothing inserted). May throw std::bad_alloc.
  int Insert(const TFileEntry& e);
  // Sorts in the sort mode and drops entries equal to another.
  void Sort();
  // The first entry in list order with that name and directory, or -1.
  int Find(std::string_view name, uint32_t dir) const;
  int FirstTagged() const;

  int64_t TotalSize() const;
  int TaggedCount() const;
  int64_t TaggedSize() const;
  void TagAll();
  void UntagAll();
  void PriorTags();

  // The directory of an entry: listDir for the list's own entries.
  std::string DirOf(const TFileEntry& e, const std::string& listDir) const;
  // Its full path: that directory, a backslash and the name.
  std::string PathOf(const TFileEntry& e, const std::string& listDir) const;
  // The reference for a directory of a gathered list (added when new).
  uint32_t DirRef(const std::string& dir);
};

// Loads the files of a directory (a root as "C:", others without trailing
// backslash) that match the filter: hidden files always, system files when
// systemFiles is set, directories never. An invalid or unreadable drive
// gives an empty list. False when the memory reserve stopped the loading
// (the entries read so far stay): "Too many files, only a partial list will
// be shown".
bool LoadFileCollection(TFileCollection& c, const std::string& dir, const std::string& filter,
                        bool systemFiles);

// The entry a directory search found, untagged, of the list's own directory.
TFileEntry MakeEntry(const dos::SearchRec& rec);
