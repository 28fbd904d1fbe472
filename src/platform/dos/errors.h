// The DOS layer's error codes and their texts: the base library's tables,
// under the DOS layer's name.
#pragma once

#include "platform/base/doserrors.h"

namespace dos {

using base::DosError;
using enum base::DosError;
using base::DosErrorFromErrno;
using base::DosErrorReport;
using base::DosErrorText;

}  // namespace dos
