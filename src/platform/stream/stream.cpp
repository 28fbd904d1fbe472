// Stored field forms (all little-endian):
//
// | Form          | Size   | Meaning                                           |
// |---------------|--------|---------------------------------------------------|
// | byte          | 1      |                                                   |
// | word / int    | 2      | unsigned / signed 16-bit                          |
// | long / longint| 4      | unsigned / signed 32-bit                          |
// | string        | 1 + n  | length byte n (0-255), then n characters          |
// | string[n]     | 1 + n  | length byte, then n bytes of room (rest zeros)    |
// | object        | 2 + .. | type number (0 = none), then the object's fields  |
#include "platform/stream/stream.h"

#include <cstring>
#include <map>

#include "platform/base/littleendian.h"

namespace tv {

namespace {
// Built on first use, so a type can be registered from a static initializer in another file
// whatever order those run in.
std::map<uint16_t, TStreamRec>& Registry() {
  static std::map<uint16_t, TStreamRec> reg;
  return reg;
}
}  // namespace

bool RegisterType(const TStreamRec& rec) {
  if (rec.ObjType == 0 || !rec.Load) return false;
  // emplace keeps an existing entry, so registering the same loader twice succeeds and a different
  // loader for a taken number is refused.
  auto [it, inserted] = Registry().emplace(rec.ObjType, rec);
  return inserted || it->second.Load == rec.Load;
}

// The pointer stays good as more types are registered, because std::map does not move its nodes.
const TStreamRec* FindType(uint16_t objType) {
  auto it = Registry().find(objType);
  return it == Registry().end() ? nullptr : &it->second;
}

void TStream::Error(int code, int info) {
  if (Status != stOk) return;  // the first error is the one that counts
  Status = code;
  ErrorInfo = info;
}

void TStream::Read(void* buffer, std::size_t count) {
  if (count == 0) return;
  // After an earlier error DoRead is not called at all and the whole buffer becomes zeros, so the
  // field readers below return 0 rather than uninitialized bytes.
  std::size_t got = Status == stOk ? DoRead(buffer, count) : 0;
  if (got < count) {
    std::memset(static_cast<uint8_t*>(buffer) + got, 0, count - got);
    Error(stReadError, 0);
  }
}

void TStream::Write(const void* buffer, std::size_t count) {
  if (Status != stOk || count == 0) return;
  if (!DoWrite(buffer, count)) Error(stWriteError, 0);
}

uint8_t TStream::ReadByte() {
  uint8_t b[1];
  Read(b, 1);
  return b[0];
}

uint16_t TStream::ReadWord() {
  uint8_t b[2];
  Read(b, 2);
  return base::GetWord(b);
}

uint32_t TStream::ReadLong() {
  uint8_t b[4];
  Read(b, 4);
  return base::GetLong(b);
}

int16_t TStream::ReadInt() { return static_cast<int16_t>(ReadWord()); }

void TStream::WriteByte(uint8_t v) { Write(&v, 1); }

void TStream::WriteWord(uint16_t v) {
  uint8_t b[2];
  base::PutWord(b, v);
  Write(b, 2);
}

void TStream::WriteLong(uint32_t v) {
  uint8_t b[4];
  base::PutLong(b, v);
  Write(b, 4);
}

std::string TStream::ReadStr() {
  std::size_t n = ReadByte();
  std::string s(n, '\0');
  Read(s.data(), n);
  // A short read leaves zero padding in s, so the result is emptied instead of returning a partial
  // string.
  if (Status != stOk) s.clear();
  return s;
}

void TStream::WriteStr(std::string_view s) {
  if (s.size() > 255) {
    Error(stWriteError, 0);
    return;
  }
  WriteByte(static_cast<uint8_t>(s.size()));
  Write(s.data(), s.size());
}

std::string TStream::ReadStrField(std::size_t n) {
  std::size_t len = ReadByte();
  std::string room(n, '\0');
  // The whole room is consumed whatever the length byte says, so the next field starts in the
  // right place: with n = 8 and length 3, 9 bytes are read and 3 characters returned.
  Read(room.data(), n);
  if (Status != stOk) return {};
  if (len > n) len = n;  // a length beyond the room is taken as the room
  room.resize(len);
  return room;
}

void TStream::WriteStrField(std::string_view s, std::size_t n) {
  // Limiting n to 255 also keeps the padding within the zeros table. For "abc" and n = 8 the
  // output is 1 + 3 + 5 = 9 bytes.
  if (s.size() > n || n > 255) {
    Error(stWriteError, 0);
    return;
  }
  WriteStr(s);
  static const uint8_t zeros[256] = {};
  Write(zeros, n - s.size());
}

void TStream::Put(const TStreamable* obj) {
  if (!obj) {
    WriteWord(0);
    return;
  }
  uint16_t type = obj->StreamType();
  // Checked before anything is written, so an unknown type leaves no number without fields in the
  // stream; ErrorInfo holds the type.
  if (!FindType(type)) {
    Error(stPutError, type);
    return;
  }
  WriteWord(type);
  obj->Store(*this);
}

TStreamable* TStream::Get() {
  uint16_t type = ReadWord();
  if (Status != stOk || type == 0) return nullptr;
  const TStreamRec* rec = FindType(type);
  if (!rec) {
    Error(stGetError, type);
    return nullptr;
  }
  TStreamable* obj = rec->Load(*this);
  if (Status != stOk) {  // a half-read object is not handed out
    delete obj;
    return nullptr;
  }
  return obj;
}

// --- memory stream ---

void TMemoryStream::Seek(int64_t pos) {
  // The end itself is a valid position, for appending. Refusing anything beyond keeps pos_ <=
  // data_.size(), which the subtraction in DoRead needs to avoid wrapping.
  if (pos < 0 || static_cast<uint64_t>(pos) > data_.size()) {
    Error(stError, 0);
    return;
  }
  pos_ = static_cast<std::size_t>(pos);
}

std::size_t TMemoryStream::DoRead(void* buffer, std::size_t count) {
  std::size_t n = std::min(count, data_.size() - pos_);
  if (n == 0) return 0;
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

bool TMemoryStream::DoWrite(const void* buffer, std::size_t count) {
  if (count == 0) return true;
  // Overwrites in place and grows only for the part past the end: with 10 bytes and pos_ 8,
  // writing 4 gives 12 bytes and pos_ 12.
  if (pos_ + count > data_.size()) data_.resize(pos_ + count);
  std::memcpy(data_.data() + pos_, buffer, count);
  pos_ += count;
  return true;
}

}  // namespace tv
