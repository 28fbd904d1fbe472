// How the file manager reads a drive: the subdirectories of a directory
// (for the tree) and its files (for the lists), behind one small interface,
// so that a drive of another kind (a FAT disk image) plugs in a walk of its
// own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/files.h"

// A subdirectory as a walk reports it.
struct WalkDir {
  std::string Name;  // the DOS name
  bool Hidden = false;
  std::string Where;  // the walk's own locator of it (a host path, a cluster...)
};

class DirWalk {
 public:
  virtual ~DirWalk() = default;
  // The locator of the drive's root directory; false when the drive cannot
  // be read.
  virtual bool Root(char drive, std::string& where) = 0;
  // Why Root failed, when the walk can tell.
  virtual std::string Failure() const { return {}; }
  // The subdirectories of the directory dosDir, found at where (a locator
  // Root or an earlier SubDirs gave; empty: find it from dosDir), in the
  // byte order of their DOS names. Returns a DOS error code.
  virtual int SubDirs(const std::string& dosDir, const std::string& where,
                      std::vector<WalkDir>& out) = 0;
  // The files of a directory search (pattern, attribute mask and order as
  // the DOS layer's FindFiles takes and gives them); visit returns false to
  // stop. Returns 0, 18 when nothing matched, or a DOS error code.
  virtual int Files(const std::string& pattern, uint8_t attr,
                    const std::function<bool(const dos::SearchRec&)>& visit) = 0;
};

// The walk of a folder drive. Symbolic links to directories are not
// followed (as find does not), and the host's pseudo file systems (proc,
// sysfs, cgroups, ...) below a folder are left out of the tree.
class FolderWalk : public DirWalk {
 public:
  bool Root(char drive, std::string& where) override;
  int SubDirs(const std::string& dosDir, const std::string& where,
              std::vector<WalkDir>& out) override;
  int Files(const std::string& pattern, uint8_t attr,
            const std::function<bool(const dos::SearchRec&)>& visit) override;
};

// The walk of a drive: the folder walk for a folder drive; for an image
// drive the one a FAT walk registered, else nullptr (a program without the
// disk layer); nullptr for a drive that is not mapped.
std::unique_ptr<DirWalk> WalkFor(char drive);
using DirWalkFactory = std::function<std::unique_ptr<DirWalk>(char drive)>;
void SetImageDirWalk(DirWalkFactory factory);
// True when the drive is mapped to a disk image or device (no folder behind it).
bool IsImageDrive(char drive);
