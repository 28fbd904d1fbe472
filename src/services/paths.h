#pragma once
// Routines on DOS paths as the system keeps them ("C:\TAVORA\TAV.CFG") and on
// drive letters. The DOS layer's own path helpers translate to the host; these
// are the system's.
#include <string>

// Replaces the extension of a file name, or adds "." and ext when it has
// none; an empty ext removes the extension and its dot. A dot starts an
// extension only when no backslash follows it ("C:\DIR.X\FILE").
std::string ChangeExt(const std::string& name, const std::string& ext);
// Appends "\" when the path does not end in one; an empty path gives "\",
// the root. To put a file name behind a directory, where an empty directory
// means the current one, use dos::JoinPath (dos::DirPrefix leaves "" alone).
std::string AddBackslash(const std::string& path);
// A path shorter than 3 gets "\" ("C:" becomes "C:\"); a longer one loses its
// trailing backslashes but never below 3 characters, so "C:\\" stays a root;
// a 3-character path (a root) stays.
std::string RemoveBackslash(const std::string& path);
// A path longer than width is shown as its start up to the first backslash,
// "...", and the rest from a later backslash ("C:\...\SUB\FILE.TXT"); the
// result is padded with blanks to width and never longer than it.
std::string ShortenPath(const std::string& path, int width);

// 0..3 for a letter of driveList that is also in floppyList (its position
// there minus 1); 4 for every other letter. Letters compare in upper case.
int FloppyIndex(char letter, const std::string& driveList, const std::string& floppyList);
int FloppyIndex(char letter);  // with the configured lists

// True unless DOS calls the drive invalid when asked for its free space. A
// drive that is not ready fails the question at once instead of raising the
// critical-error box.
bool DriveValid(char letter);
// False for a letter not in driveList, else DriveValid.
bool DriveValidIfListed(char letter, const std::string& driveList);
bool DriveValidIfListed(char letter);  // with the configured list
