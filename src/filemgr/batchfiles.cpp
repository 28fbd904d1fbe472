/*
 * Builds the text of two batch files, both changing folder through ChangeTo. ExecuteBatch goes to
 * the program's folder, runs it and changes back.
 */
#include "filemgr/batchfiles.h"

#include <cctype>
#include <cstring>

#include "platform/dos/batch.h"

namespace {

std::string ChangeTo(const std::string& dir) {
  // The drive gets its own line because CD with a drive in its path does not make that drive
  // current: "D:\DIR" gives D: and then the CD.
  return dir.substr(0, 2) + "\r\nCD " + dos::BatchQuote(dir) + "\r\n";
}

bool EndsWith(const std::string& s, const char* tail) {
  std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

std::string GotoDirBatch(const std::string& dir) {
  return "ECHO OFF\r\n" + ChangeTo(dir) + "ECHO Type \"M\" to return to Tavora\r\n";
}

std::string ExecuteBatch(const std::string& dir, const std::string& dosName,
                         const std::string& hostName, const std::string& startDir) {
  std::string command;
  if (EndsWith(dosName, ".BAT")) {
    command = "CALL " + dosName;
  } else {
    bool plain = !hostName.empty();
    for (unsigned char c : hostName)
      if (!std::isalnum(c) && !std::strchr("._+-,@%", c)) plain = false;
    command = "./" + (plain ? hostName : dos::ShellQuote(hostName));
    // In a batch file % is the batch language's: doubled, it reaches the
    // command shell as the name has it.
    std::string doubled;
    // A host name 50%.sh thus becomes ./50%%.sh, without quotes since % is among the plain
    // characters.
    for (char c : command) doubled += c == '%' ? std::string("%%") : std::string(1, c);
    command = doubled;
  }
  return "@ECHO OFF\r\n" + ChangeTo(dir) + command + "\r\n" + ChangeTo(startDir);
}
