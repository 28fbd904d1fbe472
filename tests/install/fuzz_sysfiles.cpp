// AUTOEXEC.BAT and CONFIG.SYS as outside bytes: the rewrites must not fail on
// any line, must keep every line they do not change, and a second run must
// change nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "install/sysfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += char(data[i]);
    }
  }
  lines.push_back(line);

  std::vector<std::string> once = RewriteAutoexec(lines, "C:\\TAVORA");
  if (RewriteAutoexec(once, "C:\\TAVORA") != once) std::abort();
  if (once.size() > lines.size() + 2) std::abort();

  ConfigRewrite config = RewriteConfigSys(lines);
  if (RewriteConfigSys(config.Lines).Lines != config.Lines) std::abort();
  if (config.Lines.size() > lines.size() + 2) std::abort();
  return 0;
}
