// Repair and condense: a new set of files from the records of the data file.
//
// The order of the steps keeps a usable set under the names at every moment:
//  1. a leftover journal is replayed by an open (or, when that fails, kept
//     aside to be discarded); the old files are then locked;
//  2. the shape is read: the record length from the form or the data header,
//     the key table from the form or the index headers;
//  3. the records in use are read slot by slot and written in that order to
//     the new set ("~" and the first seven letters of the name), keys built
//     anew (an upgrade carries each record into the new layout first); the
//     new set is flushed and closed;
//  4. the old data file is marked in use, so that the old data never opens
//     with the new index; the journal goes; the new index takes the old
//     one's name, then the new data file takes the data file's.
// A failure before step 4 removes the new set and leaves the old one as it
// was; a crash inside step 4 leaves files that a second repair mends.
#include <vector>

#include "fileblock/descriptor.h"
#include "fileblock/fileblock.h"
#include "fileblock/names.h"
#include "fileblock/page.h"
#include "platform/base/littleendian.h"

using namespace fb;

namespace {

// The name of the new set: the old one's folder, "~" and its first seven
// letters, so that it is a DOS name beside it.
std::string NewSetName(const std::string& dataPath) {
  const std::size_t slash = dataPath.find_last_of("\\:");
  const std::string dir = slash == std::string::npos ? "" : dataPath.substr(0, slash + 1);
  std::string name = dataPath.substr(slash == std::string::npos ? 0 : slash + 1);
  name = name.substr(0, name.find('.'));
  return dir + "~" + name.substr(0, 7);
}

// The headers of the index file in row 0, in index order: sound or not.
struct IndexHeaders {
  std::vector<KeyDef> Keys;  // [k - 1]
  bool Sound = true;
};

// Only the page size (which tells the key length) and the duplicates flag
// make the key table; the counts may be damaged without losing it.
IndexHeaders ReadIndexHeaders(const std::string& path, int keyCount) {
  IndexHeaders out;
  File f;
  f.Path = path;
  if (keyCount <= 0 || !FileOpen(f)) {
    out.Sound = keyCount <= 0;
    FbResetStatus();
    return out;
  }
  std::int64_t at = 0;
  for (int k = 1; k <= keyCount && out.Sound; ++k) {
    unsigned char ih[IndexHeaderSize];
    if (!FileRead(f, at, ih, sizeof ih)) {
      out.Sound = false;
      break;
    }
    const IndexHeader h = UnpackIndexHeader(ih);
    const int keyLen = KeyLenForPageSize(h.PageSize);
    if (keyLen == 0 || h.AllowDups > 1) {
      out.Sound = false;
      break;
    }
    out.Keys.push_back({static_cast<std::uint8_t>(keyLen), h.AllowDups == 1});
    at += h.PageSize;
  }
  FileClose(f);
  FbResetStatus();
  return out;
}

// The slots on the freed chain of a sound header, followed as far as the
// links hold.
std::vector<bool> FreedSlots(const File& data, const DataHeader& h, std::int32_t slots,
                             std::int32_t recLen) {
  std::vector<bool> freed(static_cast<std::size_t>(slots) + 1, false);
  if (!DataHeaderSane(h) || h.RecLen != recLen) return freed;
  std::int32_t slot = h.FreeHead;
  for (std::int32_t n = 0; slot >= 1 && slot <= std::min(h.Allocated, slots) && n < h.FreeCount;
       ++n) {
    if (freed[static_cast<std::size_t>(slot)]) break;
    freed[static_cast<std::size_t>(slot)] = true;
    unsigned char link[4];
    if (!FileRead(data, static_cast<std::int64_t>(slot) * recLen, link, 4)) break;
    slot = base::GetLongInt(link);
  }
  FbResetStatus();
  return freed;
}

bool Refuse(RepairResult& r, std::uint16_t code, std::string problem) {
  FbFail(code);
  r.Problem = std::move(problem);
  return false;
}

std::string KeyTableText(int count, const KeyTable& keys) {
  std::string s;
  for (int k = 0; k < count; ++k)
    s += (k ? " " : "") + std::to_string(keys[static_cast<std::size_t>(k)].KeyLen) +
         (keys[static_cast<std::size_t>(k)].AllowDups ? "d" : "");
  return s.empty() ? "none" : s;
}

class Repair {
 public:
  Repair(std::string_view name, const RepairShape& shape, RepairResult& result)
      : name_(name), names_(SplitName(name)), shape_(shape), r_(result) {}
  ~Repair() { FileClose(data_); }

  bool Run() {
    if (FileLength(names_.Data) < 0) return Refuse(r_, FbErrFileNotFound, "there is no data file");
    data_.Path = names_.Data;
    dos::FileId id;
    if (!FileOpen(data_) || !FileIdentify(data_, id)) return false;
    if (OpenInThisProcess(id)) return Refuse(r_, FbErrAlreadyOpen, "the files are open");
    // The replay opens and closes the files, which would drop a lock held here.
    FileClose(data_);
    TakeJournal();
    if (!FileOpen(data_) || !FileLock(data_)) return false;
    return ReadShape() && WriteNewSet() && SwapIn();
  }

 private:
  // A journal of the last change is replayed by the open; one that cannot
  // be replayed is discarded with the old set.
  void TakeJournal() {
    if (FileLength(names_.Journal) <= 1) return;
    Fileblock fb = nullptr;
    FbOpen(fb, name_);
    if (FbOk) FbClose(fb);
    FbResetStatus();
    r_.JournalReplayed = FileLength(names_.Journal) < 0;
    r_.JournalDiscarded = !r_.JournalReplayed;
  }

  bool ReadShape() {
    unsigned char h[DataHeaderSize];
    if (!FileRead(data_, 0, h, sizeof h)) {
      FbResetStatus();
      return Refuse(r_, FbErrRead, "the data file holds no header");
    }
    header_ = UnpackDataHeader(h);
    const bool recLenSound = header_.RecLen >= MinRecLen && header_.RecLen <= MaxRecLen;
    if (shape_.RecLen) {
      if (recLenSound && header_.RecLen != shape_.RecLen)
        return Refuse(r_, FbErrRecLen,
                      "records of " + std::to_string(header_.RecLen) + " bytes, the form's have " +
                          std::to_string(shape_.RecLen));
      recLen_ = shape_.RecLen;
    } else if (recLenSound) {
      recLen_ = header_.RecLen;
    } else {
      return Refuse(r_, FbErrDataCorrupt, "the record length in the header is damaged: give it");
    }
    const bool keyCountSound = header_.KeyCount <= MaxKeys;
    const IndexHeaders onDisk =
        ReadIndexHeaders(names_.Index, keyCountSound ? header_.KeyCount : 0);
    if (shape_.KeyCount >= 0) {
      keyCount_ = shape_.KeyCount;
      keys_ = shape_.Keys;
      // Sound headers that tell another key table are another layout.
      bool differs = keyCountSound && onDisk.Sound && header_.KeyCount != keyCount_;
      for (std::size_t k = 0; keyCountSound && onDisk.Sound && !differs && k < onDisk.Keys.size();
           ++k)
        differs = onDisk.Keys[k].KeyLen != keys_[k].KeyLen ||
                  onDisk.Keys[k].AllowDups != keys_[k].AllowDups;
      if (differs) {
        KeyTable disk{};
        for (std::size_t k = 0; k < onDisk.Keys.size(); ++k) disk[k] = onDisk.Keys[k];
        return Refuse(r_, FbErrKeyCount,
                      "keys " + KeyTableText(header_.KeyCount, disk) + ", the form's are " +
                          KeyTableText(keyCount_, keys_));
      }
    } else {
      if (!keyCountSound)
        return Refuse(r_, FbErrTooManyKeys,
                      "the key count in the header is damaged: give the key table");
      if (!onDisk.Sound)
        return Refuse(r_, FbErrIndexCorrupt,
                      "an index header lost its key length: give the key table");
      keyCount_ = header_.KeyCount;
      for (std::size_t k = 0; k < onDisk.Keys.size(); ++k) keys_[k] = onDisk.Keys[k];
    }
    if ((shape_.Convert ? shape_.NewKeyCount : keyCount_) > 0 && !shape_.KeyOf)
      return Refuse(r_, FbErrKeyNoKeys, "no rule builds the keys");
    return true;
  }

  bool WriteNewSet() {
    std::int64_t size = 0;
    if (!FileSize(data_, size)) return false;
    // Slots beyond the header's count were added after its last write.
    const std::int32_t slots =
        static_cast<std::int32_t>(std::min<std::int64_t>(size / recLen_ - 1, INT32_MAX - 1));
    const std::vector<bool> freed = FreedSlots(data_, header_, std::max(slots, 0), recLen_);
    newName_ = NewSetName(names_.Data);
    const bool convert = static_cast<bool>(shape_.Convert);
    newKeyCount_ = convert ? shape_.NewKeyCount : keyCount_;
    const KeyTable& newKeys = convert ? shape_.NewKeys : keys_;
    Fileblock fb = nullptr;
    FbCreate(fb, newName_, convert ? shape_.NewRecLen : recLen_, newKeyCount_, newKeys);
    if (!FbOk) return false;
    std::string record(static_cast<std::size_t>(recLen_), '\0');
    bool ok = true;
    for (std::int32_t n = 1; ok && n <= slots; ++n) {
      ok = FileRead(data_, static_cast<std::int64_t>(n) * recLen_, record.data(), recLen_);
      const bool onChain = freed[static_cast<std::size_t>(n)];
      const bool live = shape_.IsLive ? shape_.IsLive(record, onChain, keys_) : !onChain;
      if (!ok || !live) continue;
      std::string stored = convert ? shape_.Convert(record) : record;
      stored.resize(static_cast<std::size_t>(convert ? shape_.NewRecLen : recLen_), '\0');
      std::int32_t recNo = 0;
      FbAddRecord(fb, recNo, stored.data());
      ok = FbOk;
      for (int k = 1; ok && k <= newKeyCount_; ++k) {
        const std::string key = shape_.KeyOf(stored, k, newKeys);
        FbInsertKey(fb, k, recNo, key);
        ok = FbOk;
        if (!ok && FbErrorCode == FbErrDuplicate)
          r_.Problem = "record " + std::to_string(n) + " has the key " + key +
                       " of another in index " + std::to_string(k);
      }
      if (ok) {
        ++r_.Records;
        r_.Renumbered = r_.Renumbered || recNo != n;
      }
    }
    r_.SlotsDropped = std::max(slots, 0) - r_.Records;
    const std::uint16_t code = FbErrorCode;
    FbClose(fb);
    if (ok && FbOk) return true;
    if (!ok) {
      FbResetStatus();
      FbFail(code);
    }
    const std::uint16_t failed = FbErrorCode;
    DiscardNewSet();
    FbResetStatus();
    FbFail(failed);
    return false;
  }

  void DiscardNewSet() {
    const FileNames n = SplitName(newName_);
    FileDiscard(n.Data);
    FileDiscard(n.Index);
    FileDiscard(n.Journal);
  }

  bool SwapIn() {
    const FileNames n = SplitName(newName_);
    unsigned char inUse = 1, was = header_.InUse;
    if (!FileWrite(data_, DataInUseAt, &inUse, 1) || !FileCommit(data_)) {
      DiscardNewSet();
      return false;
    }
    FileDiscard(names_.Journal);
    bool replaced = false;
    auto fail = [&](int dosError) {
      // Until the new index is in, the old set is whole again.
      if (!replaced) {
        FileWrite(data_, DataInUseAt, &was, 1);
        FileCommit(data_);
      }
      DiscardNewSet();
      FbFail(FbErrDos);
      FbDosError = static_cast<std::uint16_t>(dosError);
      r_.Problem = "the new files could not take the old ones' names";
      return false;
    };
    if (newKeyCount_ > 0) {
      if (int e = dos::ReplaceFile(n.Index, names_.Index)) return fail(e);
      replaced = true;
    } else {
      FileDiscard(names_.Index);
    }
    if (int e = dos::ReplaceFile(n.Data, names_.Data)) return fail(e);
    FileClose(data_);
    return DirCommit(names_.Data) && (newKeyCount_ == 0 || DirCommit(names_.Index));
  }

  std::string name_;
  FileNames names_;
  const RepairShape& shape_;
  RepairResult& r_;
  File data_;
  DataHeader header_;
  std::int32_t recLen_ = 0;
  int keyCount_ = 0, newKeyCount_ = 0;
  KeyTable keys_{};
  std::string newName_;
};

}  // namespace

void FbRepair(std::string_view Name, const RepairShape& Shape, RepairResult& Result) {
  FbResetStatus();
  Result = RepairResult{};
  Repair(Name, Shape, Result).Run();
}
