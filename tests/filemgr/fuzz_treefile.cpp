// Any bytes as TAV.TRE: refused or read into a sound window, which writes
// back to bytes that read the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "filemgr/treefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FileManagerImage w;
  std::string why;
  if (!DecodeTreeFile(bytes, w, why)) return 0;
  const TDirCollection& t = w.Tree.Dirs;
  if (!t.Sound() || t.Count() == 0) __builtin_trap();
  for (int i = 0; i < t.Count(); ++i) (void)t.Line(i, true);
  std::string again = EncodeTreeFile(w);
  FileManagerImage w2;
  if (!DecodeTreeFile(again, w2, why) || EncodeTreeFile(w2) != again) __builtin_trap();
  return 0;
}
