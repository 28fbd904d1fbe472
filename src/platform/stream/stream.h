// Object streams: little-endian fields, length-prefixed strings and objects
// stored as a 16-bit type number followed by the object's own fields. Errors
// (bad type number, short read, failed write) set Status and never throw;
// after an error every read gives zeros and every write is ignored until Reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum StreamStatus : int {
  stOk = 0,
  stError = -1,       // access error (open, seek, ...)
  stInitError = -2,   // the stream could not be set up
  stReadError = -3,   // read beyond the end
  stWriteError = -4,  // the write failed
  stGetError = -5,    // Get of a type number that is not registered
  stPutError = -6,    // Put of an object whose type is not registered
};

class TStream;

// Anything that can be written with Put and read back with Get.
class TStreamable {
 public:
  virtual ~TStreamable() = default;
  virtual uint16_t StreamType() const = 0;   // the registered type number
  virtual void Store(TStream& s) const = 0;  // writes the object's fields
};

// A registered type: its number and the routine that builds an object from a
// stream (reads the fields Store wrote; returns nullptr on failure).
struct TStreamRec {
  uint16_t ObjType = 0;
  TStreamable* (*Load)(TStream& s) = nullptr;
};

// Registers a type; false when the number is 0 or already taken by another loader.
bool RegisterType(const TStreamRec& rec);
const TStreamRec* FindType(uint16_t objType);

class TStream {
 public:
  virtual ~TStream() = default;

  int Status = stOk;
  int ErrorInfo = 0;
  void Error(int code, int info);
  void Reset() {
    Status = stOk;
    ErrorInfo = 0;
  }
  bool Ok() const { return Status == stOk; }

  // Raw bytes; a short read zero-fills the rest and sets stReadError.
  void Read(void* buffer, std::size_t count);
  void Write(const void* buffer, std::size_t count);

  virtual int64_t GetPos() = 0;
  virtual int64_t GetSize() = 0;
  virtual void Seek(int64_t pos) = 0;
  virtual void Truncate() = 0;  // cuts the stream at the current position
  virtual void Flush() {}

  uint8_t ReadByte();
  uint16_t ReadWord();
  uint32_t ReadLong();
  int16_t ReadInt();
  void WriteByte(uint8_t v);
  void WriteWord(uint16_t v);
  void WriteLong(uint32_t v);
  void WriteInt(int16_t v) { WriteWord(static_cast<uint16_t>(v)); }

  // Length byte then the characters (at most 255; longer strings are a write error).
  std::string ReadStr();
  void WriteStr(std::string_view s);
  // A string[n] field: the length byte and exactly n bytes of room.
  std::string ReadStrField(std::size_t n);
  void WriteStrField(std::string_view s, std::size_t n);

  // Objects: Put writes the type number (0 for nullptr) and the fields; Get
  // returns a new object owned by the caller, nullptr for 0 or on error.
  void Put(const TStreamable* obj);
  TStreamable* Get();

 protected:
  virtual std::size_t DoRead(void* buffer, std::size_t count) = 0;  // bytes read
  virtual bool DoWrite(const void* buffer, std::size_t count) = 0;
};

// Open modes of the DOS stream.
enum : int {
  stCreate = 0x3C00,  // create or truncate, read/write
  stOpenRead = 0x3D00,
  stOpenWrite = 0x3D01,
  stOpen = 0x3D02,  // read/write
};

// A file stream by DOS path. A failed open sets stInitError with the DOS error
// code as ErrorInfo.
class TDosStream : public TStream {
 public:
  TDosStream(std::string_view dosPath, int mode);
  ~TDosStream() override;
  TDosStream(const TDosStream&) = delete;
  TDosStream& operator=(const TDosStream&) = delete;

  int64_t GetPos() override;
  int64_t GetSize() override;
  void Seek(int64_t pos) override;
  void Truncate() override;
  void Flush() override;  // fsync

 protected:
  std::size_t DoRead(void* buffer, std::size_t count) override;
  bool DoWrite(const void* buffer, std::size_t count) override;

 private:
  int handle_ = -1;
};

// A DOS stream with a write-back buffer of the given size (1024 for the
// system's configuration and batch files).
class TBufStream : public TDosStream {
 public:
  TBufStream(std::string_view dosPath, int mode, std::size_t bufSize);
  ~TBufStream() override;

  int64_t GetPos() override;
  int64_t GetSize() override;
  void Seek(int64_t pos) override;
  void Truncate() override;
  void Flush() override;

 protected:
  std::size_t DoRead(void* buffer, std::size_t count) override;
  bool DoWrite(const void* buffer, std::size_t count) override;

 private:
  bool FlushBuffer();
  std::vector<uint8_t> buf_;  // pending writes
  std::size_t cap_;
};

// A stream in memory (tests, clipboard, nested records).
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

  int64_t GetPos() override { return static_cast<int64_t>(pos_); }
  int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }
  void Seek(int64_t pos) override;
  void Truncate() override { data_.resize(pos_); }
  const std::vector<uint8_t>& Bytes() const { return data_; }

 protected:
  std::size_t DoRead(void* buffer, std::size_t count) override;
  bool DoWrite(const void* buffer, std::size_t count) override;

 private:
  std::vector<uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace tv
