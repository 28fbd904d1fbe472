/*
 * Checks the byte layout of stream fields, the storing and loading of nested objects, the type
 * registry and the file streams. Put writes an object's type number and then calls its Store; Get
 * reads the number, finds the registered loader and lets it read the fields. Errors are kept in
 * the stream's Status, which the tests check after the calls. The file test first maps drive C: to
 * a temporary directory, since the streams there take DOS paths.
 */
#include "platform/stream/stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos/drives.h"

using namespace tv;

namespace {

// A small object with a nested one, as the views store their children.
struct TPoint : TStreamable {
  int16_t X = 0, Y = 0;
  std::string Label;
  // Owned: the destructor deletes it and with it the rest of the chain, so it must come from new
  // or be null.
  TPoint* Next = nullptr;
  ~TPoint() override { delete Next; }
  // The number is CF07h, which is why the broken inputs below begin with the bytes 07 CF.
  uint16_t StreamType() const override { return 52999; }
  // Load must read the fields in this same order, as nothing in the data marks where one ends. A
  // null Next is stored as "no object" and ends the chain.
  void Store(TStream& s) const override {
    s.WriteInt(X);
    s.WriteInt(Y);
    s.WriteStr(Label);
    s.Put(Next);
  }
  static TStreamable* Load(TStream& s) {
    auto* p = new TPoint;
    p->X = s.ReadInt();
    p->Y = s.ReadInt();
    p->Label = s.ReadStr();
    TStreamable* n = s.Get();
    p->Next = dynamic_cast<TPoint*>(n);
    // An object of another type cannot become Next, so it is freed here instead of being lost.
    if (n && !p->Next) delete n;
    return p;
  }
};

struct TUnregistered : TStreamable {
  uint16_t StreamType() const override { return 777; }
  void Store(TStream&) const override {}
};

// Registered during static initialization, before the tests run; ObjectsRoundTrip asserts the
// result.
const bool registered = RegisterType({52999, &TPoint::Load});

}  // namespace

TEST(Stream, FieldsAreLittleEndian) {
  TMemoryStream m;
  m.WriteByte(0x12);
  m.WriteWord(0x3456);
  m.WriteLong(0x789ABCDE);
  m.WriteInt(-2);
  m.WriteStr("AB");
  m.WriteStrField("xy", 4);
  ASSERT_TRUE(m.Ok());
  // The string is a length byte and its characters. The field of size 4 takes 5 bytes: the length
  // 2, "xy" and two zeros to fill it up.
  std::vector<uint8_t> want = {0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF,
                               2,    'A',  'B',  2,    'x',  'y',  0,    0};
  EXPECT_EQ(m.Bytes(), want);
  m.Seek(0);
  EXPECT_EQ(m.ReadByte(), 0x12);
  EXPECT_EQ(m.ReadWord(), 0x3456);
  EXPECT_EQ(m.ReadLong(), 0x789ABCDEu);
  EXPECT_EQ(m.ReadInt(), -2);
  EXPECT_EQ(m.ReadStr(), "AB");
  EXPECT_EQ(m.ReadStrField(4), "xy");
  EXPECT_TRUE(m.Ok());
}

TEST(Stream, ObjectsRoundTrip) {
  ASSERT_TRUE(registered);
  TPoint a;
  a.X = -5;
  a.Y = 300;
  a.Label = "first";
  a.Next = new TPoint;
  a.Next->Label = std::string(255, '\xDB');  // the longest string, code page 437 bytes
  TMemoryStream m;
  m.Put(&a);
  // A null is a record of its own; reading it back gives null with the status still good, unlike
  // the null of a failed Get.
  m.Put(nullptr);
  ASSERT_TRUE(m.Ok());
  m.Seek(0);
  TStreamable* got = m.Get();
  ASSERT_NE(got, nullptr);
  auto* p = dynamic_cast<TPoint*>(got);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->X, -5);
  EXPECT_EQ(p->Y, 300);
  EXPECT_EQ(p->Label, "first");
  ASSERT_NE(p->Next, nullptr);
  EXPECT_EQ(p->Next->Label, a.Next->Label);
  EXPECT_EQ(p->Next->Next, nullptr);
  EXPECT_EQ(m.Get(), nullptr);
  EXPECT_TRUE(m.Ok());
  // p is the same object, and its destructor frees Next as well.
  delete got;
}

// Each input stops the read at a different point. With 07 CF 01 00 the type and X are there but Y
// is missing; in the longer one X and Y are 0 and the string claims 5 characters with one byte
// left.
TEST(Stream, BadInputIsAStatusNeverACrash) {
  struct Case {
    std::vector<uint8_t> Bytes;
    int Status;
    const char* Why;
  } cases[] = {
      {{0x39, 0x30}, stGetError, "type 12345 is not registered"},
      {{0x07, 0xCF, 1, 0}, stReadError, "object cut short"},
      {{0x07, 0xCF, 0, 0, 0, 0, 5, 'a'}, stReadError, "string longer than the rest"},
      {{0x07}, stReadError, "type number cut short"},
      {{}, stReadError, "empty"},
  };
  for (const Case& c : cases) {
    TMemoryStream m(c.Bytes);
    TStreamable* obj = m.Get();
    EXPECT_EQ(obj, nullptr) << c.Why;
    EXPECT_EQ(m.Status, c.Status) << c.Why;
    delete obj;
    // After an error reads give zeros and nothing more happens.
    EXPECT_EQ(m.ReadLong(), 0u) << c.Why;
    EXPECT_EQ(m.ReadStr(), "") << c.Why;
  }
  TMemoryStream m;
  TUnregistered u;
  m.Put(&u);
  EXPECT_EQ(m.Status, stPutError);
  // ErrorInfo names the type number that could not be stored.
  EXPECT_EQ(m.ErrorInfo, 777);
  TMemoryStream w;
  w.WriteStr(std::string(256, 'x'));  // no length byte can hold it: refused, not cut
  EXPECT_EQ(w.Status, stWriteError);
  // Not even a length byte may be written before the refusal.
  EXPECT_TRUE(w.Bytes().empty());
  TMemoryStream f;
  f.WriteStrField("toolong", 3);
  EXPECT_EQ(f.Status, stWriteError);
}

TEST(Stream, Registry) {
  EXPECT_FALSE(RegisterType({0, &TPoint::Load}));     // 0 means "no object"
  EXPECT_TRUE(RegisterType({52999, &TPoint::Load}));  // the same again is fine
  // The same number with a different loader is refused, so a registered type cannot be replaced.
  EXPECT_FALSE(RegisterType({52999, [](TStream&) -> TStreamable* { return nullptr; }}));  // taken
  EXPECT_NE(FindType(52999), nullptr);
  EXPECT_EQ(FindType(4242), nullptr);
}

TEST(Stream, DosAndBufferedFileStreams) {
  char tmpl[] = "/tmp/tavstrXXXXXX";
  ASSERT_TRUE(::mkdtemp(tmpl));
  std::string dir = tmpl;
  std::vector<dos::Drive> drives;
  std::string err;
  ASSERT_TRUE(dos::ParseDriveTable("C=" + dir, drives, err)) << err;
  dos::SetDriveTable(drives);
  {
    // The inner block destroys the stream before the host file is read below, so that data still
    // in its buffer has been written. The 300 lines of 10 bytes make 3000 bytes, nearly three
    // buffers of 1024.
    TBufStream s("C:\\TAVCPROG.BAT", stCreate, 1024);
    ASSERT_TRUE(s.Ok());
    for (int i = 0; i < 300; ++i) s.Write("ECHO OFF\r\n", 10);  // more than one buffer
    EXPECT_EQ(s.GetSize(), 3000);
    s.Seek(0);
    char head[8];
    s.Read(head, 8);
    EXPECT_EQ(std::string(head, 8), "ECHO OFF");
  }
  std::ifstream in(dir + "/TAVCPROG.BAT", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str().size(), 3000u);
  {
    TDosStream r("C:\\TAVCPROG.BAT", stOpenRead);
    ASSERT_TRUE(r.Ok());
    char buf[4000];
    // Only 3000 of the 4000 bytes exist, so the last byte of buf comes from the zero fill.
    r.Read(buf, sizeof buf);  // short read: the rest is zeros, the status says so
    EXPECT_EQ(r.Status, stReadError);
    EXPECT_EQ(buf[3999], 0);
  }
  TDosStream missing("C:\\NONE.CFG", stOpenRead);
  EXPECT_EQ(missing.Status, stInitError);
  // These are DOS error codes: 2 is file not found, and 3 below is path not found, as the
  // directory itself is missing.
  EXPECT_EQ(missing.ErrorInfo, 2);
  TDosStream nodir("C:\\NODIR\\X", stCreate);
  EXPECT_EQ(nodir.ErrorInfo, 3);
  (void)std::system(("rm -rf '" + dir + "'").c_str());
}
