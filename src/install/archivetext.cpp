/*
 * Holds the status shared by the archive operations and turns a status number into its message.
 * The lookup only reads the number it is given, not the shared status.
 */
#include <string>

#include "install/archive.h"

uint16_t ArchiveError = 0;

std::string ArchiveErrorText(uint16_t status) {
  // The remainder folds codes with 10000 added onto their base: ArchiveBadCrc, 19962, finds the
  // text of 9962, while 9964 is looked up unchanged.
  switch (status % 10000) {
    case 0: return "Ok";
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 6: return "Invalid file handle";
    case 8: return "Insufficient memory";
    case 15: return "Invalid drive";
    case 18: return "No more files";
    case 100: return "Attempt to read beyond end of file";
    case 101: return "Disk is full";
    case 102: return "File not Assigned";
    case 103: return "File not open";
    case 104: return "File not open for input";
    case 105: return "File not open for output";
    case 106: return "Invalid format for packed window";
    // DosErrorOf makes 150 to 162 by adding 131 to the DOS critical errors, so 19 becomes 150.
    case 150: return "Disk is write-protected";
    case 151: return "Unknown disk unit";
    case 152: return "Drive is not ready";
    case 153: return "Unknown command";
    case 154: return "Data error";
    case 155: return "Bad request structure length";
    case 156: return "Seek error";
    case 157: return "Unknown media type";
    case 158: return "Disk sector not found";
    case 159: return "Printer is out of paper";
    case 160: return "Device write error";
    case 161: return "Device read error";
    case 162: return "General failure";
    case 2926: return "User aborted while waiting";
    case 9906: return "No matching files found in archive file";
    case 9960: return "Unknown compression method";
    case 9961: return "Cannot extract, file is encrypted";
    case 9962: return "Bad CRC, file is probably corrupted";
    case 9963: return "Unable to create output file";
    case 9964: return "Bad LZH file format";
    case 9965: return "Not an LZH file";
    case 9966: return "Not a ZIP file";
    // Shows the whole status, not the remainder: 12345 is looked up as 2345 but reported as 12345.
    default: return "Unknown error code " + std::to_string(status);
  }
}
