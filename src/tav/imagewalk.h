// The file manager's walk of a FAT image drive, over the disk layer, so that
// image drives have their tree and file lists (and the disk editor's file
// map a file to take from them). Kept here, where the program plugs its
// modules together: neither module includes the other.
#pragma once

#include <memory>

#include "filemgr/dirwalk.h"

// The walk of one image or device drive (its disk opened now).
std::unique_ptr<DirWalk> NewImageWalk(char drive);
// Registers it with the file manager (main calls it at start-up).
void PlugImageWalk();
