// What is about to run: whoever leaves TAVCPROG.BAT for a program (a user
// menu entry, the file manager's Execute) notes it before posting 65022 or
// 65023, so that the Timelog record of the run says what ran.
#pragma once

#include <string>

struct ProgramRunNote {
  std::string Activity;  // the menu entry's title, "Execute"
  std::string Program;   // the command, the program's path
};

void NoteProgramRun(std::string activity, std::string program);
// The note, forgotten as it is taken (empty when nothing was noted).
ProgramRunNote TakeProgramRunNote();
