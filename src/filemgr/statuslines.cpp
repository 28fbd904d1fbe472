/*
 * Formats the rows under the window's panes from values the caller has already worked out.
 */
#include "filemgr/statuslines.h"

#include <cstdio>

#include "filemgr/filecollection.h"
#include "services/paths.h"
#include "services/strings.h"

std::string ListStatusRow(const char* label, const std::string& dir, const std::string& filter,
                          int64_t bytes, int files) {
  char tail[48];
  // With a size of 9 characters the tail takes 31; a count above 99999 widens it, and the buffer
  // has room for that.
  std::snprintf(tail, sizeof tail, " %s bytes %5d files   ", SizeText(bytes, 9).c_str(), files);
  return label + ShortenPath(dir + "\\" + filter, 35) + tail;
}

std::string SortStatusRow(uint16_t sortMode, int64_t freeOnTarget, int tagged,
                          int64_t taggedBytes) {
  char line[96];
  std::snprintf(line, sizeof line, "Sort:   %-9s %s free on target", SortModeName(sortMode),
                SizeText(freeOnTarget, 10).c_str());
  // The first part is 8 + 9 + 1 + 10 + 15 = 43 characters, so 20 blanks follow.
  if (tagged <= 0) return PadRight(line, 63);
  char more[48];
  std::snprintf(more, sizeof more, " %s bytes %5d tagged  ", SizeText(taggedBytes, 9).c_str(),
                tagged);
  return std::string(line) + more;
}
