// Mouse settings kept by the BIOS layer.
#pragma once
#include <cstdint>

namespace bios {

// Two presses of a button within this many clock ticks make a double click.
extern uint16_t DoubleDelay;

}  // namespace bios
