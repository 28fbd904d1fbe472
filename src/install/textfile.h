// DOS text files as the installer reads and writes them on the host.
#pragma once

#include <string>
#include <vector>

struct TextFile {
  std::vector<std::string> Lines;
  bool Crlf = true;  // line ends to write back: as the file had them, CR LF for new files
};

// The host path of name in folder: an existing entry whose name matches
// without regard to case (an exact match first), else folder/name.
std::string FindNoCase(const std::string& folder, const std::string& name);

// True when path exists and is a regular file.
bool IsRegularFile(const std::string& path);
// True when anything (a symbolic link included) has that name.
bool FileOrLinkExists(const std::string& path);

// Reads the lines of a text file (CR LF or LF ends, a Ctrl-Z ends it).
bool ReadTextFile(const std::string& path, TextFile& file);
// The same on the file's bytes, and the bytes the lines are written as.
void ParseTextFile(std::string bytes, TextFile& file);
std::string RenderTextFile(const TextFile& file);

// Writes the lines to a new file beside path, flushes it and renames it over
// path, so that a failure leaves the old file as it was.
bool WriteTextFile(const std::string& path, const TextFile& file);

// Byte-for-byte copy of from to a new file to (through a temporary file).
bool CopyFileBytes(const std::string& from, const std::string& to);

// Whether both files can be read and hold the same bytes.
bool SameFileBytes(const std::string& a, const std::string& b);

// Whether an existing file may be written: DOS refuses a read-only one
// (owner write permission off), the host one the user may not write.
bool WritableFile(const std::string& path);

// The first of stem.001 .. stem.999 that folder does not hold (in any
// case), for an older backup to move to; "" when all are taken.
std::string FreeNumberedName(const std::string& folder, const std::string& stem);
