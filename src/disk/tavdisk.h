// tavdisk: the disk layer on the command line, read only.
//
//   tavdisk info IMAGE                 NAME<TAB>VALUE lines
//   tavdisk owner IMAGE FIRST [LAST]   SECTOR<TAB>AREA<TAB>CLUSTER<TAB>OWNER
//   tavdisk map IMAGE PATH...          PATH<TAB>FIRST<TAB>CHAIN<TAB>FRAGMENTS
//   tavdisk check IMAGE                a line a problem, then a summary
//
// IMAGE is a FAT12/FAT16 image file or an unmounted block device. Paths are
// DOS paths from the root (\DOS\COMMAND.COM), written as UTF-8; the disk's
// names are code page 437. Exit 1 with a message on standard error for a
// damaged or unreadable disk, a bad argument, a file not found, and (check)
// for any problem found.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int TavdiskRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
