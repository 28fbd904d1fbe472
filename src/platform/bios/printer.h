// The printer services: three parallel ports (LPT1-LPT3), each sending its
// characters to a host target: a file (appended to), a FIFO, a device such
// as /dev/lp0, or a program that reads them on its standard input (lpr).
// Nothing here ever blocks: a target that cannot take a character now is
// "busy", one that is missing or broken is "not ready". The character of a
// print request is kept by the port until the target has taken it, across
// busy times and a reopening, so a retry never loses one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bios {

// Status bits as the printer services report them.
constexpr uint8_t prTimeOut = 0x01, prIoError = 0x08, prSelected = 0x10, prPaperOut = 0x20,
                  prAcknowledge = 0x40, prNotBusy = 0x80;
// Any of these makes a status a failure, whatever the busy bit says.
constexpr uint8_t prFailure = prTimeOut | prIoError | prPaperOut;

constexpr int PrinterPortCount = 3;

struct PrinterTarget {
  enum Kind { None, Path, Program } kind = None;
  std::string HostPath;           // Path: file, FIFO or device
  std::vector<std::string> Argv;  // Program: absolute program path first
};

// Sets a port's target; a job open on the port ends first.
void SetPrinterTarget(int port, PrinterTarget target);
const PrinterTarget& GetPrinterTarget(int port);

// Status request: opens the target when it is not open and sends the
// character the port still holds. prNotBusy | prSelected when ready.
uint8_t PrinterStatus(int port);
// Print request: the port takes the character and sends it when it can.
uint8_t PrinterPrint(int port, uint8_t ch);

// Ends the job: the target is closed (a program sees the end of its input)
// and a character still held is dropped.
void PrinterEndJob(int port);
bool PrinterJobOpen(int port);

// A program of an ended job that has finished.
struct PrinterJobResult {
  int Port = 0;
  int ExitStatus = 0;     // 128 + signal when it was killed
  bool Accepted = true;   // it took every character sent to it
  std::string ErrorText;  // the start of what it wrote to standard error
};
// Collects one finished program without waiting; false when none has ended.
bool PrinterJobEnded(PrinterJobResult& result);

}  // namespace bios
