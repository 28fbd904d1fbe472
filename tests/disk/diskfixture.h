// The FAT fixtures (images made by mkfs.fat and mtools, with the tables
// mtools and sleuthkit gave for them), scratch copies that a test may damage,
// and the tools that serve as oracles where they are installed.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "disk/disk.h"
#include "platform/dos/drives.h"
#include "support/files.h"

namespace disktest {

inline const char* const Images[] = {"fat12-1440k", "fat12-360k", "fat16-18m"};

inline std::string FixturePath(const std::string& rel) {
  return std::string(TAV_SOURCE_DIR) + "/tests/fixtures/fat/" + rel;
}

// Rows of a fixture table as column -> value.
using Row = std::map<std::string, std::string>;
inline std::vector<Row> ReadTable(const std::string& image, const std::string& table) {
  std::ifstream in(FixturePath(image + "/" + table));
  std::vector<Row> rows;
  std::vector<std::string> names;
  std::string line;
  auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::stringstream ss(l);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    if (!l.empty() && l.back() == '\t') cells.emplace_back();
    return cells;
  };
  if (std::getline(in, line)) names = split(line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells = split(line);
    Row row;
    for (std::size_t i = 0; i < names.size(); ++i) row[names[i]] = i < cells.size() ? cells[i] : "";
    rows.push_back(row);
  }
  return rows;
}

// The value column of a GEOMETRY.txt field ("bytes per sector").
inline std::string Geometry(const std::string& image, const std::string& field) {
  std::ifstream in(FixturePath(image + "/GEOMETRY.txt"));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0 && line.size() > field.size() && line[field.size()] == ' ') {
      std::istringstream ls(line.substr(33));
      std::string value;
      ls >> value;
      return value;
    }
  return "";
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Maps letters to host paths (images or folders) as the only drives.
inline void MapDrives(const std::string& table) {
  std::vector<dos::Drive> drives;
  std::string error;
  ASSERT_TRUE(dos::ParseDriveTable(table, drives, error)) << error;
  dos::SetDriveTable(drives);
}

// Bytes written into an image at an offset.
inline void Patch(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit value as the two bytes of a field.
inline std::string Word(uint16_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

// Private copies of the images in a scratch folder of their own.
class ImageCopies {
 public:
  // A copy of a fixture image (the FAT16 one unpacked).
  std::string Copy(const std::string& image) {
    std::string path = New();
    if (image == "fat16-18m") {
      std::string cmd = "gzip -dc " + Quote(FixturePath("fat16-18m.img.gz")) + " > " + Quote(path);
      EXPECT_EQ(std::system(cmd.c_str()), 0);
    } else {
      WriteBytes(path, ReadBytes(FixturePath(image + ".img")));
    }
    return path;
  }
  // The path of a new scratch file (not made).
  std::string New() { return dir_ / ("image" + std::to_string(++count_)); }

 private:
  ScratchDir dir_;
  int count_ = 0;
};

class DiskTest : public ::testing::Test {
 protected:
  std::string Copy(const std::string& image) { return images_.Copy(image); }
  std::string NewScratch() { return images_.New(); }
  // A copy mapped as drive A: (the only drive).
  std::string MapCopy(const std::string& image) {
    std::string path = Copy(image);
    MapDrives("A=" + path);
    return path;
  }
  ImageCopies images_;
};

}  // namespace disktest
