// The kinds table and the six entry forms. Form places are columns and rows
// of the form (76 x 20, the interior of a window that fits an 80 x 24
// screen); labels stand left of their fields (from LabelX) or above them.
#include "database/kinds.h"

#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/strings.h"

namespace {

// Left column: labels from 0, fields at 15; right column: labels from 40,
// fields at 54.
constexpr std::int8_t L = 0, LX = 15, R = 40, RX = 54;

// The leading 4 is the reserved prefix in bytes, the part PrefixZero in recordkeys.cpp tests; the
// form's width and height follow. Version leaves the two-column grid because Program covers
// columns 15 to 44, past the right-hand labels at 40, so its label starts at 49. The two-row memo
// at row 12 fills rows 12 and 13, the last of the 14. ReportLines finds Category by its label
// text, so a new label there would leave the Single Category report without entries, and ffLookup
// makes reports add the category's name to the code.
const FormDesign GenericForm{
    4,
    76,
    14,
    {
        {"Entry No.", ftCounter, 6, 0, ffUniqueKey | ffReadOnly, L, LX, 0, {}},
        {"Entered", ftDate, 10, 0, ffPreset, R, RX, 0, {}},
        {"Program", ftText, 30, 0, ffDupKey | ffRequired, L, LX, 1, {}},
        {"Version", ftText, 8, 0, 0, 49, 58, 1, {}},
        {"Publisher", ftText, 30, 0, ffDupKey, L, LX, 2, {}},
        {"Category", ftText, 8, 0, ffDupKey | ffRequired | ffLookup, L, LX, 3, {}},
        {"Price", ftRealNumber, 10, 2, 0, L, LX, 4, {}},
        {"Purchased", ftDate, 10, 0, ffDupKey, R, RX, 4, {}},
        {"Disks", ftSmallNumber, 3, 0, 0, L, LX, 5, {}},
        {"Registered", ftYesNo, 1, 0, 0, R, RX, 5, {}},
        {"Serial No.", ftText, 20, 0, 0, L, LX, 6, {}},
        {"Disk Size", ftRadioButtons, 0, 0, 0, L, LX, 7, {"360K", "720K", "1.2M", "1.44M"}},
        {"Installed In", ftText, 40, 0, 0, L, LX, 9, {}},
        {"Keywords", ftText, 40, 0, 0, L, LX, 10, {}},
        {"Notes", ftMemo, 59, 0, 0, L, LX, 12, {}, 2, 1000},
    }};

// The date and time fields and the elapsed hours at the offsets the Timelog
// writer and the elapsed-time rule rely on (141, 147, 153, 159, 165).
const FormDesign TimelogForm{
    4,
    76,
    9,
    {
        {"User ID", ftText, 8, 0, ffDupKey | ffRequired, L, LX, 0, {}},
        {"Project", ftText, 10, 0, ffDupKey, R, RX, 0, {}},
        {"Activity", ftText, 20, 0, ffDupKey, L, LX, 1, {}},
        {"Program", ftText, 40, 0, 0, L, LX, 2, {}},
        {"Notes", ftText, 54, 0, 0, L, LX, 3, {}},
        {"Start Date", ftDate, 10, 0, ffDupKey | ffPreset | ffElapsed, L, LX, 5, {}},
        {"Start Time", ftTimeOfDay, 10, 0, ffPreset | ffElapsed, R, RX, 5, {}},
        {"End Date", ftDate, 10, 0, ffElapsed, L, LX, 6, {}},
        {"End Time", ftTimeOfDay, 10, 0, ffElapsed, R, RX, 6, {}},
        {"Elapsed Hours", ftRealNumber, 8, 2, ffReadOnly, L, LX, 8, {}},
    }};

// The password at 46..56; the four words are the command-permission words
// of the user, one check box per command (bit i = box i).
const FormDesign UsersForm{
    4,
    76,
    19,
    {
        {"User ID", ftText, 8, 0, ffUniqueKey | ffRequired, L, LX, 0, {}},
        {"Name", ftPersonName, 20, 0, ffDupKey, L, LX, 1, {}},
        {"Employee No.", ftIdNumber, 11, 0, 0, R, RX, 0, {}},
        {"Password", ftText, 10, 0, ffMasked, R, RX, 1, {}},
        {"Department", ftText, 20, 0, ffDupKey, L, LX, 2, {}},
        {"Programs",
         ftCheckBoxes,
         0,
         0,
         ffPreset | ffLabelAbove,
         0,
         0,
         4,
         {"About/Order", "Calculator", "DOS Shell", "Calendar", "System Info", "Menu Manager",
          "Tree/File", "Generic DB", "Projects DB", "Timelog DB", "User DB", "Exit to DOS",
          "Set Clock"}},
        {"File Commands",
         ftCheckBoxes,
         0,
         0,
         ffPreset | ffLabelAbove,
         0,
         19,
         4,
         {"Attributes", "Copy", "Delete", "Edit Files", "Gather Files", "Compression",
          "Locate Text", "Move", "Print Files", "Rename", "Sort Files", "View File", "Window Split",
          "Execute", "Zero Out"}},
        {"Tree Commands",
         ftCheckBoxes,
         0,
         0,
         ffPreset | ffLabelAbove,
         0,
         38,
         4,
         {"Add Floppy", "Build Tree", "Delete Dir", "Edit Disk", "Goto Dir", "Hide Dir", "Make Dir",
          "Origin", "Print Tree", "Rename Dir", "Swap O/T", "Target", "Undelete", "Verify Disk"}},
        {"Utilities",
         ftCheckBoxes,
         0,
         0,
         ffPreset | ffLabelAbove,
         0,
         57,
         4,
         {"Auto Menu", "Colors", "DB Utilities", "Environment", "Format Disks", "Password",
          "Upgrades"}},
    }};

// LayoutOf turns the field list into the record length and the key table, and DatabaseRecordKeys
// refuses a record of any other length. A field added, removed or resized here therefore no longer
// fits files already written. The key flags decide the indexes in the same way: Project ID is the
// unique key, while Project Name, Manager and Due Date allow duplicates. The height of 12 comes
// from the memo, which starts at row 10 and takes two rows.
const FormDesign ProjectsForm{
    4,
    76,
    12,
    {
        {"Project ID", ftText, 10, 0, ffUniqueKey | ffRequired, L, LX, 0, {}},
        {"Project Name", ftText, 30, 0, ffDupKey | ffRequired, L, LX, 1, {}},
        {"Client", ftText, 30, 0, 0, L, LX, 2, {}},
        {"Manager", ftPersonName, 30, 0, ffDupKey, L, LX, 3, {}},
        {"Telephone", ftTelephone, 14, 0, 0, L, LX, 4, {}},
        {"Billable", ftTrueFalse, 1, 0, 0, R, RX, 4, {}},
        {"Start Date", ftDate, 10, 0, ffPreset, L, LX, 5, {}},
        {"Due Date", ftDate, 10, 0, ffDupKey, R, RX, 5, {}},
        {"Budget", ftRealNumber, 12, 2, 0, L, LX, 6, {}},
        {"Hours Planned", ftLongInteger, 11, 0, 0, R, RX, 6, {}},
        {"Priority", ftInteger, 6, 0, 0, L, LX, 7, {}},
        {"Team Size", ftWord, 5, 0, 0, R, RX, 7, {}},
        {"Status", ftRadioButtons, 0, 0, 0, L, LX, 8, {"Planned", "Active", "On Hold", "Closed"}},
        {"Description", ftMemo, 59, 0, 0, L, LX, 10, {}, 2, 1000},
    }};

// What a menu entry for a program needs (title, command, start folder,
// hint, as a user menu item keeps them), found by the program's file name.
const FormDesign MenuListForm{
    4,
    76,
    7,
    {
        {"Program File", ftText, 12, 0, ffUniqueKey | ffRequired, L, LX, 0, {}},
        {"Menu Title", ftText, 20, 0, ffDupKey | ffRequired, L, LX, 1, {}},
        {"Hot Key", ftCharacter, 1, 0, 0, R, RX, 1, {}},
        {"Command", ftText, 59, 0, ffRequired, L, LX, 2, {}},
        {"Start Dir", ftText, 53, 0, 0, L, LX, 3, {}},
        {"Hint", ftText, 50, 0, 0, L, LX, 4, {}},
        {"Color", ftHexByte, 2, 0, 0, L, LX, 5, {}},
        {"Swap", ftOnOff, 3, 0, 0, R, RX, 5, {}},
        {"Category", ftText, 8, 0, ffDupKey | ffLookup, L, LX, 6, {}},
    }};

// One record a day, found by its date. The calendar gives a page its day,
// so the date is not typed: a page never moves to another day.
const FormDesign AppointmentForm{
    4,
    76,
    16,
    {
        {"Date", ftDate, 10, 0, ffUniqueKey | ffReadOnly, L, LX, 0, {}},
        {" 8:00 am", ftText, 59, 0, 0, L, LX, 2, {}},
        {" 9:00 am", ftText, 59, 0, 0, L, LX, 3, {}},
        {"10:00 am", ftText, 59, 0, 0, L, LX, 4, {}},
        {"11:00 am", ftText, 59, 0, 0, L, LX, 5, {}},
        {"12:00 pm", ftText, 59, 0, 0, L, LX, 6, {}},
        {" 1:00 pm", ftText, 59, 0, 0, L, LX, 7, {}},
        {" 2:00 pm", ftText, 59, 0, 0, L, LX, 8, {}},
        {" 3:00 pm", ftText, 59, 0, 0, L, LX, 9, {}},
        {" 4:00 pm", ftText, 59, 0, 0, L, LX, 10, {}},
        {" 5:00 pm", ftText, 59, 0, 0, L, LX, 11, {}},
        {" 6:00 pm", ftText, 59, 0, 0, L, LX, 12, {}},
        {"Notes", ftMemo, 59, 0, 0, L, LX, 14, {}, 2, 2000},
    }};

// Dialog 6: the clock's date and time; its data record is the two reals.
const FormDesign DateTimeForm{0,
                              28,
                              5,
                              {
                                  {"Date", ftDate, 10, 0, 0, 2, 11, 1, {}},
                                  {"Time", ftTimeOfDay, 10, 0, 0, 2, 11, 3, {}},
                              }};

// The table is built on the first call and stays constant for the rest of the run, so a pointer to
// a row may be kept. The lookups below hand out such pointers, and nobody may free them.
const std::vector<DatabaseKind>& Kinds() {
  // A row's position must equal its Kind number, because KindOf uses the number as an index:
  // dkProjects is 3 and is the fourth row. Fileblock names must be in capitals, since
  // KindOfFileblock compares them with an upper-case name. The Appointments row has command 0,
  // which KindOfCommand skips, and an empty report title, which makes RunReport beep and stop.
  static const std::vector<DatabaseKind> kinds = {
      {dkGeneric,
       "Generic",
       "TAVGEN",
       "Generic Database",
       "Generic Database Detail",
       cmGenericDb,
       hcGenericDbItem,
       {cmReportAllEntries, cmReportCurrentEntry, cmReportKeywordMatch, cmReportSingleCategory},
       &GenericForm},
      {dkTimelog,
       "Timelog",
       "TAVTLOG",
       "Timelog Database",
       "Timelog Database Detail",
       cmTimelogDb,
       hcTimelogDbItem,
       {cmReportAllEntries, cmReportCurrentEntry, cmReportProjectSummary, cmReportUserSummary,
        cmReportActivitySummary},
       &TimelogForm},
      {dkUsers,
       "Users",
       "TAVUSERS",
       "User Database",
       "User Database Detail",
       cmUserDb,
       hcUserDbItem,
       {cmReportAllEntries, cmReportCurrentEntry, cmReportUserList},
       &UsersForm},
      {dkProjects,
       "Projects",
       "TAVPROJ",
       "Projects Database",
       "Project Database Detail",
       cmProjectsDb,
       hcProjectsDbItem,
       {cmReportAllEntries, cmReportCurrentEntry},
       &ProjectsForm},
      {dkMenuList,
       "Menu list",
       "TAVMLIST",
       "Menu List",
       "Menu List Detail",
       cmMenuListDb,
       hcDatabases,
       {cmReportAllEntries, cmReportCurrentEntry},
       &MenuListForm},
      {dkAppointments,
       "Appointments",
       "TAVAPPT",
       "Appointment Book",
       "",
       0,
       hcAppointmentBook,
       {},
       &AppointmentForm},
  };
  return kinds;
}

}  // namespace

const DatabaseKind* KindOf(std::uint16_t kind) {
  // The number is unsigned, so one comparison covers the whole range: 5 gives the Appointments
  // row, 6 gives nullptr. The size comes from the table itself and not from DatabaseKindCount, so
  // the two must be kept equal by hand.
  return kind < Kinds().size() ? &Kinds()[kind] : nullptr;
}

const DatabaseKind* KindOfCommand(std::uint16_t command) {
  // Testing for 0 first keeps a command of 0 from matching a kind that has no command of its own;
  // without it, KindOfCommand(0) would return Appointments.
  for (const DatabaseKind& k : Kinds())
    if (k.Command != 0 && k.Command == command) return &k;
  return nullptr;
}

// The name is the bare base name: "tavtlog" becomes "TAVTLOG" and finds the Timelog row, but
// "TAVTLOG.DB3" finds nothing, as no extension or folder is removed here.
const DatabaseKind* KindOfFileblock(const std::string& name) {
  for (const DatabaseKind& k : Kinds())
    if (UpperStr(name) == k.FileblockName) return &k;
  // DatabaseRecordKeys and DatabaseRepairShape take this nullptr to mean that the files belong to
  // no kind, and leave them alone.
  return nullptr;
}

const std::vector<Category>& Categories() {
  // PickCategory shows the rows in this order and uses the chosen line number as the index into
  // the table. Codes must be in capitals, because CategoryName and PickCategory compare them with
  // upper-case text, and no longer than 8 characters, the width of the Category fields in the
  // Generic and Menu list forms. Records hold the code and not the name, so a name can be reworded
  // freely, while a changed code leaves existing records without a name.
  static const std::vector<Category> table = {
      {"Accounting/Business", "ACCTING"},  {"Communications", "COMM"},
      {"Databases", "DATABASE"},           {"Entertainment", "ENTRTNMT"},
      {"Graphics/CAD/DTP", "GRAPHICS"},    {"Home and Hobby", "HOME"},
      {"Integrated Software", "INTEGRAT"}, {"Math and Statistics", "MATHSTAT"},
      {"Other Software", "OTHER"},         {"Programming", "PROGRAM"},
      {"Spreadsheets", "SPRDSHET"},        {"Utilities", "UTILITY"},
      {"Word Processing", "WORDPROC"},
  };
  return table;
}

std::string CategoryName(const std::string& code) {
  // Blanks go first, then case, so that " comm " becomes "COMM" and gives "Communications". Blanks
  // inside a code stay and prevent a match.
  std::string c = UpperStr(StripTrailing(StripLeading(code)));
  for (const Category& cat : Categories())
    if (c == cat.Code) return cat.Name;
  // An empty or unknown code ends here. ReportValue relies on the empty result to print such a
  // code alone, with no name after it.
  return "";
}

// The title is written only when the number is known, so a caller must look at the returned form
// before using it. A null title pointer is allowed for callers that want just the form.
const FormDesign* RecordDialogForm(std::uint16_t number, const char** title) {
  if (number != 6) return nullptr;
  if (title) *title = "Date and Time";
  // The form and the title text both last as long as the program; the caller frees neither.
  return &DateTimeForm;
}
