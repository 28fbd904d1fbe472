/*
 * Lists the subfolders of a directory under their DOS names. WalkFor picks the walker by the
 * drive's kind: FolderWalk for a host folder, else whatever the factory given to SetImageDirWalk
 * makes. FolderWalk::SubDirs reads one level per call and puts each child's host path in Where, so
 * that a caller can hand it back and skip the conversion from the DOS path.
 */
#include "filemgr/dirwalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"

namespace {

// A static inside the function is built at first use, so the factory can be set even while other
// static objects are being initialized.
DirWalkFactory& ImageWalk() {
  static DirWalkFactory factory;
  return factory;
}

char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Up(c);
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(Up(a[i])), y = static_cast<unsigned char>(Up(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// File systems of the host's own that no tree should wander into.
bool PseudoFileSystem(const std::string& hostDir) {
  struct statfs fs {};
  // A folder whose file system can't be told counts as one to stay out of.
  if (::statfs(hostDir.c_str(), &fs) != 0) return true;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC: return true;
    default: return false;
  }
}

std::string HostChild(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

}  // namespace

bool FolderWalk::Root(char drive, std::string& where) {
  const dos::Drive* d = dos::FindDrive(drive);
  if (!d || d->Kind != dos::DriveKind::Folder) return false;
  where = d->Host;
  return true;
}

int FolderWalk::SubDirs(const std::string& dosDir, const std::string& where,
                        std::vector<WalkDir>& out) {
  out.clear();
  std::string host = where;
  if (host.empty()) {
    auto h = dos::ToHost(dosDir);
    if (!h) return dos::dePathNotFound;
    host = *h;
  }
  int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    // errno is saved first because close may change it. On success fdopendir takes over fd and
    // closedir closes it; on failure it has to be closed here.
    int err = errno;
    if (fd >= 0) ::close(fd);
    return err == ENOENT || err == ENOTDIR ? dos::dePathNotFound : base::DosErrorFromErrno(err);
  }
  struct stat self {};
  ::fstat(fd, &self);
  std::vector<std::string> names;
  std::vector<std::size_t> dirs;  // indices into names
  while (dirent* e = ::readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    bool isDir = e->d_type == DT_DIR;
    struct stat st {};
    // The type may come back as DT_UNKNOWN, so such entries are looked at too. A symbolic link is
    // not followed and does not count as a directory, so no link can lead the walk round in a
    // circle.
    if (e->d_type == DT_UNKNOWN || isDir) {
      // Directories are looked at to stay off other kinds of file system.
      if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      isDir = S_ISDIR(st.st_mode);
      // A child on the same device belongs to the file system already being read, so statfs is
      // asked only where the device changes.
      if (isDir && st.st_dev != self.st_dev && PseudoFileSystem(HostChild(host, e->d_name)))
        isDir = false;
    }
    if (isDir) dirs.push_back(names.size());
    // File names are kept as well, since a file can clash with a directory over a DOS name.
    names.emplace_back(e->d_name);
  }
  ::closedir(d);

  // The DOS names: a directory name that fits 8.3 and is the only one of
  // its upper-case form in the folder is that form; otherwise the one alias
  // scheme decides, over every name of the folder.
  bool plain = std::all_of(dirs.begin(), dirs.end(),
                           [&](std::size_t i) { return dos::FitsDosName(names[i]); });
  if (plain && !dirs.empty()) {
    std::vector<std::string_view> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end(),
              [](std::string_view a, std::string_view b) { return CompareNoCase(a, b) < 0; });
    // Sorted without regard to case, clashing names are neighbours: "Docs" beside "DOCS" turns
    // plain off, and the aliases decide.
    for (std::size_t i = 1; plain && i < sorted.size(); ++i)
      if (CompareNoCase(sorted[i - 1], sorted[i]) == 0) plain = false;
  }
  std::vector<std::string> aliases;
  if (!plain) aliases = dos::AssignDosNames(names);
  out.reserve(dirs.size());
  for (std::size_t i : dirs) {
    WalkDir w;
    w.Name = plain ? Upper(names[i]) : aliases[i];
    w.Hidden = names[i][0] == '.';
    w.Where = HostChild(host, names[i]);
    out.push_back(std::move(w));
  }
  // readdir promises no order, so the result is sorted by DOS name.
  std::sort(out.begin(), out.end(),
            [](const WalkDir& a, const WalkDir& b) { return a.Name < b.Name; });
  return dos::deOk;
}

int FolderWalk::Files(const std::string& pattern, uint8_t attr,
                      const std::function<bool(const dos::SearchRec&)>& visit) {
  return dos::ScanDir(pattern, attr, visit);
}

std::unique_ptr<DirWalk> WalkFor(char drive) {
  const dos::Drive* d = dos::FindDrive(drive);
  if (!d) return nullptr;
  if (d->Kind == dos::DriveKind::Folder) return std::make_unique<FolderWalk>();
  // With no factory set the result is null, as for an unknown drive.
  return ImageWalk() ? ImageWalk()(drive) : nullptr;
}

void SetImageDirWalk(DirWalkFactory factory) { ImageWalk() = std::move(factory); }

bool IsImageDrive(char drive) {
  const dos::Drive* d = dos::FindDrive(drive);
  return d && d->Kind != dos::DriveKind::Folder;
}
