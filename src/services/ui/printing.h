// Printing on the configured port (ConfigRecord's PrinterPort) and the small
// keyboard routines printing uses. A print routine asks PrinterReady first,
// hands its text to PrintString piece by piece, and stops when that returns
// false; the job ends (a printer program sees the end of its input) when the
// routine returns to the desktop, or at EndPrintJob.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True when the printer is ready; "Printer not ready" (Retry, Cancel) until
// it is, false when the user gave up.
bool PrinterReady();
// Prints every character (true, also for ""), or false when printing was
// cancelled: with Esc and Yes to "Print cancel requested, OK to stop?", or
// with Cancel when the printer stayed busy or failed.
bool PrintString(const std::string& text);
// A job of lines, each ended by CR LF: PrinterReady, the lines, the end of
// the job. The print commands of the windows send their lines here.
bool PrintJob(const std::vector<std::string>& lines);
void EndPrintJob();

// How many 1 ms polls a busy printer gets before the question (10000).
extern int PrintBusyPolls;

// True when the next waiting key is Esc; every waiting key is removed.
bool EscPressed();
void FlushKeys();
// Puts a key into the BIOS keyboard ring, as if typed; dropped when full.
void StuffKey(uint16_t keyCode);

// The desktop's idle duty: ends a job nobody prints to any more, and
// reports a printer program that failed (its exit status, its message).
void PrinterIdle();
