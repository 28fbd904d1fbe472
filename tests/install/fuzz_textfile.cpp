// The installer's reader of DOS text files (AUTOEXEC.BAT, CONFIG.SYS) on any
// bytes: lines hold no line end and nothing from a Ctrl-Z on; what is read,
// written back and read again is the same; and a file with one kind of line
// end throughout, ending in one, is written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "install/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TextFile file;
  ParseTextFile(bytes, file);
  for (const std::string& line : file.Lines)
    if (line.find_first_of("\n\x1A") != std::string::npos) std::abort();
  const std::string written = RenderTextFile(file);
  TextFile again;
  ParseTextFile(written, again);
  if (again.Lines != file.Lines || again.Crlf != file.Crlf) std::abort();

  const std::size_t lf = bytes.find('\n');
  const bool wholeLines = !bytes.empty() && bytes.back() == '\n';
  std::size_t bare = 0, crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') ++(i > 0 && bytes[i - 1] == '\r' ? crlf : bare);
  if (lf != std::string::npos && wholeLines && bytes.find('\x1A') == std::string::npos &&
      (bare == 0 || crlf == 0) && written != bytes)
    std::abort();
  return 0;
}
