// The drive table: which DOS drive letter stands for which host folder, FAT
// image file or block device, and the current directory kept per drive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

enum class DriveKind { Folder, Image, Device };

struct Drive {
  char Letter = 0;       // 'A'..'Z'
  std::string Host;      // absolute host path as configured, no trailing '/' (except "/")
  std::string RealHost;  // Host with symbolic links resolved (for mapping getcwd results)
  DriveKind Kind = DriveKind::Folder;
};

// Parses "C=/home/u/dos;D=/mnt/data;A=/path/floppy.img" (entries separated by ';'
// or new lines, '#' starts a comment line). Each path must be absolute; a folder
// becomes a folder drive, a regular file an image, a block device a device, and
// a path that does not exist a folder drive that is not ready (DriveReady).
// On failure returns false and a message naming the bad entry.
bool ParseDriveTable(std::string_view text, std::vector<Drive>& out, std::string& error);

// Loads the table: $TAV_DRIVES when set, else the settings file ($TAV_DRIVES_FILE,
// else $XDG_CONFIG_HOME/tavora/drives, else $HOME/.config/tavora/drives), else the
// default "C=/" (every host folder reachable, so a fresh start works).
// Resets every drive's current directory to its root.
bool LoadDriveTable(std::string& error);

// Replaces the table (tests, installer). Current directories go back to the roots.
void SetDriveTable(const std::vector<Drive>& drives);

const Drive* FindDrive(char letter);  // nullptr when the letter is not mapped
std::vector<char> MappedDrives();     // letters in alphabetical order
std::string DefaultSettingsFile();    // where LoadDriveTable looks when $TAV_DRIVES is unset

// Current drive ('A'..'Z') and directory. CurrentDir gives the DOS form
// "C:\DIR\SUB" ("C:\" for a root), as DOS reports it. Drive 0 = current drive.
char CurrentDrive();
// Makes the drive current: 0, 15 (not mapped) or 21 (its folder is missing:
// not ready; the current drive stays).
int ChangeDrive(char letter);
bool SetCurrentDrive(char letter);  // ChangeDrive(letter) == 0
// The drive is mapped and its host folder, image or device is there.
bool DriveReady(char letter);
std::string CurrentDir(char drive = 0);  // "" when the drive is not mapped
// Changes the directory of the path's drive (the current drive when none is given);
// a path with a drive letter does not change the current drive, as on DOS.
// Returns a DOS error code (0, 3 path not found, 15 invalid drive, 21 not
// ready). The directory is kept in the form ToDos gives (aliases, upper case).
int ChDir(std::string_view dosPath);

// Makes the host's current directory the DOS current directory: the drive that
// holds it becomes current. Fails (false, with a one-line message for the console)
// when that directory lies outside every mapped drive.
bool InitFromHostCwd(std::string& error);

}  // namespace dos
