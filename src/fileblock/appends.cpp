// The records held back: slots AppendFirst and up, RecLen bytes each, in
// one buffer that becomes one write at the slots' place in the data file.
#include "fileblock/appends.h"

#include "fileblock/pagestack.h"

namespace fb {

namespace {

constexpr std::size_t AppendBufferLimit = 1 << 16;

std::int32_t HeldCount(Fileblock fb) {
  return static_cast<std::int32_t>(fb->AppendBuffer.size() /
                                   static_cast<std::size_t>(fb->Areas[0].SlotSize));
}

}  // namespace

bool CanHoldRecord(Fileblock fb, std::int32_t slot) {
  const std::int32_t held = HeldCount(fb);
  return held == 0 || slot == fb->AppendFirst + held;
}

bool HoldRecord(Fileblock fb, std::int32_t slot, const void* record) {
  if (fb->AppendBuffer.empty()) fb->AppendFirst = slot;
  const auto* p = static_cast<const unsigned char*>(record);
  fb->AppendBuffer.insert(fb->AppendBuffer.end(), p, p + fb->Areas[0].SlotSize);
  return fb->AppendBuffer.size() < AppendBufferLimit || FlushAppends(fb);
}

bool FlushAppends(Fileblock fb) {
  if (fb->AppendBuffer.empty()) return true;
  if (!BeforeCacheWrite(fb, false)) return false;
  if (!FileWrite(fb->DataFile, SlotOffset(fb, 0, fb->AppendFirst), fb->AppendBuffer.data(),
                 static_cast<std::int64_t>(fb->AppendBuffer.size())))
    return false;
  fb->AppendBuffer.clear();
  return true;
}

void DropAppends(Fileblock fb) { fb->AppendBuffer.clear(); }

}  // namespace fb
