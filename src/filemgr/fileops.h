// The file operations of the file manager, on the DOS layer. Each returns a
// DOS error code: 0, or why nothing (or, for a move, only the copy) was done.
//
// Nothing is lost:
// - a copy is written to a temporary file in the target's folder, flushed
//   and only then renamed over the target, so a failure (a full disk, an
//   error reading the source) leaves the target's old file as it was;
// - a copy keeps the source's time stamp and its host mode bits, the
//   execute bits among them;
// - an existing target is replaced only when asked (else deFileExists, 80),
//   and never when it is read-only (deAccessDenied, 5), as on DOS;
// - a move within a drive is a rename (read-only files may be moved so, as
//   DOS renames them); across drives the copy is verified by reading it
//   back before the source is deleted, and a read-only source is refused
//   before anything is copied, since DOS would not delete it;
// - delete and zero out refuse read-only files (deAccessDenied).
//
// Host mode bits and DOS attributes: read-only is "no write permission for
// the owner"; setting it clears every write bit, clearing it gives the
// owner write permission back. Hidden is a leading dot in the host name,
// which an attribute change cannot give; system and archive have no host
// meaning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

int CopyOneFile(const std::string& from, const std::string& to, bool replace, bool verify = false);
int MoveOneFile(const std::string& from, const std::string& to, bool replace);
int DeleteOneFile(const std::string& path);
// Gives a file a new name in its folder; deFileExists when the name is taken.
int RenameOneFile(const std::string& path, const std::string& newName);
// Overwrites the file's bytes with zeros, flushes them to the disk, then
// deletes it.
int ZeroOutFile(const std::string& path);
// Sets or clears the read-only attribute.
int SetReadOnly(const std::string& path, bool readOnly);
// True when from is newer than to (to the two seconds of DOS time stamps),
// or to does not exist.
bool SourceIsNewer(const std::string& from, const std::string& to);

// A directory and everything below it: counts, and whether a read-only file
// is among them (DOS deletes none of those).
struct DirContents {
  int Files = 0;
  int Dirs = 0;
  bool ReadOnly = false;
};
int ScanDirectoryTree(const std::string& dosDir, DirContents& contents);
// Removes the directory with every file and directory below it (symbolic
// links are removed, never followed). Refused (deCurrentDirectory) when a
// drive's current directory lies inside, and (deAccessDenied) when a
// read-only file does.
int RemoveDirectoryTree(const std::string& dosDir);
