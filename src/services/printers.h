// Where each printer port's output goes. TAV.CFG keeps only the number of
// the port to print on (PrinterPort); each port's target is kept in
// StartDir's TAV.PRN:
//
//   ; comment
//   LPT1=C:\PRINT.TXT          a file (appended to), a FIFO or a device,
//   LPT2=/dev/lp0              as a DOS path on a mapped drive or a host path
//   LPT3=|lpr -P office        a program that reads the job on its input
//
// A line the reader does not know is left out; LPT ports without a line
// have no target (printing to them answers "Printer not ready").
#pragma once

#include <string>

constexpr int PrinterPorts = 3;

// The target of a port as written in TAV.PRN ("" for none).
std::string PrinterTargetText(int port);
// A program target starts with '|'; running it is running a program.
bool IsPrinterProgram(const std::string& text);
// Sets one port's target and hands it to the printer services. False (and
// nothing changed) with the reason when the text names no usable target: a
// relative path, a drive without a folder behind it, a program line empty
// or holding a line break.
bool SetPrinterTargetText(int port, const std::string& text, std::string& why);
// The same check without setting anything.
bool PrinterTargetValid(const std::string& text, std::string& why);

// Reads TAV.PRN; a missing or unreadable file, or a line that names no
// usable target, leaves those ports without one.
void LoadPrinterSettings(const std::string& startDir);
// Writes every port's target to TAV.PRN (whole-file save); 0 or the DOS error.
int SavePrinterSettings(const std::string& startDir);
