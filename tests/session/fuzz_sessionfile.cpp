// The session file's reader on arbitrary bytes: it must never crash, and a
// session it accepts must come back the same through its own encoding.
#include <cstdlib>
#include <string_view>

#include "session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session s;
  if (!DecodeSessionFile(std::string_view(reinterpret_cast<const char*>(data), size), s)) return 0;
  Session again;
  if (!DecodeSessionFile(EncodeSessionFile(s), again)) std::abort();
  const bool samePending = s.Pending.has_value() == again.Pending.has_value() &&
                           (!s.Pending || (s.Pending->RecNo == again.Pending->RecNo &&
                                           (s.Pending->StartDay == again.Pending->StartDay ||
                                            s.Pending->StartDay != s.Pending->StartDay) &&
                                           (s.Pending->StartTime == again.Pending->StartTime ||
                                            s.Pending->StartTime != s.Pending->StartTime)));
  if (s.UserId != again.UserId || s.ProjectId != again.ProjectId || !samePending) std::abort();
  return 0;
}
