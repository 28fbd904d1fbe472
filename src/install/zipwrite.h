// Writes the distribution archives: members shrunk (method 1, which every
// reader of version 1.0 archives takes) when that makes them smaller, else
// stored.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Method 1 data for bytes: LZW codes of 9 to 13 bits, widened with 256,1
// when a code needs more bits, and a partial clear (256,2) right after the
// code on which the reader fills its table of 8192 entries, written so that
// every reader of the method takes it alike (shrink.cpp).
std::string ShrinkBytes(const std::string& data);

struct ZipInput {
  std::string Name;  // as stored (the installer drops directory parts)
  std::string Data;
  uint32_t UnixMode = 0644;
  std::time_t ModTime = 0;
};

// Writes the archive to path (through a temporary file); false with the
// reason in error when that fails.
bool WriteZipArchive(const std::string& path, const std::vector<ZipInput>& members,
                     std::string& error);
