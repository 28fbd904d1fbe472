// What the file manager asks of a FAT image drive beyond its walk: Verify
// Disk and Undelete. The disk layer does the work; the program plugs it in
// (the file manager does not include it), as it plugs in the walk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A deleted file or directory of a directory.
struct DeletedFile {
  std::string Name;   // "?LD.BAK": its first letter is lost
  uint8_t Attr = 0;   // DOS attribute byte
  uint32_t Time = 0;  // DOS packed date (high word) and time
  uint32_t Size = 0;
  bool Recoverable = false;  // the clusters it needs are still free
  // Where the drive's tools found it (their own locator).
  uint32_t Sector = 0;
  uint16_t Slot = 0;
};

struct VerifyOutcome {
  std::string Summary;                // one line
  std::vector<std::string> Problems;  // unreadable sectors, then faults of the file system
  bool Stopped = false;
};

class ImageDriveTools {
 public:
  virtual ~ImageDriveTools() = default;
  // Reads every sector of the drive and checks its FAT chains; progress
  // (sectors done, of all) returns false to stop. False with the message
  // when the drive cannot be verified at all.
  virtual bool Verify(char drive, const std::function<bool(uint32_t, uint32_t)>& progress,
                      VerifyOutcome& outcome, std::string& error) = 0;
  // The deleted entries of a directory (a root as "A:\") whose first
  // cluster is free.
  virtual bool FindDeleted(const std::string& dir, std::vector<DeletedFile>& files,
                           std::string& error) = 0;
  // Why the drive's sectors cannot be written (a read-only image, a
  // mounted device), or "".
  virtual std::string WriteRefusal(char drive) = 0;
  // Gives one back with its first letter; the FAT and the directory are
  // written and synced. False with the message, nothing written.
  virtual bool Undelete(const std::string& dir, const DeletedFile& file, char firstLetter,
                        std::string& error) = 0;
};

// nullptr until the program plugs them in.
ImageDriveTools* ImageTools();
void SetImageDriveTools(std::unique_ptr<ImageDriveTools> tools);
