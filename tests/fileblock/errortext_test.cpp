/*
 * Two tables drive the checks of an error number's text and of its class. The text check passes
 * the number straight to FbErrorText, so it needs no earlier state. FbErrorClass takes no argument
 * and answers from the status that FbResetStatus clears and FbFail sets, so the class check must
 * put that status in place for each row before it asks. The two answers are looked up separately:
 * a number can have a class and still no wording of its own, and two numbers with the same wording
 * can differ in class.
 */
#include "fileblock/errortext.h"

#include <gtest/gtest.h>

#include "fileblock/status.h"

namespace {

// One number and the exact wording expected for it. Numbers that share a wording need not be
// neighbours: 10055 and 10125 both say the key length is too long, and 10356 repeats the memory
// message of 10090 in the middle of the lock numbers. A new number therefore needs its own row,
// even when its text is already here.
struct TextCase {
  std::uint16_t Code;
  const char* Text;
};

// Every number of the table, ranges at both ends.
const TextCase Texts[] = {
    {9900, "Invalid path name"},
    {9901, "Too many open files"},
    {9902, "Current directory is full"},
    {9903, "File not found"},
    {9904, "Invalid file descriptor"},
    {9905, "Read request exceeds 64K bytes"},
    {9906, "Write request exceeds 64K bytes"},
    {9907, "Error returning file size"},
    {9908, "Invalid file access mode"},
    {10000, "Pagestack is smaller than MaxHeight"},
    {10001, "Serious I/O error occurred in save mode"},
    {10005, "Serious I/O error occurred in save mode"},
    {10010, "Index file probably corrupt"},
    {10011, "Specified FileBlock already opened"},
    {10020, "Record length out of range"},
    {10030, "Insufficient memory for Fileblock descriptor"},
    {10040, "Insufficient memory for Fileblock descriptor"},
    {10050, "Invalid number of keys specified"},
    {10055, "Key length too long"},
    {10125, "Key length too long"},
    {10060, "Too many keys, or file read error"},
    {10070, "File read error"},
    {10075, "File write error"},
    {10080, "Fileblock not open"},
    {10090, "Insufficient memory to allocate Fileblock"},
    {10100, "Insufficient memory to allocate Fileblock"},
    {10356, "Insufficient memory to allocate Fileblock"},
    {10110, "Drive not ready"},
    {10120, "KeyLen or PageSize incompatible with Fileblock"},
    {10130, "Attempt to write to record number 0"},
    {10135, "Attempt to delete record 0"},
    {10140, "Unexpected DOS error, probably a lock violation"},
    {10150, "Out of handles on flush of Net-FileBlock"},
    {10160, "Fileblock not correctly closed"},
    {10165, "Invalid key number"},
    {10172, "Invalid key number"},
    {10179, "Invalid key number"},
    {10390, "Invalid key number"},
    {10396, "Invalid key number"},
    {10180, "Attempt to repair Fileblock failed"},
    {10190, "Extend handle function requires DOS 3.3 or later"},
    {10191, "Insufficient memory for new file handle table"},
    {10192, "Unable to initialize new file handle table"},
    {10200, "No matching key found"},
    {10205, "Data record is locked"},
    {10210, "No key found and no larger keys available"},
    {10220, "Key to delete was not found"},
    {10230, "Cannot add duplicate key"},
    {10240, "No larger key found"},
    {10250, "No larger key found"},
    {10245, "No smaller key found"},
    {10260, "No smaller key found"},
    {10255, "Sequential access not allowed"},
    {10265, "Sequential access not allowed"},
    {10270, "No matching key and record number found"},
    {10280, "Index empty"},
    {10285, "Index empty"},
    {10301, "Unable to lock workstation log file"},
    {10302, "Unable to unlock log file"},
    {10303, "Out of workstation numbers"},
    {10304, "Invalid WS number"},
    {10310, "Network initialization error"},
    {10315, "Network exit error"},
    {10320, "Error creating Fileblock"},
    {10321, "Cannot close Fileblock while it is locked"},
    {10322, "Readlock unlock attempt failed"},
    {10341, "Readlock unlock attempt failed"},
    {10330, "Fileblock lock attempt failed"},
    {10332, "Fileblock readlock attempt failed"},
    {10335, "Record lock attempt failed"},
    {10340, "Fileblock unlock attempt failed"},
    {10342, "Fileblock unlock attempt failed"},
    {10345, "Record unlock attempt failed"},
    {10355, "A lock prevents the operation"},
    {10359, "A lock prevents the operation"},
    {10374, "A lock prevents the operation"},
    {10380, "A lock prevents the operation"},
    {10389, "A lock prevents the operation"},
    {10357, "Unable to open dialog file"},
    {10375, "Fileblock must be locked"},
    {10379, "Fileblock must be locked"},
    {10397, "Fileblock must be locked"},
    {10398, "Insufficient memory for linked lock list"},
    {10410, "Data file not found"},
    {10411, "Insufficient heap space for work buffers"},
    {10412, "Record section length exceeds 64K"},
    {10413, "User aborted fileblock reconstruction"},
    {10420, "Relative position or scale invalid"},
    {10425, "Relative position or scale invalid"},
    {10430, "Data file or header corrupt"},
    // Outside the table: the number itself, never an empty box.
    {12345, "Record manager error 12345"},
    {10006, "Record manager error 10006"},
    {10358, "Record manager error 10358"},
    {9899, "Record manager error 9899"},
    {10431, "Record manager error 10431"},
    {0, ""},
};

// EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all wrong
// rows, each with its number.
TEST(FbErrorText, EveryNumberOfTheTable) {
  for (const TextCase& c : Texts) EXPECT_EQ(FbErrorText(c.Code), c.Text) << c.Code;
}

// One number and its expected class. Rows come in pairs around an edge: 9910 is still class 4 and
// 9911 is already 99, the answer for numbers that belong to no stretch. A single number can also
// stand out inside a stretch: 10109 and 10111 are class 4, but 10110 between them is class 2.
struct ClassCase {
  std::uint16_t Code;
  int Class;
};

// The boundaries of every class stretch, and the rows that win by order.
const ClassCase Classes[] = {
    {0, 0},     {9899, 99},  {9900, 1},   {9901, 4},   {9902, 4},   {9903, 1},  {9904, 4},
    {9910, 4},  {9911, 99},  {9999, 99},  {10000, 4},  {10001, 3},  {10009, 3}, {10010, 4},
    {10109, 4}, {10110, 2},  {10111, 4},  {10199, 4},  {10200, 1},  {10299, 1}, {10300, 4},
    {10310, 4}, {10311, 99}, {10315, 4},  {10319, 99}, {10320, 4},  {10322, 4}, {10323, 99},
    {10330, 2}, {10331, 99}, {10332, 2},  {10335, 2},  {10340, 4},  {10342, 4}, {10345, 4},
    {10355, 2}, {10356, 4},  {10357, 4},  {10358, 99}, {10359, 2},  {10374, 2}, {10375, 4},
    {10379, 4}, {10380, 2},  {10389, 2},  {10390, 4},  {10391, 99}, {10393, 4}, {10396, 4},
    {10397, 2}, {10398, 4},  {10399, 99}, {10410, 1},  {10411, 4},  {10412, 4}, {10413, 1},
    {10420, 4}, {10425, 4},  {10430, 4},  {10431, 99},
};

// Equal texts do not imply equal classes: 10375, 10379 and 10397 all say the Fileblock must be
// locked, yet the first two are class 4 and the last is class 2.
TEST(FbErrorClass, ClassBoundaries) {
  for (const ClassCase& c : Classes) {
    // Without the reset, the number of the row before would still be in the status when the row
    // for 0 is checked.
    FbResetStatus();
    // Row 0 stands for no error at all, so nothing is failed and the class is read from the
    // freshly reset status.
    if (c.Code) FbFail(c.Code);
    EXPECT_EQ(FbErrorClass(), c.Class) << c.Code;
  }
}

}  // namespace
