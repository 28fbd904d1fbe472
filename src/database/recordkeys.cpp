#include "database/recordkeys.h"

#include <cstdint>

#include "database/kinds.h"
#include "database/keys.h"

bool DatabaseRecordKeys(const std::string& baseName, const std::string& record,
                        std::vector<std::string>& keys, std::string& problem) {
  const DatabaseKind* kind = KindOfFileblock(baseName);
  if (!kind) return false;
  const RecordLayout layout = LayoutOf(*kind->Form);
  if (record.size() != layout.RecLen) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.data());
  if (bytes[0] || bytes[1] || bytes[2] || bytes[3]) problem = "a record in use has a non-zero prefix";
  keys.clear();
  const DateStyle style = ConfiguredDateStyle();
  for (int field : layout.KeyFields) {
    const FieldDescriptor& d = layout.Fields[static_cast<std::size_t>(field)];
    keys.push_back(KeyValue(d, bytes + d.Offset, style));
  }
  return true;
}
