// Compress and decompress: ZIP archives made and opened through the
// installer's own packer (shrink, else stored) and reader, so the archives
// this system uses (TAV.PG1, TAV.PG2) can be made and opened here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install/archive.h"

// Packs the files (DOS paths) into a new archive (a DOS path), each member
// named by the file's DOS name, keeping its time and mode. The archive is
// written through a temporary file; 0 or a DOS error code, with the reason
// in error.
int CompressFiles(const std::vector<std::string>& files, const std::string& archive,
                  std::string& error);

// The members of an archive, all selected; an archive status (0 or the
// reader's code, ArchiveErrorText tells it).
uint16_t ArchiveMembers(const std::string& archive, std::vector<ZipMember>& members);
// The file a member becomes in destDir (a DOS directory) is there already.
bool MemberExists(const std::string& destDir, const ZipMember& member);
// Unpacks the selected members into destDir; each is written whole under a
// temporary name first. Stops at the first failure (its status).
uint16_t DecompressMembers(const std::string& archive, const std::string& destDir,
                           const std::vector<ZipMember>& members);
