/*
 * Keeps one target text per printer port and turns it into the form the printer services use.
 * Loading and setting both go through SetPrinterTargetText, which parses with MakeTarget before it
 * changes anything, so the stored text and the services' target are replaced together.
 * PrinterTargetValid runs the same parse and drops the result. Saving writes the stored texts
 * rather than the parsed targets, so a DOS path stays a DOS path in the file.
 */
#include "services/printers.h"

#include <array>
#include <optional>

#include "platform/bios/printer.h"
#include "platform/dos/env.h"
#include "platform/dos/paths.h"
#include "services/filesave.h"
#include "services/startdir.h"
#include "services/strings.h"

namespace {

// A port number indexes texts and is also passed on to the printer services, so a difference in
// the counts must stop the build.
static_assert(PrinterPorts == bios::PrinterPortCount);

// Three lines with targets of at most TargetRoom characters, plus the comment line, stay well
// below this.
constexpr std::size_t MaxPrinterFileSize = 4096;
constexpr std::size_t TargetRoom = 200;

std::array<std::string, PrinterPorts> texts;

bool ValidPort(int port) { return port >= 0 && port < PrinterPorts; }

std::string PortName(int port) { return "LPT" + std::to_string(port + 1); }

// Fills target from text, or returns false with the reason in why. An empty text succeeds and
// leaves the default-made target, which is how a port is cleared. The program form is tested
// before the path forms.
bool MakeTarget(const std::string& text, bios::PrinterTarget& target, std::string& why) {
  target = {};
  if (text.empty()) return true;
  if (text.size() > TargetRoom) {
    why = "Printer target too long";
    return false;
  }
  // The settings file holds one target per line, so a line break inside a text would split its
  // entry on saving.
  for (char c : text)
    if (c == '\r' || c == '\n' || c == '\0') {
      why = "Invalid printer target";
      return false;
    }
  if (IsPrinterProgram(text)) {
    std::string line = StripLeading(StripTrailing(text.substr(1)));
    if (line.empty()) {
      why = "No printer program given";
      return false;
    }
    target.kind = bios::PrinterTarget::Program;
    // The command stays a single argument; splitting it into words is left to the interpreter that
    // ComSpecHost names.
    target.Argv = {dos::ComSpecHost(), "-c", line};
    return true;
  }
  std::string path = StripLeading(StripTrailing(text));
  if (!path.empty() && path[0] == '/') {
    target.kind = bios::PrinterTarget::Path;
    target.HostPath = path;
    return true;
  }
  // A DOS path: with its drive, so it does not depend on the directory
  // current when the printing starts.
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') {
    why = "Printer file needs a full path";
    return false;
  }
  std::optional<std::string> host = dos::ToHost(path);
  if (!host) {
    why = "Invalid drive for the printer file";
    return false;
  }
  target.kind = bios::PrinterTarget::Path;
  target.HostPath = *host;
  return true;
}

}  // namespace

std::string PrinterTargetText(int port) {
  return ValidPort(port) ? texts[static_cast<std::size_t>(port)] : std::string();
}

bool IsPrinterProgram(const std::string& text) {
  std::string t = StripLeading(text);
  return !t.empty() && t[0] == '|';
}

bool PrinterTargetValid(const std::string& text, std::string& why) {
  bios::PrinterTarget target;
  return MakeTarget(text, target, why);
}

bool SetPrinterTargetText(int port, const std::string& text, std::string& why) {
  if (!ValidPort(port)) {
    why = "No such printer port";
    return false;
  }
  bios::PrinterTarget target;
  if (!MakeTarget(text, target, why)) return false;
  texts[static_cast<std::size_t>(port)] = text;
  bios::SetPrinterTarget(port, std::move(target));
  return true;
}

void LoadPrinterSettings(const std::string& startDir) {
  std::string why;
  // Clear every port first, so that a port without a line, or a file that cannot be read, does not
  // leave an earlier target in force.
  for (int port = 0; port < PrinterPorts; ++port) SetPrinterTargetText(port, "", why);
  std::string bytes;
  int dosError = 0;
  if (ReadWholeFile(dos::JoinPath(startDir, PrinterFileName), MaxPrinterFileSize, bytes,
                    dosError) != TReadResult::Ok)
    return;
  for (const std::string& line : SplitLines(bytes)) {
    // "LPT2=" is exactly 5 characters: the size test makes line[4] readable, and substr(5) then
    // gives an empty text, meaning no target.
    if (line.size() < 5 || UpperStr(line.substr(0, 3)) != "LPT" || line[4] != '=') continue;
    // '1' becomes port 0. "LPT9=" gives 8 and "LPT0=" gives -1, both refused by ValidPort.
    int port = line[3] - '1';
    if (ValidPort(port)) SetPrinterTargetText(port, line.substr(5), why);
  }
}

int SavePrinterSettings(const std::string& startDir) {
  std::string text =
      "; where the printer ports send their output: a file, FIFO or device, or |program\r\n";
  for (int port = 0; port < PrinterPorts; ++port)
    if (!texts[static_cast<std::size_t>(port)].empty())
      text += PortName(port) + "=" + texts[static_cast<std::size_t>(port)] + "\r\n";
  return SaveWholeFile(dos::JoinPath(startDir, PrinterFileName), text.data(), text.size());
}
