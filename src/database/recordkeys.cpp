/*
 * Connects a database's files to its form, so that checking and repair use the same record length
 * and keys as the form. Both ways in look up the kind by base name and derive the layout from its
 * form; KeyValue then builds each key from the field's bytes in the configured date style.
 */
#include "database/recordkeys.h"

#include <cstdint>

#include "database/keys.h"

namespace {
bool PrefixZero(std::string_view record) {
  return record.size() >= 4 && record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
}
}  // namespace

bool DatabaseRecordKeys(const std::string& baseName, const std::string& record,
                        std::vector<std::string>& keys, std::string& problem) {
  const DatabaseKind* kind = KindOfFileblock(baseName);
  if (!kind) return false;
  const RecordLayout layout = LayoutOf(*kind->Form);
  // Field offsets hold only for this exact length, so the test must come before any key is built.
  if (record.size() != layout.RecLen) return false;
  // A bad prefix is reported through problem, yet the keys are still delivered.
  if (!PrefixZero(record)) problem = "a record in use has a non-zero prefix";
  keys.clear();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.data());
  const DateStyle style = ConfiguredDateStyle();
  for (int field : layout.KeyFields) {
    const FieldDescriptor& d = layout.Fields[static_cast<std::size_t>(field)];
    keys.push_back(KeyValue(d, bytes + d.Offset, style));
  }
  return true;
}

RepairShape RepairShapeOf(const DatabaseKind& kind) {
  const RecordLayout layout = LayoutOf(*kind.Form);
  RepairShape shape;
  shape.RecLen = layout.RecLen;
  shape.KeyCount = static_cast<int>(layout.KeyFields.size());
  shape.Keys = layout.Keys();
  shape.IsLive = [](std::string_view record, bool, const KeyTable&) { return PrefixZero(record); };
  // The layout is captured by value because the function outlives this call.
  shape.KeyOf = [layout](std::string_view record, int k, const KeyTable&) {
    const FieldDescriptor& d = layout.Fields[static_cast<std::size_t>(layout.FieldOfIndex(k))];
    return KeyValue(d, reinterpret_cast<const std::uint8_t*>(record.data()) + d.Offset,
                    ConfiguredDateStyle());
  };
  return shape;
}

bool DatabaseRepairShape(const std::string& baseName, RepairShape& shape) {
  const DatabaseKind* kind = KindOfFileblock(baseName);
  if (!kind) return false;
  shape = RepairShapeOf(*kind);
  return true;
}
