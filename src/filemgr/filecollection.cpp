/*
 * Loads, orders, tags and prints the entries of a file list. LoadFileCollection fills a collection
 * through the drive's DirWalk, turns search records into entries with MakeEntry and sorts once at
 * the end. CompareEntries is the single definition of order: Insert, Sort and the dropping of
 * duplicates use it with the collection's SortMode. After a change of SortMode, Sort must run
 * before the next Insert, whose binary search relies on that order.
 */
#include "filemgr/filecollection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "filemgr/dirwalk.h"
#include "platform/dos/disk.h"
#include "platform/dos/paths.h"

namespace {

// Taken from the last dot, the dot included, so "README" gives an empty extension and sorts before
// "A.BAT". The view points into name and must not outlive it.
std::string_view Extension(const DosName& name) {
  std::string_view v = name.View();
  std::size_t dot = v.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : v.substr(dot);
}

int Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int ByName(const TFileEntry& a, const TFileEntry& b) {
  if (int c = a.Name.Compare(b.Name)) return c;
  return a.Dir < b.Dir ? -1 : a.Dir > b.Dir ? 1 : 0;
}

// Year, month, day, hour and minute: the packed stamp without its seconds.
uint32_t ToTheMinute(uint32_t stamp) { return stamp >> 5; }

}  // namespace

const char* SortModeName(uint16_t mode) {
  static const char* const names[SortModeCount] = {"Name",     "Extension", "Date/Time",
                                                   "Inv Date", "Size",      "Rev Size"};
  return mode < SortModeCount ? names[mode] : names[0];
}

int CompareEntries(const TFileEntry& a, const TFileEntry& b, uint16_t mode) {
  switch (mode) {
    case smExtension:
      if (int c = Extension(a.Name).compare(Extension(b.Name))) return c;
      return ByName(a, b);
    case smDateTime:
      // Seconds are dropped, so 10:15:02 and 10:15:58 tie and the name decides.
      if (ToTheMinute(a.Time) != ToTheMinute(b.Time))
        return ToTheMinute(a.Time) < ToTheMinute(b.Time) ? -1 : 1;
      return ByName(a, b);
    // Negating the whole result turns the ties round as well: within one minute the names run
    // backwards, while smRevSize keeps them ascending.
    case smInvDate: return -CompareEntries(a, b, smDateTime);
    case smSize:
      // The 64-bit difference goes through Sign because cutting it to int could lose it:
      // 4294967296 would become 0.
      if (int c = Sign(a.Size - b.Size)) return c;
      return ByName(a, b);
    case smRevSize:
      if (int c = Sign(b.Size - a.Size)) return c;
      return ByName(a, b);
    default: return ByName(a, b);
  }
}

uint8_t AfterSingleTag(uint8_t state) { return state == tsTagged ? tsUntagged : tsTagged; }
uint8_t AfterUntag(uint8_t state) { return state == tsTagged ? tsPrior : tsUntagged; }

std::string SizeText(int64_t value, int width) {
  if (value < 0) value = 0;
  std::string text = std::to_string(value);
  static const char units[] = "KMGTPE";
  // Each step rounds up. With width 8, 123456789 has nine digits and becomes 120564K, which the
  // padding below brings to eight columns.
  for (int u = 0; static_cast<int>(text.size()) > width && units[u]; ++u) {
    value = (value + 1023) / 1024;
    text = std::to_string(value) + units[u];
  }
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string EntryLine(const TFileEntry& e, bool compact, const ListLook& look) {
  char tag = e.Tag == tsTagged ? '\xFB' : ' ';
  bool dir = (e.Attr & dos::faDirectory) != 0;
  std::string name = e.Name.Str();
  char line[96];
  if (compact) {
    if (dir) {
      std::snprintf(line, sizeof line, "%c %-13s", tag, (name + "\\").c_str());
    } else {
      char attr = (e.Attr & (dos::faReadOnly | dos::faHidden | dos::faSysFile)) ? '\x0F' : ' ';
      std::snprintf(line, sizeof line, "%c %-12s %c", tag, name.c_str(), attr);
    }
    return line;
  }
  // The date word holds the year from 1980 in its top 7 bits, then 4 bits of month and 5 of day:
  // 0x5921 is 1 September 2024. The time word has 5 bits of hour, then 6 of minutes.
  unsigned date = e.Time >> 16, time = e.Time & 0xFFFF;
  unsigned year = (date >> 9) + 1980, month = (date >> 5) & 15, day = date & 31;
  unsigned hour = time >> 11, minute = (time >> 5) & 63;
  unsigned first = look.DayFirst ? day : month, second = look.DayFirst ? month : day;
  char ampm = ' ';
  if (!look.Clock24) {
    // Hour 0 shows as 12 with 'a', hour 12 as 12 with 'p', hour 13 as 1 with 'p'.
    ampm = hour < 12 ? 'a' : 'p';
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::string size = dir ? std::string(" SUBDIR") : SizeText(e.Size, 8);
  std::snprintf(line, sizeof line, "%c %-12s%8s %2u/%02u/%04u %2u:%02u%c", tag, name.c_str(),
                size.c_str(), first, second, year, hour, minute, ampm);
  std::string out = line;
  if (!dir) out += (e.Attr & (dos::faReadOnly | dos::faHidden | dos::faSysFile)) ? '\x0F' : ' ';
  return out;
}

bool FilterValid(std::string_view filter) {
  if (filter.empty() || filter.size() > 12) return false;
  if (filter.find("..") != std::string_view::npos) return false;
  std::size_t dot = filter.find('.');
  std::string_view base = filter.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : filter.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (ext.find('.') != std::string_view::npos) return false;
  auto good = [](char c) {
    auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass whatever the code page. The test against 0x20 also keeps a zero byte
    // from strchr, which would find the string's own terminator.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '?' || u >= 0x80 || (u > 0x20 && std::strchr("!#$%&'()-@^_`{}~", c));
  };
  return std::all_of(base.begin(), base.end(), good) && std::all_of(ext.begin(), ext.end(), good);
}

int TFileCollection::Insert(const TFileEntry& e) {
  auto at = std::lower_bound(Items.begin(), Items.end(), e,
                             [this](const TFileEntry& a, const TFileEntry& b) {
                               return CompareEntries(a, b, SortMode) < 0;
                             });
  // lower_bound stops at the first entry not before e, so an equal entry can only be here.
  if (at != Items.end() && CompareEntries(*at, e, SortMode) == 0) return -1;
  // The insertion may move the entries: take the start after it.
  auto inserted = Items.insert(at, e);
  return static_cast<int>(inserted - Items.begin());
}

void TFileCollection::Sort() {
  std::sort(Items.begin(), Items.end(), [this](const TFileEntry& a, const TFileEntry& b) {
    return CompareEntries(a, b, SortMode) < 0;
  });
  // unique compares neighbours only, which suffices after the sort. Equality includes the mode's
  // key: in smSize two entries of one name and directory but different sizes both stay.
  Items.erase(std::unique(Items.begin(), Items.end(),
                          [this](const TFileEntry& a, const TFileEntry& b) {
                            return CompareEntries(a, b, SortMode) == 0;
                          }),
              Items.end());
}

int TFileCollection::Find(std::string_view name, uint32_t dir) const {
  // Searched from the front, since the order may be by date or size; the name must match byte for
  // byte.
  for (int i = 0; i < Count(); ++i)
    if (At(i).Dir == dir && At(i).Name.View() == name) return i;
  return -1;
}

int TFileCollection::FirstTagged() const {
  for (int i = 0; i < Count(); ++i)
    if (At(i).Tag == tsTagged) return i;
  return -1;
}

int64_t TFileCollection::TotalSize() const {
  int64_t sum = 0;
  for (const TFileEntry& e : Items) sum += e.Size;
  return sum;
}

int TFileCollection::TaggedCount() const {
  return static_cast<int>(std::count_if(Items.begin(), Items.end(),
                                        [](const TFileEntry& e) { return e.Tag == tsTagged; }));
}

int64_t TFileCollection::TaggedSize() const {
  int64_t sum = 0;
  for (const TFileEntry& e : Items)
    if (e.Tag == tsTagged) sum += e.Size;
  return sum;
}

void TFileCollection::TagAll() {
  for (TFileEntry& e : Items) e.Tag = tsTagged;
}

void TFileCollection::UntagAll() {
  // A first pass keeps a tag as tsPrior for PriorTags to bring back; a second pass drops it.
  for (TFileEntry& e : Items) e.Tag = e.Tag == tsTagged ? tsPrior : tsUntagged;
}

void TFileCollection::PriorTags() {
  for (TFileEntry& e : Items)
    if (e.Tag == tsPrior) e.Tag = tsTagged;
}

std::string TFileCollection::DirOf(const TFileEntry& e, const std::string& listDir) const {
  if (e.Dir == 0 || e.Dir > Dirs.size()) return listDir;
  return Dirs[e.Dir - 1];
}

std::string TFileCollection::PathOf(const TFileEntry& e, const std::string& listDir) const {
  return dos::JoinPath(DirOf(e, listDir), e.Name.View());
}

uint32_t TFileCollection::DirRef(const std::string& dir) {
  // References start at 1 because 0 means the list's own directory. They are positions, so Dirs
  // must keep its order while entries refer to it.
  for (std::size_t i = 0; i < Dirs.size(); ++i)
    if (Dirs[i] == dir) return static_cast<uint32_t>(i + 1);
  Dirs.push_back(dir);
  return static_cast<uint32_t>(Dirs.size());
}

TFileEntry MakeEntry(const dos::SearchRec& rec) {
  TFileEntry e;
  e.Attr = rec.Attr;
  e.Time = rec.Time;
  // Clamped before the cast, so a huge unsigned size cannot turn negative.
  e.Size = static_cast<int64_t>(std::min<uint64_t>(rec.Size, INT64_MAX));
  e.Name.Set(rec.Name);
  return e;
}

bool LoadFileCollection(TFileCollection& c, const std::string& dir, const std::string& filter,
                        bool systemFiles) {
  c.Items.clear();
  // clear alone keeps the capacity; this asks for the old block to be given back before loading
  // takes new memory.
  c.Items.shrink_to_fit();
  c.Dirs.clear();
  if (dir.size() < 2 || dir[1] != ':') return true;
  char drive = dir[0];
  if (dos::DiskFree(drive) < 0) return true;  // no free-space figure: an invalid drive
  std::unique_ptr<DirWalk> walk = WalkFor(drive);
  if (!walk) return true;
  const uint8_t mask = systemFiles ? 0x27 : 0x23;
  bool refused = false;
  walk->Files(dos::JoinPath(dir, filter), mask, [&](const dos::SearchRec& rec) {
    if (rec.Attr & (dos::faDirectory | dos::faVolumeID)) return true;
    // Caught here so that the exception does not unwind through the walk; returning false asks it
    // to stop, and the entries read so far remain.
    try {
      c.Items.push_back(MakeEntry(rec));
    } catch (const std::bad_alloc&) {
      refused = true;
      return false;
    }
    return true;
  });
  c.Sort();
  return !refused;
}
