// The six databases: their names, files, titles, reports and forms, and the
// category table of the Generic database. A kind number and its form are
// all it takes to build a database window (database/ui/dbwindow.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "database/forms.h"

enum : std::uint16_t {
  dkGeneric = 0,
  dkTimelog = 1,
  dkUsers = 2,
  dkProjects = 3,
  dkMenuList = 4,
  dkAppointments = 5,
};

struct DatabaseKind {
  std::uint16_t Kind;
  const char* Name;           // "Generic"
  const char* FileblockName;  // "TAVGEN": DB3, IX and DIA in StartDir
  const char* Title;          // the window's BaseTitle
  const char* ReportTitle;    // "" when the kind has no reports
  std::uint16_t Command;      // the command that opens it (0: none)
  std::uint16_t HelpCtx;
  std::vector<std::uint16_t> Reports;  // report commands, in menu order
  const FormDesign* Form;
};

constexpr std::uint16_t DatabaseKindCount = 6;
// The kind's row; nullptr for a number outside 0..5.
const DatabaseKind* KindOf(std::uint16_t kind);
// The kind a File menu command opens, or nullptr.
const DatabaseKind* KindOfCommand(std::uint16_t command);
// The kind whose Fileblock name is name (any case), or nullptr.
const DatabaseKind* KindOfFileblock(const std::string& name);

// The fixed places of the Users and Timelog records that code outside the
// forms relies on.
constexpr std::uint16_t UsersPasswordOffset = 46;  // string[10], shifted
constexpr std::uint16_t UsersPasswordRoom = 10;
// A user's command-permission words Rights1..Rights4, four 16-bit words:
// the form's four check-box fields Programs, File Commands, Tree Commands
// and Utilities, box i the word's bit i.
constexpr std::uint16_t UsersRightsOffset = 78;
constexpr std::uint16_t TimelogStartDate = 141, TimelogStartTime = 147, TimelogEndDate = 153,
                        TimelogEndTime = 159, TimelogElapsed = 165;

struct Category {
  const char* Name;  // up to 20 characters
  const char* Code;  // up to 8
};
// The 13 categories of the Generic database, in their order.
const std::vector<Category>& Categories();
// The name of a category code (any case, surrounding blanks ignored), "" for none.
std::string CategoryName(const std::string& code);

// The record-dialog forms by number (6: a date value and a time value, no
// reserved prefix); nullptr for an unknown number.
const FormDesign* RecordDialogForm(std::uint16_t number, const char** title);
