#include "dbfixture.h"

#include <cstdio>

#include "database/fields.h"

std::string DatabaseDir::Tavdb(const std::string& args, int* rc) const {
  std::string cmd = "cd '" + host + "' && '" TAV_BINARY_DIR "/tavdb' " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  if (rc) *rc = WEXITSTATUS(status);
  return out;
}

void Put(const Database& db, std::vector<std::uint8_t>& record, const std::string& label,
         const std::string& text) {
  int f = db.Layout.FieldLabelled(label);
  ASSERT_GE(f, 0) << label;
  const FieldDescriptor& d = db.Layout.Fields[static_cast<std::size_t>(f)];
  std::string shaped = NormalizeFieldText(d, text, db.Style());
  ASSERT_TRUE(StoreFieldText(d, shaped, db.Layout.ValueIn(record, f), db.Style())) << label << ": " << text;
}

std::string Text(const Database& db, const std::vector<std::uint8_t>& record, const std::string& label) {
  int f = db.Layout.FieldLabelled(label);
  return f < 0 ? "<no field " + label + ">" : db.TextOf(f, record, false);
}
