/*
 * Owns the one plugged-in set of image drive tools; setting another destroys the former,
 * invalidating earlier pointers.
 */
#include "filemgr/imagetools.h"

namespace {
std::unique_ptr<ImageDriveTools>& Plugged() {
  static std::unique_ptr<ImageDriveTools> tools;
  return tools;
}
}  // namespace

ImageDriveTools* ImageTools() { return Plugged().get(); }

void SetImageDriveTools(std::unique_ptr<ImageDriveTools> tools) { Plugged() = std::move(tools); }
