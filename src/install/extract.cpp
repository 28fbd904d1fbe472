// ExtractArchive: finds the end record, reads the central directory and
// unpacks every member flat into the target folder.
//
// End of central directory record (searched from the end of the file):
//   offset size meaning
//    0      4   signature 50h 4Bh 05h 06h
//    4      2   number of this disk
//    6      2   disk holding the start of the directory
//    8      2   directory entries on this disk
//   10      2   directory entries in total
//   12      4   size of the directory
//   16      4   offset of the directory
//   20      2   comment length, the comment follows
//
// Central directory file header (one per member, from the directory offset):
//    0      4   signature 50h 4Bh 01h 02h
//    4      2   version made by (high byte: host system, 3 = Unix)
//    6      2   version needed to extract (10 = 1.0)
//    8      2   general purpose flags (bit 0 encrypted; implode: bit 1 8K
//               window, bit 2 literal tree)
//   10      2   compression method
//   12      2   DOS time
//   14      2   DOS date
//   16      4   CRC-32
//   20      4   compressed size
//   24      4   uncompressed size
//   28      2   name length
//   30      2   extra field length
//   32      2   comment length
//   34      2   disk number start
//   36      2   internal attributes
//   38      4   external attributes (Unix mode in the high word)
//   42      4   offset of the local header
//   46      -   name, extra field, comment
//
// Local file header (in front of each member's data):
//    0      4   signature 50h 4Bh 03h 04h
//    4      2   version needed to extract
//    6      2   general purpose flags (bit 3: CRC and sizes follow the data)
//    8      6   method, DOS time, DOS date
//   14      4   CRC-32
//   18      4   compressed size
//   22      4   uncompressed size
//   26      2   name length
//   28      2   extra field length
//   30      -   name, extra field, then the compressed data
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "install/archive.h"
#include "install/memberio.h"
#include "install/partialfile.h"
#include "platform/base/doserrors.h"
#include "platform/base/dostime.h"
#include "platform/base/littleendian.h"

namespace {

constexpr uint8_t EndSignature[4] = {0x50, 0x4B, 0x05, 0x06};
constexpr uint8_t CentralSignature[4] = {0x50, 0x4B, 0x01, 0x02};
constexpr uint8_t LocalSignature[4] = {0x50, 0x4B, 0x03, 0x04};
constexpr size_t EndRecordSize = 18;      // after the signature
constexpr size_t CentralHeaderSize = 42;  // after the signature
constexpr size_t LocalHeaderSize = 30;
constexpr size_t EndSearchFirst = 512;
constexpr size_t EndSearchStep = 508;
constexpr size_t MaxNameKept = 79;
constexpr size_t ofsLocalFlags = 6, ofsLocalCrc = 14, ofsLocalCompressed = 18, ofsLocalSize = 22,
                 ofsLocalNameLength = 26, ofsLocalExtraLength = 28;
static_assert(ofsLocalCompressed == ofsLocalCrc + 4 && ofsLocalSize == ofsLocalCompressed + 4 &&
              ofsLocalNameLength == ofsLocalSize + 4 &&
              ofsLocalExtraLength == ofsLocalNameLength + 2);
static_assert(38 + 4 == CentralHeaderSize && 16 + 2 == EndRecordSize &&
              ofsLocalExtraLength + 2 == LocalHeaderSize);

// 0, or the DOS error of a failed read (100 when the file ends first).
uint16_t ReadAt(int fd, uint64_t offset, void* buffer, size_t size) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    ssize_t got = pread(fd, p, size, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return base::IoResultFromErrno(errno);
    if (got == 0) return 100;
    p += got;
    offset += uint64_t(got);
    size -= size_t(got);
  }
  return 0;
}

// Finds the last end-record signature, reading backwards from the end of the
// file in 508-byte steps that keep 4 bytes of the previous block, so that a
// signature across the boundary is found. Sets after to the byte behind it.
uint16_t FindEndRecord(int fd, uint64_t fileSize, uint64_t& after) {
  uint8_t block[EndSearchFirst];
  size_t length = size_t(std::min<uint64_t>(fileSize, EndSearchFirst));
  uint64_t start = fileSize - length;
  if (uint16_t e = ReadAt(fd, start, block, length)) return e;
  for (;;) {
    for (size_t i = length >= 4 ? length - 4 + 1 : 0; i-- > 0;) {
      if (std::memcmp(block + i, EndSignature, 4) == 0) {
        after = start + i + 4;
        return 0;
      }
    }
    if (start == 0) return ArchiveNotZip;
    uint64_t front = std::min<uint64_t>(start, EndSearchStep);
    std::memmove(block + front, block, std::min<size_t>(4, length));
    length = size_t(front) + std::min<size_t>(4, length);
    start -= front;
    if (uint16_t e = ReadAt(fd, start, block, size_t(front))) return e;
  }
}

uint16_t ReadDirectory(int fd, uint64_t afterEnd, std::vector<ZipMember>& members) {
  uint8_t end[EndRecordSize];
  if (uint16_t e = ReadAt(fd, afterEnd, end, sizeof end)) return e;
  uint64_t pos = base::GetLong(end + 12);
  for (;;) {
    uint8_t signature[4];
    if (uint16_t e = ReadAt(fd, pos, signature, 4)) return e;
    pos += 4;
    if (std::memcmp(signature, EndSignature, 4) == 0) break;
    if (std::memcmp(signature, CentralSignature, 4) != 0) return ArchiveBadFormat;
    uint8_t h[CentralHeaderSize];
    if (uint16_t e = ReadAt(fd, pos, h, sizeof h)) return e;
    pos += sizeof h;
    ZipMember m;
    m.VersionMadeBy = base::GetWord(h + 0);
    m.VersionNeeded = base::GetWord(h + 2);
    m.Flags = base::GetWord(h + 4);
    m.Method = base::GetWord(h + 6);
    m.DosTime = base::GetWord(h + 8);
    m.DosDate = base::GetWord(h + 10);
    m.Crc32 = base::GetLong(h + 12);
    m.CompressedSize = base::GetLong(h + 16);
    m.UncompressedSize = base::GetLong(h + 20);
    m.NameLength = base::GetWord(h + 24);
    m.ExtraLength = base::GetWord(h + 26);
    m.CommentLength = base::GetWord(h + 28);
    m.DiskStart = base::GetWord(h + 30);
    m.InternalAttributes = base::GetWord(h + 32);
    m.ExternalAttributes = base::GetLong(h + 34);
    m.LocalHeaderOffset = base::GetLong(h + 38);
    m.Name.resize(std::min<size_t>(m.NameLength, MaxNameKept));
    if (uint16_t e = ReadAt(fd, pos, m.Name.data(), m.Name.size())) return e;
    pos += uint64_t(m.NameLength) + m.ExtraLength + m.CommentLength;
    members.push_back(std::move(m));
  }
  return members.empty() ? ArchiveNoMembers : 0;
}

// Creation failures keep a few DOS numbers; the rest read "Unable to create".
uint16_t CreateError(int e) {
  uint16_t dos = e == ENOENT ? 3 : base::IoResultFromErrno(e);
  return (dos == 3 || dos == 15 || dos == 101 || dos == 152) ? dos : ArchiveCannotCreate;
}

uint16_t Decode(int archive, uint64_t dataOffset, const ZipMember& m, int outFd,
                const ArchiveHooks& hooks, uint32_t& crc, uint32_t& written) {
  auto in = std::make_unique<zipio::BitInput>(archive, dataOffset, m.CompressedSize);
  auto out = std::make_unique<zipio::MemberOutput>(outFd, m.UncompressedSize, &hooks.OnProgress);
  bool sound = true;
  if (m.Method == 0) {
    const uint8_t* data;
    uint32_t size;
    while (out->Status == 0 && in->ReadBlock(data, size)) out->WriteBlock(data, size);
  } else {
    if (m.Method == 1)
      sound = Unshrink(*in, *out);
    else if (m.Method <= 5)
      sound = Unreduce(*in, *out, m.Method - 1);
    else
      sound = Explode(*in, *out, m.Flags);
    out->Flush();
  }
  crc = ~out->Crc;
  written = out->Written;
  if (out->Status != 0) return out->Status;
  if (in->IoError != 0) return in->IoError;
  return sound ? 0 : ArchiveBadCrc;
}

uint16_t ExtractMember(int archive, const ZipMember& m, const std::string& destDir,
                       const std::string& fileName, const std::string& outputPath,
                       const ArchiveHooks& hooks) {
  if (m.VersionNeeded > 10 || m.Method > 6) return ArchiveUnknownMethod;
  if (m.Flags & 1) return ArchiveEncrypted;

  // The data start after the local header's own name and extra field, which
  // need not match the central directory's.
  uint8_t local[LocalHeaderSize];
  if (uint16_t e = ReadAt(archive, m.LocalHeaderOffset, local, sizeof local)) return e;
  if (std::memcmp(local, LocalSignature, 4) != 0) return ArchiveBadFormat;
  uint64_t dataOffset = uint64_t(m.LocalHeaderOffset) + LocalHeaderSize +
                        base::GetWord(local + ofsLocalNameLength) +
                        base::GetWord(local + ofsLocalExtraLength);
  // The sizes the local header gives (unless a data descriptor follows the
  // data, flag bit 3) are those of the directory, and a stored member's two
  // sizes are one: else the data cannot be told from what follows them.
  const bool sizesFollow = base::GetWord(local + ofsLocalFlags) & 8;
  if ((!sizesFollow && (base::GetLong(local + ofsLocalCrc) != m.Crc32 ||
                        base::GetLong(local + ofsLocalCompressed) != m.CompressedSize ||
                        base::GetLong(local + ofsLocalSize) != m.UncompressedSize)) ||
      (m.Method == 0 && m.CompressedSize != m.UncompressedSize))
    return ArchiveBadFormat;

  if (!MemberNameSafe(fileName)) return ArchiveCannotCreate;
  // DOS does not create a file over a read-only one (nor over one the user
  // may not write).
  struct stat existing;
  if (lstat(outputPath.c_str(), &existing) == 0 &&
      (!(existing.st_mode & S_IWUSR) || access(outputPath.c_str(), W_OK) != 0))
    return ArchiveCannotCreate;
  // Written under a temporary name that becomes the member's only when the
  // data are complete and sound.
  std::string temp;
  int fd = CreatePartialFile(destDir, temp);
  if (fd < 0) return CreateError(errno);
  bool unixMode = (m.VersionMadeBy >> 8) == 3 && (m.ExternalAttributes >> 16 & 0111) != 0;
  fchmod(fd, unixMode ? 0755 : 0644);

  uint32_t crc = 0, written = 0;
  uint16_t status;
  try {
    status = Decode(archive, dataOffset, m, fd, hooks, crc, written);
  } catch (const std::bad_alloc&) {
    status = 8;  // the member's buffers and tables did not fit
  }
  const timespec stamp{
      static_cast<time_t>(base::UnpackDosTime(uint32_t(m.DosDate) << 16 | m.DosTime)), 0};
  timespec times[2] = {stamp, stamp};
  futimens(fd, times);
  if (close(fd) != 0 && status == 0) status = base::IoResultFromErrno(errno);
  if (status == 0 && crc != m.Crc32) status = ArchiveBadCrc;
  // Sound data that end before the member's size: read beyond their end.
  if (status == 0 && written != m.UncompressedSize) status = 100;
  if (status == 0 && rename(temp.c_str(), outputPath.c_str()) != 0) status = CreateError(errno);
  if (status != 0) unlink(temp.c_str());
  PartialFileDone();
  return status;
}

}  // namespace

namespace {

// Opens the archive and reads its central directory; fd stays open for the
// caller when the status is 0.
uint16_t OpenArchive(const std::string& archivePath, int& fd, std::vector<ZipMember>& members) {
  fd = open(archivePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return base::IoResultFromErrno(errno);
  struct stat st;
  uint64_t afterEnd = 0;
  uint16_t status;
  if (fstat(fd, &st) != 0)
    status = base::IoResultFromErrno(errno);
  else if (!S_ISREG(st.st_mode))
    status = 2;
  else
    status = FindEndRecord(fd, uint64_t(st.st_size), afterEnd);
  if (status == 0) {
    try {
      status = ReadDirectory(fd, afterEnd, members);
    } catch (const std::bad_alloc&) {
      status = 8;
    }
  }
  if (status != 0) {
    close(fd);
    fd = -1;
  }
  return status;
}

uint16_t ExtractFrom(int fd, const std::vector<ZipMember>& members, const std::string& destDir,
                     const ArchiveHooks& hooks) {
  for (size_t i = 0; ArchiveError == 0 && i < members.size(); ++i) {
    const ZipMember& m = members[i];
    if (!m.Selected) continue;
    std::string fileName = MemberFileName(m.Name);
    std::string outputPath = destDir + "/" + fileName;
    if (hooks.OnFileStart) hooks.OnFileStart(uint8_t(m.Method), fileName);
    uint16_t status = ExtractMember(fd, m, destDir, fileName, outputPath, hooks);
    bool goOn = hooks.OnFileDone ? hooks.OnFileDone(m, outputPath, status) : status == 0;
    if (!goOn) {
      ArchiveError = status;
      break;
    }
  }
  return ArchiveError;
}

}  // namespace

uint16_t ExtractArchive(const std::string& archivePath, const std::string& destDir,
                        const ArchiveHooks& hooks) {
  ArchiveError = 0;
  int fd = -1;
  std::vector<ZipMember> members;
  if ((ArchiveError = OpenArchive(archivePath, fd, members)) != 0) return ArchiveError;
  ExtractFrom(fd, members, destDir, hooks);
  close(fd);
  return ArchiveError;
}

uint16_t ReadArchiveMembers(const std::string& archivePath, std::vector<ZipMember>& members) {
  members.clear();
  int fd = -1;
  ArchiveError = OpenArchive(archivePath, fd, members);
  if (fd >= 0) close(fd);
  return ArchiveError;
}

uint16_t ExtractArchiveMembers(const std::string& archivePath, const std::string& destDir,
                               const std::vector<ZipMember>& selection, const ArchiveHooks& hooks) {
  ArchiveError = 0;
  int fd = -1;
  std::vector<ZipMember> members;
  if ((ArchiveError = OpenArchive(archivePath, fd, members)) != 0) return ArchiveError;
  // The archive as it is now, with the selection given by name and offset.
  for (ZipMember& m : members) {
    auto chosen = std::find_if(selection.begin(), selection.end(), [&](const ZipMember& s) {
      return s.Name == m.Name && s.LocalHeaderOffset == m.LocalHeaderOffset;
    });
    m.Selected = chosen != selection.end() && chosen->Selected;
  }
  ExtractFrom(fd, members, destDir, hooks);
  close(fd);
  return ArchiveError;
}
