/*
 * Holds at most one pending run note; a newer note replaces an untaken one.
 */
#include "services/runnote.h"

#include <utility>

namespace {
ProgramRunNote Noted;
}

void NoteProgramRun(std::string activity, std::string program) {
  Noted = {std::move(activity), std::move(program)};
}

ProgramRunNote TakeProgramRunNote() { return std::exchange(Noted, ProgramRunNote{}); }
