// The file manager's Verify Disk and Undelete of image drives, over the disk
// layer. Kept here, where the program plugs its modules together: neither
// module includes the other.
#pragma once

#include <memory>

#include "filemgr/imagetools.h"

std::unique_ptr<ImageDriveTools> NewImageDriveTools();
// Registers them with the file manager (main calls it at start-up).
void PlugImageTools();
