/*
 * Turns error numbers into texts and into classes that tell a caller how to react. Two constant
 * tables of number ranges are searched from the top, and the first range that holds the number
 * wins. The tables are independent of each other, so a new number needs an entry in both, and each
 * lookup has its own answer for a number it does not find. Only FbErrorClass reads the current
 * status; the other functions depend on their argument alone.
 */
#include "fileblock/errortext.h"

#include "fileblock/status.h"

namespace {

// Both ends belong to the range, and a single number has first equal to last. The text is a
// literal, so the pointer stays valid for the whole run.
struct ErrorRange {
  std::uint16_t first, last;
  const char* text;
};

// The rows are not sorted by number (10125 follows 10055), which the linear search allows. No two
// ranges overlap, so a row may be added anywhere as long as that stays true. For example, 10170
// lies in 10165..10179 and gives "Invalid key number".
constexpr ErrorRange ErrorTexts[] = {
    {9900, 9900, "Invalid path name"},
    {9901, 9901, "Too many open files"},
    {9902, 9902, "Current directory is full"},
    {9903, 9903, "File not found"},
    {9904, 9904, "Invalid file descriptor"},
    {9905, 9905, "Read request exceeds 64K bytes"},
    {9906, 9906, "Write request exceeds 64K bytes"},
    {9907, 9907, "Error returning file size"},
    {9908, 9908, "Invalid file access mode"},
    {10000, 10000, "Pagestack is smaller than MaxHeight"},
    {10001, 10005, "Serious I/O error occurred in save mode"},
    {10010, 10010, "Index file probably corrupt"},
    {10011, 10011, "Specified FileBlock already opened"},
    {10020, 10020, "Record length out of range"},
    {10030, 10030, "Insufficient memory for Fileblock descriptor"},
    {10040, 10040, "Insufficient memory for Fileblock descriptor"},
    {10050, 10050, "Invalid number of keys specified"},
    {10055, 10055, "Key length too long"},
    {10125, 10125, "Key length too long"},
    {10060, 10060, "Too many keys, or file read error"},
    {10070, 10070, "File read error"},
    {10075, 10075, "File write error"},
    {10080, 10080, "Fileblock not open"},
    {10090, 10090, "Insufficient memory to allocate Fileblock"},
    {10100, 10100, "Insufficient memory to allocate Fileblock"},
    {10356, 10356, "Insufficient memory to allocate Fileblock"},
    {10110, 10110, "Drive not ready"},
    {10120, 10120, "KeyLen or PageSize incompatible with Fileblock"},
    {10130, 10130, "Attempt to write to record number 0"},
    {10135, 10135, "Attempt to delete record 0"},
    {10140, 10140, "Unexpected DOS error, probably a lock violation"},
    {10150, 10150, "Out of handles on flush of Net-FileBlock"},
    {10160, 10160, "Fileblock not correctly closed"},
    {10165, 10179, "Invalid key number"},
    {10390, 10396, "Invalid key number"},
    {10180, 10180, "Attempt to repair Fileblock failed"},
    {10190, 10190, "Extend handle function requires DOS 3.3 or later"},
    {10191, 10191, "Insufficient memory for new file handle table"},
    {10192, 10192, "Unable to initialize new file handle table"},
    {10200, 10200, "No matching key found"},
    {10205, 10205, "Data record is locked"},
    {10210, 10210, "No key found and no larger keys available"},
    {10220, 10220, "Key to delete was not found"},
    {10230, 10230, "Cannot add duplicate key"},
    {10240, 10240, "No larger key found"},
    {10250, 10250, "No larger key found"},
    {10245, 10245, "No smaller key found"},
    {10260, 10260, "No smaller key found"},
    {10255, 10255, "Sequential access not allowed"},
    {10265, 10265, "Sequential access not allowed"},
    {10270, 10270, "No matching key and record number found"},
    {10280, 10280, "Index empty"},
    {10285, 10285, "Index empty"},
    {10301, 10301, "Unable to lock workstation log file"},
    {10302, 10302, "Unable to unlock log file"},
    {10303, 10303, "Out of workstation numbers"},
    {10304, 10304, "Invalid WS number"},
    {10310, 10310, "Network initialization error"},
    {10315, 10315, "Network exit error"},
    {10320, 10320, "Error creating Fileblock"},
    {10321, 10321, "Cannot close Fileblock while it is locked"},
    {10322, 10322, "Readlock unlock attempt failed"},
    {10341, 10341, "Readlock unlock attempt failed"},
    {10330, 10330, "Fileblock lock attempt failed"},
    {10332, 10332, "Fileblock readlock attempt failed"},
    {10335, 10335, "Record lock attempt failed"},
    {10340, 10340, "Fileblock unlock attempt failed"},
    {10342, 10342, "Fileblock unlock attempt failed"},
    {10345, 10345, "Record unlock attempt failed"},
    {10355, 10355, "A lock prevents the operation"},
    {10359, 10374, "A lock prevents the operation"},
    {10380, 10389, "A lock prevents the operation"},
    {10357, 10357, "Unable to open dialog file"},
    {10375, 10379, "Fileblock must be locked"},
    {10397, 10397, "Fileblock must be locked"},
    {10398, 10398, "Insufficient memory for linked lock list"},
    {10410, 10410, "Data file not found"},
    {10411, 10411, "Insufficient heap space for work buffers"},
    {10412, 10412, "Record section length exceeds 64K"},
    {10413, 10413, "User aborted fileblock reconstruction"},
    {10420, 10420, "Relative position or scale invalid"},
    {10425, 10425, "Relative position or scale invalid"},
    {10430, 10430, "Data file or header corrupt"},
};

// Same inclusive ranges as in ErrorRange. The class-4 rows stop at 10109 and resume at 10111, so
// 10110 matches its own row alone; if one of them were widened across it, the order of the rows
// would decide its class.
struct ClassRange {
  std::uint16_t first, last;
  int cls;
};

// Tested in order: 10110 is class 2 although it lies in a class-4 stretch.
constexpr ClassRange ErrorClasses[] = {
    {0, 0, 0},         {9900, 9900, 1},   {9903, 9903, 1},   {10200, 10299, 1}, {10410, 10410, 1},
    {10413, 10413, 1}, {10110, 10110, 2}, {10330, 10330, 2}, {10332, 10332, 2}, {10335, 10335, 2},
    {10355, 10355, 2}, {10359, 10374, 2}, {10380, 10389, 2}, {10397, 10397, 2}, {10001, 10009, 3},
    {9901, 9902, 4},   {9904, 9910, 4},   {10000, 10000, 4}, {10010, 10109, 4}, {10111, 10199, 4},
    {10300, 10310, 4}, {10315, 10315, 4}, {10320, 10322, 4}, {10340, 10342, 4}, {10345, 10345, 4},
    {10356, 10357, 4}, {10375, 10379, 4}, {10390, 10390, 4}, {10393, 10393, 4}, {10396, 10396, 4},
    {10398, 10398, 4}, {10411, 10412, 4}, {10420, 10420, 4}, {10425, 10425, 4}, {10430, 10430, 4},
};

}  // namespace

// 0 is answered before the search, as the table has no row for it. A number without a row still
// yields a message that names it: 10006 gives "Record manager error 10006", although it has a
// class, 3.
std::string FbErrorText(std::uint16_t code) {
  if (code == 0) return "";
  for (const auto& r : ErrorTexts)
    if (code >= r.first && code <= r.last) return r.text;
  return "Record manager error " + std::to_string(code);
}

// Here 0 needs no special case, because the first row maps it to class 0; without that row,
// success would come out as 99. Having a text does not imply having a class: 10391 has a text but
// falls between the rows for 10390 and 10393 and gives 99.
int FbErrorClassOf(std::uint16_t code) {
  for (const auto& r : ErrorClasses)
    if (code >= r.first && code <= r.last) return r.cls;
  return 99;
}

// Ask before the next operation on a Fileblock: those reset the status first, and the class of the
// earlier failure is then lost.
int FbErrorClass() { return FbErrorClassOf(FbErrorCode); }
