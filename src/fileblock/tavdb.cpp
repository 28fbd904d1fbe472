// tavdb commands. A record of a Fileblock made by tavdb:
// | offset            | size         | meaning                                  |
// |-------------------|--------------|------------------------------------------|
// | 0                 | 1 + KeyLen1  | key 1, a string[KeyLen1]: length, bytes  |
// | 1 + KeyLen1       | 1 + KeyLen2  | key 2, and so on in index order          |
// | D = sum of above  | RecLen - D   | the data, zero-padded                    |
// Lines in and out are KEY1<TAB>KEY2...<TAB>DATA, with bytes below 21h, 7Fh
// and up, and the backslash written \xHH (tavdblines.h).
#include "fileblock/tavdb.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>

#include "fileblock/check.h"
#include "fileblock/descriptor.h"
#include "fileblock/fileblock.h"
#include "fileblock/names.h"
#include "fileblock/netdrive.h"
#include "fileblock/tavdblines.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"

using namespace fb;

namespace {

// A failure: the record manager's number (0 for none) and what it concerns
// ("line 7", "record 9") and why, when there is more to say than the text.
struct Failure {
  std::uint16_t Code;
  std::string Where;
  std::string Why;
};

const char* Usage =
    "usage: tavdb create BASE RECLEN KEYLEN[d]...     a new BASE.DB3 and BASE.IX, one index a key\n"
    "       tavdb load BASE [--journal]               lines KEY1<TAB>...<TAB>DATA from stdin;\n"
    "                                                 prints each new record number\n"
    "       tavdb keys BASE N [--reverse]             index N in order: KEY<TAB>RECNO\n"
    "       tavdb find BASE N KEY                     the first entry at or after KEY\n"
    "       tavdb find BASE N -                       the same for each key on stdin\n"
    "       tavdb get BASE RECNO                      a record: KEY1<TAB>...<TAB>DATA\n"
    "       tavdb delete BASE RECNO [--journal]       a record and its keys\n"
    "       tavdb check BASE | dump BASE | replay BASE\n"
    "       tavdb repair BASE [RECLEN KEYLEN[d]...]   the records in use into new files, keys\n"
    "                                                 built anew (the shape given for damaged\n"
    "                                                 headers); records are renumbered\n"
    "options: --buffers N   index pages kept in memory (at least 8; 2048 unless given)\n"
    "         --journal     durable: on disk when tavdb returns, a crash rolled back\n"
    "Bytes outside 21h..7Eh and the backslash are written \\xHH; lines in may use it.\n";

constexpr int DefaultBuffers = 2048;

// What the record manager's number leaves out: the DOS error behind 10140.
std::string DosDetail() {
  if (FbErrorCode != FbErrDos) return "";
  char b[48];
  std::snprintf(b, sizeof b, "DOS error %u in function %02Xh", unsigned{FbDosError},
                unsigned{FbDosFunction});
  return b;
}

void Check() {
  if (!FbOk) throw Failure{FbErrorCode, "", DosDetail()};
}

// "1 record", "2 records".
std::string Count(long n, const std::string& one, const std::string& many = "") {
  return std::to_string(n) + " " + (n == 1 ? one : many.empty() ? one + "s" : many);
}

bool ParseInt(const std::string& s, long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// The record layout of a Fileblock made by tavdb.
struct Layout {
  std::vector<int> KeyLen;  // [0] unused
  std::vector<int> Offset;
  int DataOffset = 0;
  int RecLen = 0;
  explicit Layout(Fileblock fb)
      : KeyLen(fb->KeyCount + 1), Offset(fb->KeyCount + 1), RecLen(fb->Areas[0].SlotSize) {
    int at = 0;
    for (int k = 1; k <= fb->KeyCount; ++k) {
      KeyLen[k] = fb->Areas[k].KeyLen;
      Offset[k] = at;
      at += KeyLen[k] + 1;
    }
    DataOffset = at;
    // Files from elsewhere need not hold their keys in front of the records.
    if (DataOffset > RecLen) throw Failure{FbErrRecLen, "", "the keys do not fit the records"};
  }
  int Keys() const { return static_cast<int>(KeyLen.size()) - 1; }
  std::string_view Key(std::string_view rec, int k) const {
    const int len = std::min<int>(static_cast<unsigned char>(rec[Offset[k]]), KeyLen[k]);
    return rec.substr(Offset[k] + 1, len);
  }
  std::string Data(const std::string& rec) const {
    std::string d = rec.substr(DataOffset);
    while (!d.empty() && d.back() == '\0') d.pop_back();
    return d;
  }
  // The longest line that can hold a record: every byte escaped, a tab each.
  std::size_t MaxLine() const { return 4 * static_cast<std::size_t>(RecLen) + Keys() + 2; }
};

// The databases' files (TAVGEN, ...) hold records their forms lay out:
// the keys are where the form puts them, built as the form builds them.
TavdbKeysOf KeysOf;

std::string BaseName(const std::string& base) {
  return std::filesystem::path(base).filename().string();
}

bool OfForm(Fileblock fb, const std::string& base) {
  std::vector<std::string> keys;
  std::string problem;
  return KeysOf &&
         KeysOf(BaseName(base), std::string(static_cast<std::size_t>(fb->Areas[0].SlotSize), '\0'),
                keys, problem);
}

// The key a record has in each index ([0] for index 1): as its form builds
// it for a database's files, else from the front of the record.
std::vector<std::string> RecordKeys(Fileblock fb, const std::string& base, const std::string& rec) {
  std::vector<std::string> keys;
  std::string problem;
  if (KeysOf && KeysOf(BaseName(base), rec, keys, problem)) return keys;
  const Layout lay(fb);
  keys.clear();
  for (int k = 1; k <= lay.Keys(); ++k) keys.emplace_back(lay.Key(rec, k));
  return keys;
}

// get's line: the keys, then the data (for a database's record, all of it).
std::string RecordLine(Fileblock fb, const std::string& base, const std::string& rec) {
  std::string line;
  for (const std::string& key : RecordKeys(fb, base, rec)) line += FbEscapeKey(key) + "\t";
  if (!OfForm(fb, base)) return line + FbEscapeKey(Layout(fb).Data(rec));
  std::string all = rec;
  while (!all.empty() && all.back() == '\0') all.pop_back();
  return line + FbEscapeKey(all);
}

// Names longer than the 64 characters a Fileblock keeps would be cut and
// name other files; blanks and semicolons would split them, and a drive or
// a folder in a DOS name would lead elsewhere.
void CheckBase(const std::string& base) {
  const FileNames n = SplitName(base);
  if (base.empty() || ReplaceExtension(base, "DB3").size() >= MaxPathLen ||
      n.Index.size() >= MaxPathLen || base.find_first_of(" ;:\\/") != std::string::npos)
    throw Failure{FbErrInvalidPath, "", ""};
}

// tavdb takes host paths, as command-line tools do. The folder of BASE
// becomes drive C: for the run and BASE's name the DOS name in its root, so
// that the record manager reaches the files as the shell reaches its own
// databases: through the DOS layer, the name found whatever its case, with
// the DOS layer's error codes. A drive table of its own spares the user
// from mapping every folder the tool is pointed at.
std::string MapBase(const std::string& base) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(base, ec).lexically_normal();
  if (ec || !full.has_filename()) throw Failure{FbErrInvalidPath, "", ""};
  dos::Drive folder;
  folder.Letter = 'C';
  folder.Host = full.parent_path().string();
  dos::SetDriveTable({folder});
  return full.filename().string();
}

enum class Journal { None, Durable, Undo };

class Session {
 public:
  Session(const std::string& base, Journal journal) {
    CheckBase(base);
    FbOpen(fb_, base);
    Check();
    if (journal == Journal::Durable) FbSetJournalMode(fb_, true);
    if (journal == Journal::Undo) FbSetUndoJournal(fb_, true);
    // The journal lies beside the files: their folder must take a new file.
    if (!FbOk) {
      const std::string dos = DosDetail();
      throw Failure{FbErrorCode, "",
                    (dos.empty() ? "" : dos + ": ") + "the journal " + fb_->JournalFile.Path +
                        " cannot be made"};
    }
  }
  ~Session() {
    if (fb_) FbClose(fb_);
  }
  void Close() {
    FbClose(fb_);
    Check();
  }
  Fileblock Fb() const { return fb_; }

 private:
  Fileblock fb_ = nullptr;
};

int KeyNumber(Fileblock fb, const std::string& s) {
  long n = 0;
  if (!ParseInt(s, n) || n < 1 || n > fb->KeyCount)
    throw Failure{FbErrKeyNoFind, "", "the base has " + Count(fb->KeyCount, "key")};
  return static_cast<int>(n);
}

// A record in use, or why there is none: its number, the range, the
// freed chain.
std::string LiveRecord(Fileblock fb, const std::string& n, std::uint16_t freedCode) {
  long rec = 0;
  const std::string where = "record " + n;
  const std::int32_t last = fb->Areas[0].Allocated;
  if (!ParseInt(n, rec)) throw Failure{FbErrRead, where, "not a record number"};
  if (rec < 1 && freedCode == FbErrDeleteRecordZero)
    throw Failure{FbErrDeleteRecordZero, where, ""};
  if (rec < 1) throw Failure{FbErrRead, where, "records are numbered from 1"};
  if (rec > last)
    throw Failure{FbErrRead, where,
                  last == 0 ? "the base holds no records"
                            : "beyond the last record, " + std::to_string(last)};
  const std::int32_t recNo = static_cast<std::int32_t>(rec);
  std::string bytes(static_cast<std::size_t>(fb->Areas[0].SlotSize), '\0');
  FbReadRecord(fb, recNo, bytes.data());
  Check();
  const bool freed = FbSlotIsFree(fb, recNo);
  Check();
  if (freed) throw Failure{freedCode, where, "it was deleted"};
  return bytes;
}

// RECLEN KEYLEN[d]... from a[2] on: the shape create makes and repair may
// be told.
struct Shape {
  std::int32_t RecLen = 0;
  int Count = 0;
  KeyTable Keys{};
};
Shape ParseShape(const std::vector<std::string>& a) {
  long recLen = 0;
  if (a.size() < 3 || !ParseInt(a[2], recLen) || recLen < MinRecLen || recLen > MaxRecLen)
    throw Failure{FbErrRecLen, "", ""};
  Shape sh;
  sh.RecLen = static_cast<std::int32_t>(recLen);
  sh.Count = static_cast<int>(a.size()) - 3;
  if (sh.Count > MaxKeys) throw Failure{FbErrKeyCount, "", ""};
  long used = 0;
  for (int k = 0; k < sh.Count; ++k) {
    std::string s = a[3 + static_cast<std::size_t>(k)];
    const bool dups = !s.empty() && (s.back() == 'd' || s.back() == 'D');
    if (dups) s.pop_back();
    long len = 0;
    if (!ParseInt(s, len) || len < 1 || len > MaxKeyLen) throw Failure{FbErrCreateKeyLen, "", ""};
    sh.Keys[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(len), dups};
    used += len + 1;
  }
  if (used > recLen)
    throw Failure{FbErrRecLen, "", "the keys take " + std::to_string(used) + " bytes"};
  return sh;
}

void Create(const std::string& base, const std::vector<std::string>& a) {
  CheckBase(base);
  // The record manager's create empties files that are there: the tool
  // makes new bases only, so that a mistyped command loses nothing.
  const FileNames names = SplitName(base);
  if (dos::IsFile(names.Data) || dos::IsFile(names.Index))
    throw Failure{0, a[1], "a base of this name exists (remove its files to make a new one)"};
  const Shape sh = ParseShape(a);
  Fileblock fb = nullptr;
  FbCreate(fb, base, sh.RecLen, sh.Count, sh.Keys);
  Check();
  FbClose(fb);
  Check();
}

// The record numbers a load hands out, kept as runs: they mostly follow
// each other.
class Numbers {
 public:
  void Add(std::int32_t n) {
    if (!runs_.empty() && runs_.back().first + runs_.back().second == n)
      ++runs_.back().second;
    else
      runs_.emplace_back(n, 1);
  }
  void Print(std::ostream& out) const {
    std::string text;
    for (const auto& [first, count] : runs_) {
      for (std::int32_t n = first; n < first + count; ++n) {
        char b[16];
        const auto r = std::to_chars(b, b + sizeof b, n);
        text.append(b, r.ptr);
        text += '\n';
        if (text.size() >= (1 << 16)) {
          out << text;
          text.clear();
        }
      }
    }
    out << text;
  }

 private:
  std::vector<std::pair<std::int32_t, std::int32_t>> runs_;
};

// Keys of a run of added records, inserted in key order, index by index:
// neighbouring keys share pages, so that each page of the run is fetched
// once instead of once a key.
class KeyBatch {
 public:
  static constexpr std::size_t Lines = 1 << 15;  // a few MB of keys at the most
  explicit KeyBatch(int keys) : entries_(static_cast<std::size_t>(keys) + 1) {}
  void Add(int k, std::int32_t recNo, long line, std::string_view key) {
    Entry e{recNo, line, static_cast<std::uint8_t>(key.size()), {}};
    std::memcpy(e.Key, key.data(), key.size());
    entries_[static_cast<std::size_t>(k)].push_back(e);
  }
  std::size_t Size() const { return entries_.size() > 1 ? entries_[1].size() : 0; }
  // Inserts them all; false when one failed, with line and f telling which.
  // A duplicate does not stop the run: of all duplicates the earliest line
  // counts, the one a load line by line would have stopped at. Any other
  // failure stops at once (hard).
  bool Insert(Fileblock fb, long& line, Failure& f, bool& hard) {
    bool ok = true;
    for (std::size_t k = 1; k < entries_.size(); ++k) {
      std::vector<Entry>& run = entries_[k];
      std::sort(run.begin(), run.end(), [](const Entry& a, const Entry& b) {
        const int c = std::memcmp(a.Key, b.Key, std::min(a.Len, b.Len));
        if (c != 0) return c < 0;
        return a.Len != b.Len ? a.Len < b.Len : a.RecNo < b.RecNo;
      });
      for (const Entry& e : run) {
        const std::string_view key(e.Key, e.Len);
        FbInsertKey(fb, static_cast<int>(k), e.RecNo, key);
        if (FbOk) continue;
        if (FbErrorCode != FbErrDuplicate) {
          line = e.Line;
          f = {FbErrorCode, "", DosDetail()};
          hard = true;
          return false;
        }
        if (ok || e.Line < line) {
          line = e.Line;
          f = {FbErrDuplicate, "", "key " + std::to_string(k) + ": " + FbEscapeKey(key)};
        }
        ok = false;
      }
      run.clear();
    }
    return ok;
  }

 private:
  struct Entry {
    std::int32_t RecNo;
    long Line;
    std::uint8_t Len;
    char Key[MaxKeyLen];
  };
  std::vector<std::vector<Entry>> entries_;
};

// The record a load line stands for in rec; false with the reason in f.
bool MakeRecord(const Layout& lay, std::string_view line, tavdb::LoadLine& fields, std::string& rec,
                Failure& f) {
  if (line.size() > lay.MaxLine()) {
    f = {0, "", "longer than any record"};
    return false;
  }
  if (std::string why = tavdb::SplitLoadLine(line, lay.Keys(), fields); !why.empty()) {
    f = {0, "", why};
    return false;
  }
  std::fill(rec.begin(), rec.end(), '\0');
  for (int k = 1; k <= lay.Keys(); ++k) {
    const std::string& key = fields.Keys[static_cast<std::size_t>(k - 1)];
    if (key.size() > static_cast<std::size_t>(lay.KeyLen[k])) {
      f = {FbErrKeyTooLong, "",
           "key " + std::to_string(k) + ": " + std::to_string(key.size()) + " bytes, at most " +
               std::to_string(lay.KeyLen[k])};
      return false;
    }
    rec[static_cast<std::size_t>(lay.Offset[k])] = static_cast<char>(key.size());
    rec.replace(static_cast<std::size_t>(lay.Offset[k]) + 1, key.size(), key);
  }
  const std::size_t room = static_cast<std::size_t>(lay.RecLen - lay.DataOffset);
  if (fields.Data.size() > room) {
    f = {FbErrRecLen, "",
         "data: " + std::to_string(fields.Data.size()) + " bytes, at most " + std::to_string(room)};
    return false;
  }
  rec.replace(static_cast<std::size_t>(lay.DataOffset), fields.Data.size(), fields.Data);
  return true;
}

void Load(const std::string& base, bool journal, std::istream& in, std::ostream& out) {
  // The whole load is one change: refused input or a failed write roll it
  // back, from the undo journal unless a durable one was asked for.
  Session s(base, journal ? Journal::Durable : Journal::Undo);
  Fileblock fb = s.Fb();
  if (OfForm(fb, base))
    throw Failure{
        0, base,
        "a database of the shell: its form makes its records, so load takes only bases tavdb made"};
  const Layout lay(fb);
  tavdb::LineReader lines(in, lay.MaxLine());
  tavdb::LoadLine fields;
  KeyBatch batch(lay.Keys());
  Numbers numbers;
  std::string rec(static_cast<std::size_t>(lay.RecLen), '\0');
  Failure failure{0, "", ""};
  long failedLine = 0;
  bool hard = false;
  FbBeginChange(fb);
  std::string_view line;
  while (lines.Next(line)) {
    if (!MakeRecord(lay, line, fields, rec, failure)) {
      failedLine = lines.Number();
      break;
    }
    std::int32_t recNo = 0;
    FbAddRecord(fb, recNo, rec.data());
    if (!FbOk) {
      failure = {FbErrorCode, "", DosDetail()};
      failedLine = lines.Number();
      hard = true;
      break;
    }
    numbers.Add(recNo);
    for (int k = 1; k <= lay.Keys(); ++k)
      batch.Add(k, recNo, lines.Number(), fields.Keys[static_cast<std::size_t>(k - 1)]);
    if (batch.Size() >= KeyBatch::Lines && !batch.Insert(fb, failedLine, failure, hard)) break;
  }
  // The keys before a refused line still tell whether an earlier line held
  // a duplicate.
  if (!hard && batch.Size() > 0) {
    long dupLine = 0;
    Failure dup{0, "", ""};
    if (!batch.Insert(fb, dupLine, dup, hard)) {
      failure = dup;
      failedLine = dupLine;
    }
  }
  if (failedLine != 0) {
    FbEndChange(fb, false);
    failure.Where = "line " + std::to_string(failedLine);
    throw failure;
  }
  FbEndChange(fb, true);
  Check();
  s.Close();
  numbers.Print(out);
}

void Keys(const std::string& base, const std::string& n, bool reverse, std::ostream& out) {
  Session s(base, Journal::None);
  const int k = KeyNumber(s.Fb(), n);
  FbResetKey(s.Fb(), k);
  std::int32_t rec = 0;
  std::string key;
  while (true) {
    if (reverse)
      FbPrevKey(s.Fb(), k, rec, key);
    else
      FbNextKey(s.Fb(), k, rec, key);
    if (!FbOk) break;
    out << FbEscapeKey(key) << "\t" << rec << "\n";
  }
  if (FbErrorCode != FbErrNextEnd && FbErrorCode != FbErrPrevEnd) Check();
  s.Close();
}

// The entry at or after the key, as find prints it; "" when there is none.
std::string FindLine(Fileblock fb, int k, const std::string& wanted) {
  std::string key = wanted;
  std::int32_t rec = 0;
  FbSearchKey(fb, k, rec, key);
  if (!FbOk && FbErrorCode == FbErrNoLarger) return "";
  Check();
  return FbEscapeKey(key) + "\t" + std::to_string(rec);
}

void Find(const std::string& base, const std::string& n, const std::string& keyText,
          std::istream& in, std::ostream& out) {
  Session s(base, Journal::None);
  const int k = KeyNumber(s.Fb(), n);
  if (keyText != "-") {
    const std::string found = FindLine(s.Fb(), k, tavdb::Unescape(keyText));
    if (found.empty()) throw Failure{FbErrNoLarger, "", ""};
    out << found << "\n";
  } else {
    // One key a line; an empty line where no entry is at or after it.
    tavdb::LineReader lines(in, 4 * MaxKeyLen);
    std::string text;
    std::string_view line;
    while (lines.Next(line)) {
      text += FindLine(s.Fb(), k, tavdb::Unescape(line));
      text += '\n';
      if (text.size() >= (1 << 16)) {
        out << text;
        text.clear();
      }
    }
    out << text;
  }
  s.Close();
}

void Get(const std::string& base, const std::string& n, std::ostream& out) {
  Session s(base, Journal::None);
  const std::string rec = LiveRecord(s.Fb(), n, FbErrNoMatch);
  out << RecordLine(s.Fb(), base, rec) << "\n";
  s.Close();
}

void Delete(const std::string& base, const std::string& n, bool journal) {
  Session s(base, journal ? Journal::Durable : Journal::Undo);
  Fileblock fb = s.Fb();
  const std::string rec = LiveRecord(fb, n, FbErrDeleteRecordZero);
  const std::int32_t recNo = static_cast<std::int32_t>(std::stol(n));
  const std::vector<std::string> keys = RecordKeys(fb, base, rec);
  auto key = [&](int k) -> const std::string& { return keys[static_cast<std::size_t>(k - 1)]; };
  // Every key must name this record before anything is removed.
  for (int k = 1; k <= fb->KeyCount; ++k) {
    if (fb->Areas[k].AllowDups) continue;
    std::int32_t found = 0;
    FbFindKey(fb, k, found, key(k));
    if (!FbOk || found != recNo)
      throw Failure{FbOk ? std::uint16_t{FbErrRemoveMissing} : FbErrorCode, "record " + n,
                    "key " + std::to_string(k) + " " + FbEscapeKey(key(k)) + " does not name it"};
  }
  FbBeginChange(fb);
  for (int k = 1; FbOk && k <= fb->KeyCount; ++k) FbRemoveKey(fb, k, recNo, key(k));
  if (FbOk) FbDeleteRecord(fb, recNo);
  if (!FbOk) {
    const Failure failed{FbErrorCode, "record " + n, DosDetail()};
    FbEndChange(fb, false);
    throw failed;
  }
  FbEndChange(fb, true);
  Check();
  s.Close();
}

// The library's checks and those of the tavdb layout: every live record's
// keys in every index, and nothing else there. All well: one line that
// says what was checked.

bool CheckAll(const std::string& base, std::ostream& out) {
  Session s(base, Journal::None);
  Fileblock fb = s.Fb();
  std::vector<std::string> problems = FbCheck(fb);
  const std::string baseName = BaseName(base);
  std::optional<Layout> lay;
  if (problems.empty()) {
    for (std::int32_t r = 1; r <= fb->Areas[0].Allocated; ++r) {
      if (FbSlotIsFree(fb, r)) continue;
      std::string rec(static_cast<std::size_t>(fb->Areas[0].SlotSize), '\0');
      FbReadRecord(fb, r, rec.data());
      Check();
      std::vector<std::string> keys;
      std::string problem;
      const bool own = KeysOf && KeysOf(baseName, rec, keys, problem);
      if (!problem.empty()) problems.push_back("record " + std::to_string(r) + ": " + problem);
      if (!own && !lay) lay.emplace(fb);
      for (int k = 1; k <= fb->KeyCount; ++k) {
        const std::string key =
            own ? keys.at(static_cast<std::size_t>(k - 1)) : std::string(lay->Key(rec, k));
        std::int32_t found = 0;
        std::string at = key;
        FbSearchKey(fb, k, found, at);
        // With duplicates the entries of one key follow each other.
        while (FbOk && at == key && found != r) FbNextKey(fb, k, found, at);
        if (!FbOk || at != key || found != r)
          problems.push_back("record " + std::to_string(r) + ": key " + FbEscapeKey(key) +
                             " missing from index " + std::to_string(k));
      }
    }
    for (int k = 1; k <= fb->KeyCount; ++k)
      if (FbKeysInIndex(fb, k) != FbRecordsInUse(fb))
        problems.push_back("index " + std::to_string(k) + ": " +
                           std::to_string(FbKeysInIndex(fb, k)) + " entries for " +
                           std::to_string(FbRecordsInUse(fb)) + " records");
  }
  FbResetStatus();
  for (const std::string& p : problems) out << p << "\n";
  if (problems.empty()) {
    const std::int32_t freed = fb->Areas[0].FreeCount;
    out << "ok: " << Count(FbRecordsInUse(fb), "record") << ", " << Count(freed, "freed slot")
        << ", " << Count(fb->KeyCount, "index", "indexes") << " in order and complete\n";
  }
  s.Close();
  return problems.empty();
}

TavdbRepairShapeOf RepairShapeOf;

// The records in use into a new set of files, their keys built anew: by the
// form of a database's files, else by the tavdb layout (the keys in front).
// A record length and key table given (as for create) stand for those of
// damaged headers.
void RepairFiles(const std::string& base, const std::vector<std::string>& a, std::ostream& out) {
  CheckBase(base);
  RepairShape shape;
  if (!RepairShapeOf || !RepairShapeOf(std::filesystem::path(base).filename().string(), shape)) {
    if (a.size() > 2) {
      const Shape sh = ParseShape(a);
      shape.RecLen = sh.RecLen;
      shape.KeyCount = sh.Count;
      shape.Keys = sh.Keys;
    }
    // Where key k's length byte is.
    auto keyAt = [](int k, const KeyTable& keys) {
      std::size_t at = 0;
      for (int j = 1; j < k; ++j) at += keys[static_cast<std::size_t>(j - 1)].KeyLen + 1u;
      return at;
    };
    shape.KeyOf = [keyAt](std::string_view rec, int k, const KeyTable& keys) {
      const std::size_t at = keyAt(k, keys);
      if (at >= rec.size()) return std::string();
      const std::size_t len = std::min<std::size_t>(static_cast<unsigned char>(rec[at]),
                                                    keys[static_cast<std::size_t>(k - 1)].KeyLen);
      return std::string(rec.substr(at + 1, len));
    };
    // A slot tavdb wrote has no key longer than its index takes; a freed
    // one that a damaged chain lost holds a link there, mostly FFh bytes.
    shape.IsLive = [keyAt](std::string_view rec, bool freed, const KeyTable& keys) {
      if (freed) return false;
      for (int k = 1; k <= MaxKeys && keys[static_cast<std::size_t>(k - 1)].KeyLen; ++k) {
        const std::size_t at = keyAt(k, keys);
        if (at < rec.size() &&
            static_cast<unsigned char>(rec[at]) > keys[static_cast<std::size_t>(k - 1)].KeyLen)
          return false;
      }
      return true;
    };
  }
  RepairResult r;
  FbRepair(base, shape, r);
  if (!FbOk) throw Failure{FbErrorCode, "", r.Problem};
  out << Count(r.Records, "record") << " kept, " << Count(r.SlotsDropped, "slot") << " dropped";
  if (r.Renumbered) out << ", records renumbered";
  if (r.JournalReplayed) out << ", the journal replayed first";
  if (r.JournalDiscarded) out << ", a journal that could not be replayed discarded";
  out << "\n";
}

void Report(std::ostream& err, const Failure& f) {
  if (!f.Where.empty()) err << f.Where << ": ";
  if (f.Code != 0) err << f.Code << " " << FbErrorText(f.Code);
  if (!f.Why.empty()) err << (f.Code != 0 ? " (" + f.Why + ")" : f.Why);
  err << "\n";
}

}  // namespace

void SetTavdbKeysOf(TavdbKeysOf keysOf) { KeysOf = std::move(keysOf); }
void SetTavdbRepairShapeOf(TavdbRepairShapeOf shapeOf) { RepairShapeOf = std::move(shapeOf); }

int TavdbRun(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  std::vector<std::string> a;
  bool journal = false, reverse = false;
  long buffers = DefaultBuffers;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    if (s == "--help" || s == "-h") {
      out << Usage;
      return 0;
    }
    if (s == "--journal") {
      journal = true;
    } else if (s == "--reverse") {
      reverse = true;
    } else if (s == "--buffers") {
      if (i + 1 == args.size() || !ParseInt(args[i + 1], buffers) || buffers < MaxHeight ||
          buffers > 1 << 20) {
        err << "--buffers takes a number of page buffers from " << MaxHeight << "\n";
        return 1;
      }
      ++i;
    } else {
      a.push_back(s);
    }
  }
  if (a.size() < 2) {
    err << Usage;
    return 1;
  }
  const std::string& cmd = a[0];
  std::string base;
  try {
    base = MapBase(a[1]);
  } catch (const Failure& f) {
    Report(err, f);
    return 1;
  }
  if (!FbStartUp("C:\\", static_cast<int>(buffers), err)) return 1;
  int rc = 0;
  try {
    if (cmd == "create" && a.size() >= 3)
      Create(base, a);
    else if (cmd == "load" && a.size() == 2)
      Load(base, journal, in, out);
    else if (cmd == "keys" && a.size() == 3)
      Keys(base, a[2], reverse, out);
    else if (cmd == "find" && a.size() == 4)
      Find(base, a[2], a[3], in, out);
    else if (cmd == "get" && a.size() == 3)
      Get(base, a[2], out);
    else if (cmd == "delete" && a.size() == 3)
      Delete(base, a[2], journal);
    else if (cmd == "check" && a.size() == 2) {
      if (!CheckAll(base, out)) throw Failure{FbErrIndexCorrupt, "", ""};
    } else if (cmd == "dump" && a.size() == 2) {
      Session s(base, Journal::None);
      FbDump(s.Fb(), out);
      s.Close();
    } else if (cmd == "repair" && a.size() != 3) {
      RepairFiles(base, a, out);
    } else if (cmd == "replay" && a.size() == 2) {
      Session s(base, Journal::None);  // the open replays a leftover journal
      s.Close();
    } else {
      err << Usage;
      rc = 1;
    }
  } catch (const Failure& f) {
    Report(err, f);
    rc = 1;
  }
  FbCloseAll();
  PagestackRelease();
  return rc;
}
