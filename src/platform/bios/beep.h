// The speaker: a short tone. On a terminal it is the bell; every beep is
// counted so that tests can see it.
#pragma once
#include <cstdint>

namespace bios {

void Beep();
uint32_t BeepCount();
// The screen back end routes the tone to its device; nullptr: count only.
void SetBeepSink(void (*sink)());

}  // namespace bios
