// The installer's own reader of its distribution archives (ZIP archives of
// the version 1.0 methods: stored, shrunk, reduced with factors 1-4,
// imploded), with hooks that drive the progress window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Status of the last archive operation: 0, a DOS/run-time error number
// (2..162), 8 for no memory, or an archive code (2926, 9906, 9960..9966,
// some set with 10000 added; the text is looked up modulo 10000).
extern uint16_t ArchiveError;

constexpr uint16_t ArchiveUserAbort = 2926;
constexpr uint16_t ArchiveNoMembers = 19906;
constexpr uint16_t ArchiveUnknownMethod = 19960;
constexpr uint16_t ArchiveEncrypted = 19961;
constexpr uint16_t ArchiveBadCrc = 19962;
constexpr uint16_t ArchiveCannotCreate = 19963;
constexpr uint16_t ArchiveBadFormat = 9964;
constexpr uint16_t ArchiveNotZip = 9966;

// One member as the central directory describes it.
struct ZipMember {
  uint16_t VersionMadeBy = 0;
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t Method = 0;
  uint16_t DosTime = 0;
  uint16_t DosDate = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;
  uint16_t CommentLength = 0;
  uint16_t DiskStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;
  std::string Name;  // as stored, at most 79 characters
  bool Selected = true;
};

struct ArchiveHooks {
  // Before a member is unpacked: its method and its name without directories.
  std::function<void(uint8_t method, const std::string& fileName)> OnFileStart;
  // After every block written; false stops the member with ArchiveUserAbort.
  std::function<bool(uint32_t written, uint32_t size)> OnProgress;
  // After every member; true clears the status and goes on with the next one.
  std::function<bool(const ZipMember& member, const std::string& outputPath, uint16_t status)>
      OnFileDone;
};

// Unpacks every member of the archive at archivePath (a host path) flat into
// the host folder destDir. Returns ArchiveError. Members are written through a
// temporary file (partialfile.h) that only gets the member's name once its
// CRC-32 matched; names that could leave destDir or name a device, and a
// read-only file in the way, are refused (ArchiveCannotCreate); sizes that
// disagree between the headers give ArchiveBadFormat, data that end before
// the member's size 100.
uint16_t ExtractArchive(const std::string& archivePath, const std::string& destDir,
                        const ArchiveHooks& hooks);

// The members the archive's central directory lists, all selected. Returns
// ArchiveError.
uint16_t ReadArchiveMembers(const std::string& archivePath, std::vector<ZipMember>& members);
// Unpacks the members of the selection (as ReadArchiveMembers gave them)
// that are marked Selected, as ExtractArchive unpacks every member.
uint16_t ExtractArchiveMembers(const std::string& archivePath, const std::string& destDir,
                               const std::vector<ZipMember>& selection, const ArchiveHooks& hooks);

// The message for a status, looked up with status % 10000.
std::string ArchiveErrorText(uint16_t status);

// The file name a member is written under: directories and drive dropped
// ("A/B\C:D.TXT" -> "D.TXT"), at most 64 characters.
std::string MemberFileName(const std::string& memberName);

// False for names that must not be created in the target: empty, "." or "..",
// control characters, or a DOS device name.
bool MemberNameSafe(const std::string& fileName);
// A name DOS takes for a device whatever its extension (CON, NUL.TXT, LPT1, ...).
bool IsDeviceName(const std::string& name);
