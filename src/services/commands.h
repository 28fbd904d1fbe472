// Command numbers: 16-bit words grouped by thousands per subsystem.
#pragma once

#include <cstdint>

// Commands of the main menu and of the shell's own dispatch.
constexpr uint16_t cmAbout = 51000;
constexpr uint16_t cmCalculator = 52000;
constexpr uint16_t cmCalendar = 53000;
constexpr uint16_t cmClockSet = 54000;
constexpr uint16_t cmDosShell = 55000;
constexpr uint16_t cmSystemInfo = 56000;
constexpr uint16_t cmGenericDb = 57100;
constexpr uint16_t cmProjectsDb = 57101;
constexpr uint16_t cmTimelogDb = 57102;
constexpr uint16_t cmUserDb = 57103;
constexpr uint16_t cmApptDb = 57104;
constexpr uint16_t cmTextEditor = 58000;
constexpr uint16_t cmFileManager = 59000;
constexpr uint16_t cmMenuManager = 61000;
constexpr uint16_t cmHexEditor = 62000;
constexpr uint16_t cmDiskEditor = 63000;
constexpr uint16_t cmRebuildMenu = 65001;
constexpr uint16_t cmColorSelect = 65006;
constexpr uint16_t cmEnvironment = 65007;
constexpr uint16_t cmGotoDirExit = 65010;
constexpr uint16_t cmExitLogoff = 65020;
constexpr uint16_t cmRunAndExit = 65022;
constexpr uint16_t cmRunRestart = 65023;
constexpr uint16_t cmExportData = 65030;
constexpr uint16_t cmTrimTimelog = 65032;
constexpr uint16_t cmRepair = 65033;
constexpr uint16_t cmFormatDisks = 65034;
constexpr uint16_t cmPasswordChange = 65035;
constexpr uint16_t cmAutoMenu = 65036;
constexpr uint16_t cmDatabaseUpgrade = 65037;
constexpr uint16_t cmMenuUpgrade = 65038;
constexpr uint16_t cmCascade = 251;
constexpr uint16_t cmTile = 252;
constexpr uint16_t cmEraseAll = 253;
constexpr uint16_t cmWindowList = 254;
constexpr uint16_t cmEditPlaceholder = 255;
