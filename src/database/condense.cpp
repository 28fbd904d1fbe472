// Repair & Condense and Trim Timelog over a kind's files.
#include "database/dbutils.h"
#include "database/recordkeys.h"
#include "platform/dos/paths.h"
#include "services/real6.h"

// FbRepair returns nothing itself, so FbOk is read right after it as the outcome. The repair is
// called directly, outside the lock-wait rule of Database.
bool RepairDatabase(const DatabaseKind& kind, const std::string& startDir, RepairResult& result) {
  FbRepair(dos::JoinPath(startDir, kind.FileblockName), RepairShapeOf(kind), result);
  return FbOk;
}

std::vector<std::int32_t> TimelogRecordsBefore(Database& db, double day) {
  std::vector<std::int32_t> out;
  if (!db.Fb || db.Kind.Kind != dkTimelog) return out;
  std::vector<std::uint8_t> record;
  for (std::int32_t n = 1; n < FbRecordSlots(db.Fb); ++n) {
    if (!db.Read(n, record) || !Database::IsLive(record)) continue;
    const double start = RealFromBytes(&record[TimelogStartDate]);
    // The comparison is strict: a record that starts on the day itself is not listed.
    if (!IsBlankValue(start) && start < day) out.push_back(n);
  }
  return out;
}
