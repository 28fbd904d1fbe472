// Scratch drives with C: current at its root, an arena of its own for the
// engine, and the settings of the swap engine set back for each test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "exec/swapexec.h"
#include "platform/dos/arena.h"
#include "platform/dos/drives.h"
#include "support/scratchdrives.h"

class ExecTest : public ScratchDrives {
 protected:
  dos::Arena* Heap = nullptr;

  void SetUp() override {
    ScratchDrives::SetUp();
    ASSERT_EQ(dos::ChDir("C:\\"), 0);
    ::setenv("COMSPEC", "/bin/sh", 1);
    ::setenv("OUT", Base.c_str(), 1);
    ::setenv("TAV_BATCH_PROGRAM", (std::string(TAV_BINARY_DIR) + "/tav-launch").c_str(), 1);
    Heap = new dos::Arena(96u << 20);
    SwapArena = Heap;
    UseEmsSwap = true;
    EmsStandInPages = 0;
    QuietEmsSwap = true;
    AllowFloppySwap = false;
    SetShowMessages(true);
  }
  void TearDown() override {
    SwapArena = nullptr;
    delete Heap;
    ::unsetenv("COMSPEC");
    ::unsetenv("OUT");
    ScratchDrives::TearDown();
  }

  // Fills n bytes of the arena with a pattern that depends on the seed.
  uint8_t* Fill(std::size_t n, uint32_t seed) {
    auto* p = static_cast<uint8_t*>(Heap->MemAlloc(n));
    uint32_t x = seed;
    for (std::size_t i = 0; i < n; ++i) {
      x = x * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(x >> 24);
    }
    return p;
  }
  static bool Same(const uint8_t* p, std::size_t n, uint32_t seed) {
    uint32_t x = seed;
    for (std::size_t i = 0; i < n; ++i) {
      x = x * 1664525u + 1013904223u;
      if (p[i] != static_cast<uint8_t>(x >> 24)) return false;
    }
    return true;
  }
  static long RssKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
  }
  void Script(const std::string& rel, const std::string& body) {
    std::string p = Root + "/" + rel;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    ::chmod(p.c_str(), 0755);
  }
};
