#include "install/doserror.h"

#include <cerrno>

uint16_t DosErrorOf(int e) {
  switch (e) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ELOOP: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case ENOSPC:
    case EDQUOT: return 101;
    case EROFS: return 150;
    case ENXIO:
    case ENODEV: return 152;
    case EIO: return 162;
    default: return 162;
  }
}
