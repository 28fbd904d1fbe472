#include "dbfixture.h"

#include "database/fields.h"

void Put(const Database& db, std::vector<std::uint8_t>& record, const std::string& label,
         const std::string& text) {
  int f = db.Layout.FieldLabelled(label);
  ASSERT_GE(f, 0) << label;
  const FieldDescriptor& d = db.Layout.Fields[static_cast<std::size_t>(f)];
  std::string shaped = NormalizeFieldText(d, text, db.Style());
  ASSERT_TRUE(StoreFieldText(d, shaped, db.Layout.ValueIn(record, f), db.Style()))
      << label << ": " << text;
}

std::string Text(const Database& db, const std::vector<std::uint8_t>& record,
                 const std::string& label) {
  int f = db.Layout.FieldLabelled(label);
  return f < 0 ? "<no field " + label + ">" : db.TextOf(f, record, false);
}
