/*
 * Counts each beep before passing it to the sink, if one is set.
 */
#include "platform/bios/beep.h"

namespace bios {

namespace {
uint32_t beeps = 0;
void (*beepSink)() = nullptr;
}  // namespace

void Beep() {
  ++beeps;
  if (beepSink) beepSink();
}

uint32_t BeepCount() { return beeps; }
void SetBeepSink(void (*sink)()) { beepSink = sink; }

}  // namespace bios
