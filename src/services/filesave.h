// Whole files. Saves (configuration, menus, the stored tree, the todo list):
// the new contents go to a temporary file in the same folder, are flushed and
// renamed over the old file, so a failure at any point leaves the old file as
// it was. Reads take the file at once, within a size the caller allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class TReadResult { Ok, TooLarge, Failed };

// Reads the file when it has at most maxSize bytes; dosError holds the
// failing step's code for Failed.
TReadResult ReadWholeFile(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                          int& dosError);

// A symbolic link is written through to its target; the old file's mode
// bits and (where the host allows) its owner stay. With a backup name, the
// old file is first kept under that name beside it (a link, or a copy where
// the host has no links), so that the name never stands empty.
// Returns 0 or the DOS error code of the step that failed.
int SaveWholeFile(const std::string& dosPath, const void* data, std::size_t size,
                  const std::string& backupName = {});
