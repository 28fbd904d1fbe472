// Distrusts every byte of a journal: a sound Fileblock with two indexes is
// opened beside the fuzzed journal, which the open replays (or refuses);
// then the files are checked and walked.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fileblock/check.h"
#include "fileblock/descriptor.h"
#include "fileblock/fileblock.h"
#include "platform/dos/drives.h"

namespace {

std::vector<char> Read(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before FbOpen looks at it.
void Write(const char* name, const void* p, std::size_t n) {
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(static_cast<const char*>(p), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The sound files are built on the first call only and kept in memory for the later ones.
  static std::vector<char> base, index;
  if (base.empty()) {
    char tmpl[] = "/tmp/tavfuzz.XXXXXX";
    if (!::mkdtemp(tmpl) || ::chdir(tmpl) != 0) abort();
    dos::Drive c;
    c.Letter = 'C';
    c.Host = tmpl;
    dos::SetDriveTable({c});
    PagestackInit(8);
    FbInit();
    KeyTable keys{};
    keys[0] = {4, false};
    keys[1] = {2, true};
    Fileblock fb = nullptr;
    FbCreate(fb, "J", 24, 2, keys);
    for (int i = 0; i < 80; ++i) {
      std::int32_t rec = 0;
      char body[24] = {static_cast<char>(i)};
      FbAddRecord(fb, rec, body);
      // Index 1 gets 80 different keys, 1000 to 1079. Index 2 gets only the letters a to e, 16
      // entries each, so equal keys are covered too.
      FbInsertKey(fb, 1, rec, std::to_string(1000 + i));
      FbInsertKey(fb, 2, rec, std::string(1, static_cast<char>('a' + i % 5)));
    }
    FbClose(fb);
    // Read after the close, when the files are complete.
    base = Read("J.DB3");
    index = Read("J.IX");
  }
  // All three files are written anew for each input, since replaying and closing may change them
  // and a result must depend on its own input alone.
  Write("J.DB3", base.data(), base.size());
  Write("J.IX", index.data(), index.size());
  Write("J.DIA", data, size);
  FbInit();
  Fileblock fb = nullptr;
  FbOpen(fb, "J");
  if (FbOk) {
    (void)FbCheck(fb);
    std::int32_t rec = 0;
    std::string key;
    FbResetKey(fb, 1);
    // Limited to 100 steps, above the 80 keys, so a replayed page with circular links cannot keep
    // the walk going.
    for (int i = 0; i < 100 && FbOk; ++i) FbNextKey(fb, 1, rec, key);
    FbClose(fb);
  }
  FbCloseAll();
  return 0;
}
