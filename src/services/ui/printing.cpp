#include "services/ui/printing.h"

#include <chrono>
#include <thread>

#include "platform/bios/keys.h"
#include "platform/bios/printer.h"
#include "platform/views/program.h"
#include "services/config.h"
#include "services/ui/msgbox.h"

int PrintBusyPolls = 10000;

namespace {

// While a print routine runs (its questions have modal loops of their own,
// whose idle passes must not end the job).
int printing = 0;
struct Printing {
  Printing() { ++printing; }
  ~Printing() { --printing; }
};

int Port() { return ConfigRecord.PrinterPort(); }

bool Ready(uint8_t status) { return (status & bios::prNotBusy) && !(status & bios::prFailure); }
bool Busy(uint8_t status) { return !(status & bios::prNotBusy) && !(status & bios::prFailure); }

}  // namespace

bool PrinterReady() {
  Printing scope;
  for (;;) {
    if (Ready(bios::PrinterStatus(Port()))) return true;
    if (MsgBox("Printer not ready", mfError | mfRetryButton | mfCancelButton) == tv::cmCancel) {
      bios::PrinterEndJob(Port());
      return false;
    }
  }
}

bool PrintString(const std::string& text) {
  if (text.empty()) return true;
  Printing scope;
  bool cancelled = false;
  for (std::size_t i = 0; i < text.size() && !cancelled;) {
    if (EscPressed() &&
        MsgBox("Print cancel requested, OK to stop?",
               mfWarning | mfYesButton | mfNoButton | mfCancelButton) == tv::cmYes) {
      cancelled = true;
      break;
    }
    uint8_t status = bios::PrinterPrint(Port(), static_cast<uint8_t>(text[i]));
    for (int polls = 0; Busy(status) && polls < PrintBusyPolls; ++polls) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      status = bios::PrinterStatus(Port());
    }
    // Busy for too long, or failed (an error bit is never success): the
    // user decides. The port keeps the character until the printer takes
    // it, so after Retry it is sent, not lost.
    if (!Ready(status) && !PrinterReady())
      cancelled = true;
    else
      ++i;
  }
  FlushKeys();
  if (cancelled) bios::PrinterEndJob(Port());
  return !cancelled;
}

bool PrintJob(const std::vector<std::string>& lines) {
  bool done = PrinterReady();
  for (std::size_t i = 0; done && i < lines.size(); ++i) done = PrintString(lines[i] + "\r\n");
  EndPrintJob();
  return done;
}

void EndPrintJob() { bios::PrinterEndJob(Port()); }

bool EscPressed() {
  tv::TEvent event;
  if (!tv::TakeWaitingKey(event)) return false;
  bool esc = event.keyDown.keyCode == bios::kbEsc;
  FlushKeys();
  return esc;
}

void FlushKeys() {
  tv::TEvent event;
  while (tv::TakeWaitingKey(event)) {}
}

void StuffKey(uint16_t keyCode) { bios::KeyRingPut(keyCode); }

void PrinterIdle() {
  static bool reporting = false;
  if (printing || reporting) return;
  for (int port = 0; port < bios::PrinterPortCount; ++port)
    if (bios::PrinterJobOpen(port)) bios::PrinterEndJob(port);
  bios::PrinterJobResult result;
  while (bios::PrinterJobEnded(result)) {
    // A program that did not take the job was reported as not ready already.
    if (result.ExitStatus == 0 || !result.Accepted) continue;
    std::string why = result.ErrorText;
    if (std::size_t end = why.find_first_of("\r\n"); end != std::string::npos) why.resize(end);
    if (why.empty()) why = "exit status " + std::to_string(result.ExitStatus);
    reporting = true;
    MsgBox("Printer program failed: %s", {why}, mfErrorOK);
    reporting = false;
  }
}
