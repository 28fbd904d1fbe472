// The numbers of the databases: commands, the field protocol, reports and
// help contexts.
#pragma once
#include <cstdint>

// ---- to move into the services' numbers headers -------------------------
// Opening a database window (the File menu; 57104 has no menu item).
constexpr std::uint16_t cmGenericDatabase = 57100;
constexpr std::uint16_t cmProjectsDatabase = 57101;
constexpr std::uint16_t cmTimelogDatabase = 57102;
constexpr std::uint16_t cmUsersDatabase = 57103;
constexpr std::uint16_t cmMenuListDatabase = 57104;

// The database window's commands, enabled and disabled as one set.
constexpr std::uint16_t cmDbAdd = 224, cmDbBrowse = 225, cmDbDelete = 226, cmDbEdit = 227,
                        cmDbFind = 228, cmDbLookup = 229, cmDbOrder = 230, cmDbFirst = 231,
                        cmDbLast = 232, cmDbPrev = 233, cmDbNext = 234, cmDbReport = 235,
                        cmDbSave = 236;

// The field protocol: private commands of the window and the form to the
// entry fields.
constexpr std::uint16_t cmFieldValidate = 57200, cmFieldRequired = 57201, cmFieldIsView = 57202,
                        cmFieldSelectable = 57203, cmFieldUnselectable = 57204,
                        cmFieldTextChanged = 57205, cmFormPageUp = 57206, cmFormPageDown = 57207,
                        cmFieldFlags = 57209, cmFieldDescriptor = 57210, cmFieldEmpty = 57211;

// Reports: F9 in a modal window, and the Reports submenu.
constexpr std::uint16_t cmReportCurrentKey = 57208;
constexpr std::uint16_t cmReportAllEntries = 57300, cmReportCurrentEntry = 57301,
                        cmReportKeywordMatch = 57302, cmReportSingleCategory = 57303,
                        cmReportProjectSummary = 57304, cmReportUserSummary = 57305,
                        cmReportActivitySummary = 57306, cmReportUserList = 57307;

// Help contexts of the Edit-data menu and the reports.
constexpr std::uint16_t hcEditData = 1001, hcDbSave = 1002, hcDbLookup = 1003, hcDbGoto = 1004,
                        hcDbPrev = 1005, hcDbNext = 1006, hcDbFirst = 1007, hcDbLast = 1008,
                        hcDbAdd = 1009, hcDbBrowse = 1010, hcDbDelete = 1016, hcDbEdit = 1017,
                        hcDbFind = 1018, hcDbOrder = 1019, hcDbReports = 1020;
constexpr std::uint16_t hcReportAllEntries = 1025, hcReportCurrentEntry = 1026,
                        hcReportKeywordMatch = 1027, hcReportSingleCategory = 1028,
                        hcReportProjectSummary = 1029, hcReportUserSummary = 1030,
                        hcReportActivitySummary = 1031, hcReportUserList = 1032;
constexpr std::uint16_t hcDatabases = 1000, hcGenericDatabase = 1033, hcTimelogDatabase = 1035,
                        hcUsersDatabase = 1037, hcProjectsDatabase = 1039, hcAppointmentBook = 131;
// --------------------------------------------------------------------------
