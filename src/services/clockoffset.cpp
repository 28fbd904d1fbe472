// TAV.CLK is one line of text:
//
//   field      form
//   distance   signed decimal milliseconds from the host clock, CR LF
//
// A text file, so that a user can read it and delete it to go back to the
// host's time.
#include "services/clockoffset.h"

#include <charconv>
#include <cstdint>

#include "platform/bios/clock.h"
#include "platform/dos/paths.h"
#include "services/filesave.h"
#include "services/startdir.h"

namespace {

// The clock shows 1980 to 2099: no distance beyond that means anything.
constexpr int64_t MaxOffsetMs = 120LL * 366 * 86400 * 1000;
constexpr std::size_t MaxClockFileSize = 64;

}  // namespace

void LoadClockOffset(const std::string& startDir) {
  std::string text;
  int dosError = 0;
  if (ReadWholeFile(dos::JoinPath(startDir, ClockFileName), MaxClockFileSize, text, dosError) !=
      TReadResult::Ok)
    return;
  std::size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  int64_t ms = 0;
  const char* first = text.data();
  if (!text.empty() && text[0] == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), ms);
  if (ec != std::errc() || ptr != text.data() + text.size()) return;
  if (ms > MaxOffsetMs || ms < -MaxOffsetMs) return;
  bios::TheClock().SetOffsetMs(ms);
}

int SaveClockOffset(const std::string& startDir) {
  std::string text = std::to_string(bios::TheClock().OffsetMs()) + "\r\n";
  return SaveWholeFile(dos::JoinPath(startDir, ClockFileName), text.data(), text.size());
}
