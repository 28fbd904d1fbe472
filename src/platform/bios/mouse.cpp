#include "platform/bios/mouse.h"

namespace bios {

uint16_t DoubleDelay = 8;
uint16_t RepeatDelay = 8;

}  // namespace bios
