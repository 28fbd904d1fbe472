// The DOS layer's error codes: the base library's table, under the DOS
// layer's name.
#pragma once

#include "platform/base/doserrors.h"

namespace dos {

using base::DosError;
using enum base::DosError;
using base::DosErrorFromErrno;

}  // namespace dos
