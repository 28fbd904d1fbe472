#include "platform/screen/keydecode.h"

namespace tv {

TDecoded DecodeInput(std::string_view, bool) { return {}; }

}  // namespace tv
