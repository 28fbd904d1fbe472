// Drive C: on a fresh folder per test, also the host's current directory,
// so that Fileblock names stay short (names are cut at 64 characters), name
// the same files for the record manager and the test, and tests never share
// files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fileblock/descriptor.h"
#include "fileblock/fileblock.h"
#include "support/scratchdrives.h"

// Key and record number of every entry of index k, in key order.
using Entries = std::vector<std::pair<std::string, std::int32_t>>;
inline Entries WalkIndex(Fileblock fb, int k = 1) {
  Entries out;
  FbResetKey(fb, k);
  std::int32_t rec = 0;
  std::string key;
  for (FbNextKey(fb, k, rec, key); FbOk; FbNextKey(fb, k, rec, key)) out.emplace_back(key, rec);
  return out;
}

class Scratch : public ScratchDrives {
 protected:
  void SetUp() override {
    ScratchDrives::SetUp();
    std::filesystem::current_path(Root);
    FbInit();
    PagestackInit(Buffers());
  }
  void TearDown() override {
    FbCloseAll();
    PagestackRelease();
    fb::Faults = nullptr;
    ScratchDrives::TearDown();
  }
  virtual int Buffers() const { return PagestackDefaultBuffers; }

  static std::vector<unsigned char> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Spit(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static KeyTable Keys(std::initializer_list<KeyDef> defs) {
    KeyTable t{};
    int i = 0;
    for (const KeyDef& d : defs) t[i++] = d;
    return t;
  }

  // A record whose first bytes are the text, zero-padded to RecLen.
  static std::vector<unsigned char> Record(std::int32_t recLen, const std::string& text) {
    std::vector<unsigned char> r(recLen, 0);
    std::copy(text.begin(), text.begin() + std::min<std::size_t>(text.size(), recLen), r.begin());
    return r;
  }
};
