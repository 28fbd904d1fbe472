// Database Upgrade: files of an earlier form of a kind, known by their
// record length and key table, carried into the current form field by field.
#include <cstring>

#include "database/dbutils.h"
#include "database/keys.h"
#include "database/recordkeys.h"
#include "platform/dos/paths.h"

namespace {

// CarryRecord treats values of these types as a length byte followed by characters, so it can move
// them between one another without going through display text.
bool IsString(int type) {
  return type == ftText || type == ftCounter || type == ftPersonName || type == ftTelephone ||
         type == ftIdNumber;
}

// Gives the shape as text for the finding, with a d after each key that allows duplicates:
// "records of 128 bytes, keys 10 30d", or "keys none" when the count is 0.
std::string ShapeText(std::int32_t recLen, int count, const KeyTable& keys) {
  std::string s = "records of " + std::to_string(recLen) + " bytes, keys";
  for (int k = 0; k < count; ++k)
    s += " " + std::to_string(keys[static_cast<std::size_t>(k)].KeyLen) +
         (keys[static_cast<std::size_t>(k)].AllowDups ? "d" : "");
  return count ? s : s + " none";
}

// Shapes match on record length, key count, and each key's length and duplicate flag in order.
// Field types and labels are not compared, so forms that differ only there look alike. The count
// is tested first, so the loop indexes only keys that both sides have.
bool SameShape(const RecordLayout& l, std::int32_t recLen, int count, const KeyTable& keys) {
  if (l.RecLen != recLen || static_cast<int>(l.KeyFields.size()) != count) return false;
  const KeyTable form = l.Keys();
  for (int k = 0; k < count; ++k)
    if (form[static_cast<std::size_t>(k)].KeyLen != keys[static_cast<std::size_t>(k)].KeyLen ||
        form[static_cast<std::size_t>(k)].AllowDups != keys[static_cast<std::size_t>(k)].AllowDups)
      return false;
  return true;
}

}  // namespace

// Static, so a pointer into the list that FindUpgrade stores in From stays valid after the call.
// While the list is empty, FindUpgrade given this list reports a readable shape other than the
// current one as Unknown.
const std::vector<EarlierForm>& EarlierForms() {
  static const std::vector<EarlierForm> none;
  return none;
}

UpgradeFinding FindUpgrade(const DatabaseKind& kind, const std::string& startDir,
                           const std::vector<EarlierForm>& earlier) {
  UpgradeFinding f;
  const std::string base = dos::JoinPath(startDir, kind.FileblockName);
  if (!dos::IsFile(base + ".DB3")) return f;
  Fileblock fb = nullptr;
  FbOpen(fb, base);
  if (!FbOk) {
    f.State = UpgradeFinding::Unreadable;
    f.Error = FbErrorText(FbErrorCode);
    return f;
  }
  int count = 0;
  // Key table and record length are taken while the fileblock is open; the comparisons after
  // FbClose need only these copies.
  const KeyTable keys = FbKeyTable(fb, count);
  const std::int32_t recLen = FbRecLen(fb);
  FbClose(fb);
  f.Shape = ShapeText(recLen, count, keys);
  // The current form is tested first, so a database already in it is not offered an upgrade even
  // if an earlier form has the same shape.
  if (SameShape(LayoutOf(*kind.Form), recLen, count, keys)) {
    f.State = UpgradeFinding::Current;
    return f;
  }
  f.State = UpgradeFinding::Unknown;
  // The loop does not stop at a match, so of several matching forms the last one listed is kept.
  for (const EarlierForm& e : earlier)
    if (e.Kind == kind.Kind && SameShape(LayoutOf(*e.Form), recLen, count, keys)) {
      f.State = UpgradeFinding::Earlier;
      f.From = &e;
    }
  return f;
}

// Fields are paired by their plain label, not by position. The record must hold all the bytes of
// the from layout, since the offsets are used unchecked.
std::vector<std::uint8_t> CarryRecord(const RecordLayout& from, const RecordLayout& to,
                                      const std::vector<std::uint8_t>& record) {
  std::vector<std::uint8_t> out(to.RecLen, 0);
  const DateStyle style = ConfiguredDateStyle();
  for (std::size_t i = 0; i < to.Fields.size(); ++i) {
    const FieldDescriptor& d = to.Fields[i];
    std::uint8_t* value = out.data() + d.Offset;
    // The empty value goes in first and is what remains when the old form has no such label, the
    // old value is empty or its text cannot be stored.
    SetEmptyValue(d, value, false, NowPair{});
    const int j = from.FieldLabelled(PlainLabel(d.Label));
    if (j < 0) continue;
    const FieldDescriptor& s = from.Fields[static_cast<std::size_t>(j)];
    const std::uint8_t* old = record.data() + s.Offset;
    if (s.Type == d.Type && FieldBytes(s) == FieldBytes(d)) {
      std::memcpy(value, old, FieldBytes(d));
    } else if (IsString(s.Type) && IsString(d.Type)) {
      // The characters as stored (a password stays shifted), cut to the room.
      const std::size_t n = std::min<std::size_t>({old[0], FieldBytes(s) - 1, FieldBytes(d) - 1});
      // Clears the empty value so nothing of it is left behind shorter text. For 30 characters
      // from a 31-byte field into a 21-byte one, n is min(30, 30, 20) = 20.
      std::memset(value, 0, FieldBytes(d));
      value[0] = static_cast<std::uint8_t>(n);
      std::memcpy(value + 1, old + 1, n);
    } else if (!FieldIsEmpty(s, old, style)) {
      const std::string text = NormalizeFieldText(d, FieldDisplayText(s, old, style), style);
      // Stored into a scratch buffer first, so a refused text cannot leave the field half written.
      std::vector<std::uint8_t> v(FieldBytes(d), 0);
      if (StoreFieldText(d, text, v.data(), style)) std::memcpy(value, v.data(), v.size());
    }
  }
  return out;
}

bool UpgradeDatabase(const DatabaseKind& kind, const std::string& startDir, const EarlierForm& from,
                     RepairResult& result) {
  const RecordLayout old = LayoutOf(*from.Form), current = LayoutOf(*kind.Form);
  RepairShape shape = RepairShapeOf(kind);
  // RepairShapeOf describes the current form, so its values must move to the New members before
  // the old form's shape overwrites them.
  shape.NewRecLen = shape.RecLen;
  shape.NewKeyCount = shape.KeyCount;
  shape.NewKeys = shape.Keys;
  shape.RecLen = old.RecLen;
  shape.KeyCount = static_cast<int>(old.KeyFields.size());
  shape.Keys = old.Keys();
  // The layouts are captured by value, so the conversion does not depend on this function's
  // locals.
  shape.Convert = [old, current](std::string_view record) {
    const std::vector<std::uint8_t> in(record.begin(), record.end());
    const std::vector<std::uint8_t> carried = CarryRecord(old, current, in);
    return std::string(carried.begin(), carried.end());
  };
  FbRepair(dos::JoinPath(startDir, kind.FileblockName), shape, result);
  return FbOk;
}
