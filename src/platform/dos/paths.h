// DOS paths inside, host paths at the edge. All DOS strings are code page 437
// bytes; host names that do not fit 8.3 appear as stable aliases (LONGNA~1.TXT).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The one alias scheme: gives the DOS name of every host name of one directory
// (same order). A name that fits 8.3 is shown in upper case; any other name, or
// one whose upper-case form belongs to another entry, gets BASE~N.EXT with N
// counted over the sorted names of its group, skipping names already taken.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames);
bool FitsDosName(std::string_view name);  // valid 8.3 name (any case)

// Full DOS path of a possibly relative path: drive and current directory filled
// in, '/' read as '\', "." and ".." resolved, upper case, no trailing backslash
// except for a root. "D:" gives the current directory of D.
std::string FExpand(std::string_view path);
// The same without the change of case (for names the system creates).
std::string FExpandKeepCase(std::string_view path);

// Host path for a DOS path (relative ones are expanded first). Each existing
// component is found case-insensitively with an exact match first, aliases
// resolve back; components that do not exist are kept as written. nullopt when
// the drive is not mapped or is an image/device drive (no file system here).
std::optional<std::string> ToHost(std::string_view dosPath);
// DOS path ("C:\DIR\LONGNA~1.TXT") of an absolute host path; nullopt when it lies
// outside every mapped folder drive.
std::optional<std::string> ToDos(std::string_view hostPath);

// The directory as the prefix of a name in it: '\' appended unless the path
// is empty (the current directory: no prefix) or already ends in one ("C:\"
// stays "C:\"). Not the system's AddBackslash, which makes "" the root.
std::string DirPrefix(std::string_view path);
// DirPrefix(dir) + name.
std::string JoinPath(std::string_view dir, std::string_view name);
// Directory part without trailing backslash, a root keeping it ("C:\").
std::string DirOf(std::string_view path);
std::string NameOf(std::string_view path);  // after the last '\' or ':'

// A file (regular file) of that name exists. Directories, FIFOs, devices:
// false. The system's FileExists (services/config.h) answers the same.
bool IsFile(std::string_view dosPath);
// A file or directory exists.
bool IsFileOrDir(std::string_view dosPath);
bool IsDir(std::string_view dosPath);

// Looks for name as given (relative to the current directory), then in each
// directory of dirList (';'-separated). Returns the path where it was found
// (as built, not expanded) or "" when not found.
std::string FileSearch(std::string_view name, std::string_view dirList);

}  // namespace dos
