// What the print commands print, as lines of text (code page 437). Where
// the lines go is the printing seam's business (ui/printseam.h).
#pragma once

#include <string>
#include <vector>

#include "filemgr/dircollection.h"
#include "filemgr/filecollection.h"

// The tree: every directory's line; with files, the names of its files (all
// of them, "*.*") below it, or with expanded, their full lines.
std::vector<std::string> TreePrintLines(const TDirCollection& tree, bool files, bool expanded,
                                        const ListLook& look, bool systemFiles);
// A file list: a heading with the directory, then the names or the full
// lines, then the totals.
std::vector<std::string> FileListPrintLines(const TFileCollection& list, const std::string& dir,
                                            bool expanded, const ListLook& look);
// A file: in hexadecimal (offset, 16 bytes, their characters), in two
// columns of 80 characters side by side (66 lines a page), or as its text
// lines. False (with the DOS error) when it cannot be read.
bool FilePrintLines(const std::string& path, bool hex, bool twoColumn,
                    std::vector<std::string>& lines, int& error);
