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

// Reads the lines of a text file (CR LF or LF ends, a final Ctrl-Z ends it).
bool ReadTextFile(const std::string& path, TextFile& file);

// Writes the lines to a new file beside path, flushes it and renames it over
// path, so that a failure leaves the old file as it was.
bool WriteTextFile(const std::string& path, const TextFile& file);

// Byte-for-byte copy of from to a new file to (through a temporary file).
bool CopyFileBytes(const std::string& from, const std::string& to);
