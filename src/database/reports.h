// The reports of a database as lines of text (at most 78 characters), for
// the screen, a file or the printer. The password of a Users record never
// appears in them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"

struct ReportRequest {
  std::uint16_t Command = 0;  // 57300..57307; 0 the current entry
  std::string Keyword;        // Keyword Match
  std::string Category;       // Single Category: the code
};

constexpr int ReportWidth = 78;

// The report for the database in its current order; the current entry is
// CurrentRecord as it stands. today is the date line's text.
std::vector<std::string> ReportLines(Database& db, const ReportRequest& request,
                                     const std::string& today);
// The lines of one record: "Label         value", long values wrapped.
std::vector<std::string> RecordDetail(const Database& db, const std::vector<std::uint8_t>& record);
