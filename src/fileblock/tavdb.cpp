// tavdb commands. A record of a Fileblock made by tavdb:
// | offset            | size         | meaning                                  |
// |-------------------|--------------|------------------------------------------|
// | 0                 | 1 + KeyLen1  | key 1, a string[KeyLen1]: length, bytes  |
// | 1 + KeyLen1       | 1 + KeyLen2  | key 2, and so on in index order          |
// | D = sum of above  | RecLen - D   | the data, zero-padded                    |
// Lines in and out are KEY1<TAB>KEY2...<TAB>DATA, with bytes below 21h, 7Fh
// and up, and the backslash written \xHH.
#include "fileblock/tavdb.h"

#include <charconv>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <set>

#include "fileblock/check.h"
#include "fileblock/descriptor.h"
#include "fileblock/fileblock.h"
#include "fileblock/names.h"
#include "fileblock/netdrive.h"
#include "platform/dos/drives.h"

using namespace fb;

namespace {

struct Failure {
  std::uint16_t Code;
};

const char* Usage =
    "usage: tavdb create BASE RECLEN KEYLEN[d]...\n"
    "       tavdb load BASE [--journal]          (lines KEY1<TAB>...<TAB>DATA on stdin)\n"
    "       tavdb keys BASE N [--reverse]\n"
    "       tavdb find BASE N KEY\n"
    "       tavdb get BASE RECNO\n"
    "       tavdb delete BASE RECNO [--journal]\n"
    "       tavdb check BASE | dump BASE | replay BASE\n";

void Check() {
  if (!FbOk) throw Failure{FbErrorCode};
}

bool ParseInt(const std::string& s, long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      long v = 0;
      auto [p, ec] = std::from_chars(s.data() + i + 2, s.data() + i + 4, v, 16);
      if (ec == std::errc() && p == s.data() + i + 4) {
        out += static_cast<char>(v);
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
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
    if (DataOffset > RecLen) throw Failure{FbErrRecLen};
  }
  std::string Key(const std::string& rec, int k) const {
    const int len = std::min<int>(static_cast<unsigned char>(rec[Offset[k]]), KeyLen[k]);
    return rec.substr(Offset[k] + 1, len);
  }
  std::string Data(const std::string& rec) const {
    std::string d = DataOffset <= RecLen ? rec.substr(DataOffset) : std::string();
    while (!d.empty() && d.back() == '\0') d.pop_back();
    return d;
  }
};

std::string RecordLine(const Layout& lay, const std::string& rec) {
  std::string line;
  for (std::size_t k = 1; k < lay.KeyLen.size(); ++k)
    line += FbEscapeKey(lay.Key(rec, static_cast<int>(k))) + "\t";
  return line + FbEscapeKey(lay.Data(rec));
}

std::string ReadRecord(Fileblock fb, std::int32_t recNo) {
  std::string rec(static_cast<std::size_t>(fb->Areas[0].SlotSize), '\0');
  FbReadRecord(fb, recNo, rec.data());
  Check();
  return rec;
}

// Names longer than the 64 characters a Fileblock keeps would be cut and
// name other files; blanks and semicolons would split them, and a drive or
// a folder in a DOS name would lead elsewhere.
void CheckBase(const std::string& base) {
  const FileNames n = SplitName(base);
  if (base.empty() || ReplaceExtension(base, "DB3").size() >= MaxPathLen ||
      n.Index.size() >= MaxPathLen || base.find_first_of(" ;:\\/") != std::string::npos)
    throw Failure{FbErrInvalidPath};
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
  if (ec || !full.has_filename()) throw Failure{FbErrInvalidPath};
  dos::Drive folder;
  folder.Letter = 'C';
  folder.Host = full.parent_path().string();
  dos::SetDriveTable({folder});
  return full.filename().string();
}

class Session {
 public:
  Session(const std::string& base, bool journal) {
    CheckBase(base);
    FbOpen(fb_, base);
    Check();
    if (journal) {
      FbSetJournalMode(fb_, true);
      Check();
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
  if (!ParseInt(s, n) || n < 1 || n > fb->KeyCount) throw Failure{FbErrKeyNoFind};
  return static_cast<int>(n);
}

std::int32_t RecordNumber(const std::string& s) {
  long n = 0;
  if (!ParseInt(s, n) || n < 1 || n > INT32_MAX) throw Failure{FbErrRead};
  return static_cast<std::int32_t>(n);
}

// RECLEN KEYLEN[d]... from a[2] on: the shape create makes and repair may
// be told.
struct Shape {
  std::int32_t RecLen = 0;
  int Count = 0;
  KeyTable Keys{};
};
Shape ParseShape(const std::vector<std::string>& a) {
  if (a.size() < 3) throw Failure{FbErrKeyCount};
  Shape sh;
  long recLen = 0;
  if (!ParseInt(a[2], recLen) || recLen < MinRecLen || recLen > INT32_MAX)
    throw Failure{FbErrRecLen};
  sh.RecLen = static_cast<std::int32_t>(recLen);
  sh.Count = static_cast<int>(a.size()) - 3;
  if (sh.Count > MaxKeys) throw Failure{FbErrKeyCount};
  long used = 0;
  for (int k = 0; k < sh.Count; ++k) {
    std::string s = a[3 + static_cast<std::size_t>(k)];
    const bool dups = !s.empty() && (s.back() == 'd' || s.back() == 'D');
    if (dups) s.pop_back();
    long len = 0;
    if (!ParseInt(s, len) || len < 1 || len > MaxKeyLen) throw Failure{FbErrCreateKeyLen};
    sh.Keys[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(len), dups};
    used += len + 1;
  }
  if (used > recLen) throw Failure{FbErrRecLen};
  return sh;
}

void Create(const std::string& base, const std::vector<std::string>& a) {
  CheckBase(base);
  const Shape sh = ParseShape(a);
  Fileblock fb = nullptr;
  FbCreate(fb, base, sh.RecLen, sh.Count, sh.Keys);
  Check();
  FbClose(fb);
  Check();
}

void Load(const std::string& base, bool journal, std::istream& in, std::ostream& out) {
  Session s(base, journal);
  Fileblock fb = s.Fb();
  const Layout lay(fb);
  // Everything is checked before the first change, so that bad input leaves
  // the files as they were.
  std::vector<std::string> records;
  std::vector<std::set<std::string>> seen(fb->KeyCount + 1);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string rec(static_cast<std::size_t>(lay.RecLen), '\0');
    std::size_t at = 0;
    for (int k = 1; k <= fb->KeyCount; ++k) {
      const std::size_t tab = line.find('\t', at);
      const std::string key =
          Unescape(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      at = tab == std::string::npos ? line.size() : tab + 1;
      if (key.size() > static_cast<std::size_t>(lay.KeyLen[k])) throw Failure{FbErrKeyTooLong};
      if (!fb->Areas[k].AllowDups) {
        std::int32_t rn = 0;
        FbFindKey(fb, k, rn, key);
        if (FbOk || !seen[k].insert(key).second) throw Failure{FbErrDuplicate};
        if (FbErrorCode != FbErrNoMatch) Check();
      }
      rec[lay.Offset[k]] = static_cast<char>(key.size());
      rec.replace(lay.Offset[k] + 1, key.size(), key);
    }
    const std::string data = Unescape(at < line.size() ? line.substr(at) : std::string());
    if (static_cast<long>(data.size()) > lay.RecLen - lay.DataOffset) throw Failure{FbErrRecLen};
    rec.replace(lay.DataOffset, data.size(), data);
    records.push_back(std::move(rec));
  }
  // In journal mode the whole load is one change: all lines or none.
  FbBeginChange(fb);
  std::vector<std::int32_t> numbers;
  for (const std::string& rec : records) {
    std::int32_t recNo = 0;
    FbAddRecord(fb, recNo, rec.data());
    for (int k = 1; FbOk && k <= fb->KeyCount; ++k) FbInsertKey(fb, k, recNo, lay.Key(rec, k));
    if (!FbOk) {
      const auto code = FbErrorCode;
      FbEndChange(fb, false);
      throw Failure{code};
    }
    numbers.push_back(recNo);
  }
  FbEndChange(fb, true);
  Check();
  s.Close();
  for (std::int32_t n : numbers) out << n << "\n";
}

void Keys(const std::string& base, const std::string& n, bool reverse, std::ostream& out) {
  Session s(base, false);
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

void Find(const std::string& base, const std::string& n, const std::string& keyText,
          std::ostream& out) {
  Session s(base, false);
  const int k = KeyNumber(s.Fb(), n);
  std::string key = Unescape(keyText);
  std::int32_t rec = 0;
  FbSearchKey(s.Fb(), k, rec, key);
  Check();
  out << FbEscapeKey(key) << "\t" << rec << "\n";
  s.Close();
}

void Get(const std::string& base, const std::string& n, std::ostream& out) {
  Session s(base, false);
  const std::int32_t recNo = RecordNumber(n);
  const std::string rec = ReadRecord(s.Fb(), recNo);
  if (FbSlotIsFree(s.Fb(), recNo)) throw Failure{FbErrNoMatch};
  Check();
  out << RecordLine(Layout(s.Fb()), rec) << "\n";
  s.Close();
}

void Delete(const std::string& base, const std::string& n, bool journal) {
  Session s(base, journal);
  Fileblock fb = s.Fb();
  const std::int32_t recNo = RecordNumber(n);
  const std::string rec = ReadRecord(fb, recNo);
  if (FbSlotIsFree(fb, recNo)) throw Failure{FbErrDeleteRecordZero};
  Check();
  const Layout lay(fb);
  // Every key must name this record before anything is removed.
  for (int k = 1; k <= fb->KeyCount; ++k) {
    if (fb->Areas[k].AllowDups) continue;
    std::int32_t found = 0;
    FbFindKey(fb, k, found, lay.Key(rec, k));
    Check();
    if (found != recNo) throw Failure{FbErrRemoveMissing};
  }
  FbBeginChange(fb);
  for (int k = 1; FbOk && k <= fb->KeyCount; ++k) FbRemoveKey(fb, k, recNo, lay.Key(rec, k));
  if (FbOk) FbDeleteRecord(fb, recNo);
  if (!FbOk) {
    const auto code = FbErrorCode;
    FbEndChange(fb, false);
    throw Failure{code};
  }
  FbEndChange(fb, true);
  Check();
  s.Close();
}

// The library's checks and those of the tavdb layout: every live record's
// keys in every index, and nothing else there.
TavdbKeysOf KeysOf;

bool CheckAll(const std::string& base, std::ostream& out) {
  Session s(base, false);
  Fileblock fb = s.Fb();
  std::vector<std::string> problems = FbCheck(fb);
  const std::string baseName = std::filesystem::path(base).filename().string();
  std::optional<Layout> lay;
  if (problems.empty()) {
    for (std::int32_t r = 1; r <= fb->Areas[0].Allocated; ++r) {
      if (FbSlotIsFree(fb, r)) continue;
      const std::string rec = ReadRecord(fb, r);
      std::vector<std::string> keys;
      std::string problem;
      const bool own = KeysOf && KeysOf(baseName, rec, keys, problem);
      if (!problem.empty()) problems.push_back("record " + std::to_string(r) + ": " + problem);
      if (!own && !lay) lay.emplace(fb);
      for (int k = 1; k <= fb->KeyCount; ++k) {
        const std::string key = own ? keys.at(static_cast<std::size_t>(k - 1)) : lay->Key(rec, k);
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
  s.Close();
  return problems.empty();
}

TavdbRepairShapeOf RepairShapeOf;

// The records in use into a new set of files, their keys built anew: by the
// form of a database's files, else by the tavdb layout (the keys in front).
// A record length and key table given (as for create) stand for those of
// damaged headers.
void RepairFiles(const std::string& base, const std::vector<std::string>& a, std::ostream& out,
                 std::ostream& err) {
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
      for (int k = 1; k <= fb::MaxKeys && keys[static_cast<std::size_t>(k - 1)].KeyLen; ++k) {
        const std::size_t at = keyAt(k, keys);
        if (at < rec.size() && static_cast<unsigned char>(rec[at]) > keys[static_cast<std::size_t>(k - 1)].KeyLen)
          return false;
      }
      return true;
    };
  }
  RepairResult r;
  FbRepair(base, shape, r);
  if (!FbOk) {
    if (!r.Problem.empty()) err << r.Problem << "\n";
    Check();
  }
  out << r.Records << (r.Records == 1 ? " record" : " records") << " kept, " << r.SlotsDropped
      << (r.SlotsDropped == 1 ? " slot" : " slots") << " dropped";
  if (r.Renumbered) out << ", records renumbered";
  if (r.JournalReplayed) out << ", the journal replayed first";
  if (r.JournalDiscarded) out << ", a journal that could not be replayed discarded";
  out << "\n";
}

}  // namespace

void SetTavdbKeysOf(TavdbKeysOf keysOf) { KeysOf = std::move(keysOf); }
void SetTavdbRepairShapeOf(TavdbRepairShapeOf shapeOf) { RepairShapeOf = std::move(shapeOf); }

int TavdbRun(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  std::vector<std::string> a;
  bool journal = false, reverse = false;
  for (const std::string& s : args) {
    if (s == "--journal")
      journal = true;
    else if (s == "--reverse")
      reverse = true;
    else
      a.push_back(s);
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
    err << f.Code << " " << FbErrorText(f.Code) << "\n";
    return 1;
  }
  if (!FbStartUp("C:\\", PagestackDefaultBuffers, err)) return 1;
  int rc = 0;
  try {
    if (cmd == "create")
      Create(base, a);
    else if (cmd == "load" && a.size() == 2)
      Load(base, journal, in, out);
    else if (cmd == "keys" && a.size() == 3)
      Keys(base, a[2], reverse, out);
    else if (cmd == "find" && a.size() == 4)
      Find(base, a[2], a[3], out);
    else if (cmd == "get" && a.size() == 3)
      Get(base, a[2], out);
    else if (cmd == "delete" && a.size() == 3)
      Delete(base, a[2], journal);
    else if (cmd == "check" && a.size() == 2) {
      if (!CheckAll(base, out)) throw Failure{FbErrIndexCorrupt};
    } else if (cmd == "dump" && a.size() == 2) {
      Session s(base, false);
      FbDump(s.Fb(), out);
      s.Close();
    } else if (cmd == "repair" && a.size() != 3) {
      RepairFiles(base, a, out, err);
    } else if (cmd == "replay" && a.size() == 2) {
      Session s(base, false);  // the open replays a leftover journal
      s.Close();
    } else {
      err << Usage;
      rc = 1;
    }
  } catch (const Failure& f) {
    err << f.Code << " " << FbErrorText(f.Code) << "\n";
    rc = 1;
  }
  FbCloseAll();
  PagestackRelease();
  return rc;
}
