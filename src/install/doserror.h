// DOS error numbers for the host errors the installer's file operations meet.
#pragma once

#include <cstdint>

uint16_t DosErrorOf(int hostErrno);
