#include "calendar/calendar.h"
#include "services/paths.h"
#include "services/startdir.h"

std::string TodoFilePath() { return AddBackslash(StartDir) + TodoFileName; }
