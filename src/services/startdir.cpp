/*
 * Defines the two shared directory strings, empty until other code assigns them.
 */
#include "services/startdir.h"

std::string StartDir;
std::string HomeDir;
