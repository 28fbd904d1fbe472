// The dialogs of the database window: browse, find, order, the lookup of a
// category, the question about a record changed meanwhile, the wait window
// and the reports with their destination (screen, file, printer).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/views/window.h"

class DatabaseWindow;

// Lists the records in the window's order; the one chosen becomes the
// window's record.
void BrowseRecords(DatabaseWindow& window);
// Asks for a key field and a value; the window goes to the first record at
// or after it in that field's index.
void FindRecord(DatabaseWindow& window);
// Sequential order or one of the key fields; the window stays on its record.
void ChooseOrder(DatabaseWindow& window);
// The report of the command (0: the current entry) to the screen, a file or
// the printer.
void RunReport(DatabaseWindow& window, std::uint16_t command);

// "~O~K" (the default) and "Cancel" centred on a row of a database dialog or
// record dialog.
void AddDatabaseOkCancel(tv::TGroup& group, int row);

// Lines of text in a dialog as large as the desktop, scrolled by the keys.
void ShowLines(const std::string& title, std::vector<std::string> lines);

// One of the categories; its code goes into code. False when cancelled.
bool PickCategory(std::string& code);

enum class ChangedChoice { Overwrite, Reload, Cancel };
// "Someone else has modified this record": keep the typed values and write
// them over it, show the stored version, or go back to editing.
ChangedChoice AskChangedRecord();

// "Waiting for database NAME to be unlocked...", 70 x 5, centred, no icons.
tv::TWindow* NewWaitWindow(const std::string& dbName);

// Where printed reports go; until the printing routine is plugged in, the
// destination dialog offers the screen and a file only.
using ReportPrinter = std::function<bool(const std::vector<std::string>& lines)>;
void SetReportPrinter(ReportPrinter printer);
