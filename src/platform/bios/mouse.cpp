#include "platform/bios/mouse.h"

namespace bios {

uint16_t DoubleDelay = 8;

}  // namespace bios
