/*
 * Packs files into a ZIP archive and unpacks them, turning DOS paths into host paths before the
 * archive code gets them. CompressFiles holds all the files in memory through ReadWhole and writes
 * only after the last one is read, so a file that can't be read leaves the archive unwritten.
 * ArchiveMembers and DecompressMembers pass on the reader's status.
 */
#include "filemgr/archiveops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "install/zipwrite.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"

namespace {

int ReadWhole(const std::string& path, ZipInput& member) {
  int h = -1;
  if (int e = dos::FileOpen(path, dos::OpenMode::Read, h)) return e;
  struct stat st {};
  ::fstat(h, &st);
  member.UnixMode = st.st_mode & 07777;
  member.ModTime = st.st_mtime;
  int err = 0;
  // Running out of memory becomes an error code here, so that the handle is still closed below.
  try {
    member.Data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t at = 0, got = 1;
    while (!err && at < member.Data.size() && got > 0) {
      err = dos::FileRead(h, member.Data.data() + at, member.Data.size() - at, got);
      at += got;
    }
    // The size came from fstat. If the file has shrunk since, the loop ends with got 0 and the
    // buffer is cut to the bytes read.
    member.Data.resize(at);
  } catch (const std::bad_alloc&) {
    err = dos::deNotEnoughMemory;
  }
  dos::FileClose(h);
  return err;
}

}  // namespace

int CompressFiles(const std::vector<std::string>& files, const std::string& archive,
                  std::string& error) {
  std::vector<ZipInput> members;
  for (const std::string& f : files) {
    ZipInput m;
    m.Name = dos::NameOf(f);
    if (int e = ReadWhole(f, m)) {
      error = m.Name;
      return e;
    }
    members.push_back(std::move(m));
  }
  auto host = dos::ToHost(archive);
  if (!host) return dos::dePathNotFound;
  if (!WriteZipArchive(*host, members, error)) return dos::deWriteFault;
  return dos::deOk;
}

uint16_t ArchiveMembers(const std::string& archive, std::vector<ZipMember>& members) {
  auto host = dos::ToHost(archive);
  if (!host) return dos::deFileNotFound;
  return ReadArchiveMembers(*host, members);
}

bool MemberExists(const std::string& destDir, const ZipMember& member) {
  auto host = dos::ToHost(destDir);
  return host && ::access((*host + "/" + MemberFileName(member.Name)).c_str(), F_OK) == 0;
}

uint16_t DecompressMembers(const std::string& archive, const std::string& destDir,
                           const std::vector<ZipMember>& members) {
  auto from = dos::ToHost(archive), to = dos::ToHost(destDir);
  if (!from) return dos::deFileNotFound;
  if (!to) return dos::dePathNotFound;
  return ExtractArchiveMembers(*from, *to, members, ArchiveHooks{});
}
