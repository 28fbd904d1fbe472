// Distrusts every byte of a data and an index file: open, walk, search,
// change and check them; any outcome but a crash or an out-of-range access.
// Input: 4-byte little-endian length of the data file, the data file, the
// index file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "fileblock/check.h"
#include "fileblock/descriptor.h"
#include "fileblock/fileblock.h"
#include "platform/dos/drives.h"

namespace {

void Put(const char* name, const std::uint8_t* p, std::size_t n) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(p), n);
}

void Exercise(Fileblock fb) {
  (void)FbCheck(fb);
  for (int k = 1; k <= fb->KeyCount && k <= 3; ++k) {
    std::int32_t rec = 0;
    std::string key;
    FbResetKey(fb, k);
    for (int i = 0; i < 200; ++i) {
      FbNextKey(fb, k, rec, key);
      if (!FbOk) break;
    }
    FbResetKey(fb, k);
    for (int i = 0; i < 200; ++i) {
      FbPrevKey(fb, k, rec, key);
      if (!FbOk) break;
    }
    key = "M";
    FbSearchKey(fb, k, rec, key);
    FbInsertKey(fb, k, 1, "FZ");
    FbRemoveKey(fb, k, 1, "FZ");
    FbFindKey(fb, k, rec, "A");
  }
  std::string buf(static_cast<std::size_t>(fb->Areas[0].SlotSize), '\0');
  FbReadRecord(fb, 1, buf.data());
  std::int32_t rec = 0;
  FbAddRecord(fb, rec, buf.data());
  FbDeleteRecord(fb, 1);
  FbDeleteRecord(fb, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    char tmpl[] = "/tmp/tavfuzz.XXXXXX";
    if (!::mkdtemp(tmpl) || ::chdir(tmpl) != 0) abort();
    dos::Drive c;
    c.Letter = 'C';
    c.Host = tmpl;
    dos::SetDriveTable({c});
    PagestackInit(8);
    return true;
  }();
  (void)ready;
  if (size < 4) return 0;
  std::uint32_t dataLen = 0;
  std::memcpy(&dataLen, data, 4);
  dataLen = std::min<std::uint32_t>(dataLen, static_cast<std::uint32_t>(size - 4));
  Put("F.DB3", data + 4, dataLen);
  Put("F.IX", data + 4 + dataLen, size - 4 - dataLen);
  ::unlink("F.DIA");
  FbInit();
  Fileblock fb = nullptr;
  FbOpen(fb, "F");
  if (FbOk) {
    Exercise(fb);
    FbClose(fb);
  }
  FbCloseAll();
  return 0;
}
