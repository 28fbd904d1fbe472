// The program search of DOS over the drive table: what a command word runs.
#pragma once

#include <string>
#include <string_view>

namespace dos {

enum class ProgramKind { None, Program, Batch };

struct FoundProgram {
  ProgramKind Kind = ProgramKind::None;
  std::string DosPath;   // where it was found, as built ("C:\WP\WP")
  std::string HostPath;  // the host file behind it
};

// Looks a command word up as DOS does. A word with a drive or a directory
// names that folder only; any other word is looked for in the current
// directory first, then in each directory of PATH in turn. In each folder,
// in this order:
//   - the name as given, when it is an executable host file (LOWER.SH,
//     MYLONG~1.SH, and programs without an extension: DOOM for "doom");
//     a name ending in .BAT is a batch file instead, executable or not;
//   - for a name without an extension: NAME.COM and NAME.EXE when they are
//     executable, then NAME.BAT.
// So a program comes before a batch file of the same name in one folder, and
// the current directory before PATH. Names are matched as everywhere in the
// DOS layer (case-insensitive, 8.3 aliases). A word that is no DOS path (a
// '/' in it, wildcards, characters DOS does not allow) finds nothing.
FoundProgram FindProgram(std::string_view word);

}  // namespace dos
