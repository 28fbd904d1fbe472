// The Fb* operations on indexes: the handle and the key number checked,
// then the B-tree.
#include "fileblock/btree.h"
#include "fileblock/fileblock.h"

namespace {

// The handle is tested first because the range check reads fb->KeyCount. The caller supplies the
// code for a bad key number, so that error tells which operation refused it; an unopened handle
// gives FbErrNotOpen in all of them.
bool KeyNoValid(Fileblock fb, int keyNo, std::uint16_t code) {
  if (!FbIsOpen(fb)) {
    FbFail(FbErrNotOpen);
    return false;
  }
  // Key numbers start at 1: with a KeyCount of 3, 1 to 3 pass while 0 and 4 fail, and with no
  // indexes every number fails.
  if (keyNo < 1 || keyNo > fb->KeyCount) {
    FbFail(code);
    return false;
  }
  return true;
}

}  // namespace

std::int32_t FbKeysInIndex(Fileblock Fb, int KeyNo) {
  FbResetStatus();
  // An empty index also gives 0, so only the status tells a refusal from it.
  if (!KeyNoValid(Fb, KeyNo, FbErrKeyNoKeys)) return 0;
  return Fb->Areas[KeyNo].EntryCount;
}

void FbResetKey(Fileblock Fb, int KeyNo) {
  FbResetStatus();
  if (!KeyNoValid(Fb, KeyNo, FbErrKeyNoReset)) return;
  // Only the position held in memory changes; no page is fetched.
  Fb->Areas[KeyNo].Depth = 0;
  Fb->Areas[KeyNo].PositionValid = true;
}

void FbInsertKey(Fileblock Fb, int KeyNo, std::int32_t RecNo, std::string_view Key) {
  FbResetStatus();
  if (KeyNoValid(Fb, KeyNo, FbErrKeyNoInsert)) fb::InsertKey(Fb, KeyNo, RecNo, Key);
}

void FbRemoveKey(Fileblock Fb, int KeyNo, std::int32_t RecNo, std::string_view Key) {
  FbResetStatus();
  if (KeyNoValid(Fb, KeyNo, FbErrKeyNoRemove)) fb::RemoveKey(Fb, KeyNo, RecNo, Key);
}

void FbFindKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string_view Key) {
  FbResetStatus();
  // When the check refuses, RecNo keeps the caller's value.
  if (KeyNoValid(Fb, KeyNo, FbErrKeyNoFind)) fb::FindKey(Fb, KeyNo, RecNo, Key);
}

void FbSearchKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key) {
  FbResetStatus();
  if (KeyNoValid(Fb, KeyNo, FbErrKeyNoSearch)) fb::SearchKey(Fb, KeyNo, RecNo, Key);
}

void FbNextKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key) {
  FbResetStatus();
  if (KeyNoValid(Fb, KeyNo, FbErrKeyNoNext)) fb::NextKey(Fb, KeyNo, RecNo, Key);
}

void FbPrevKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key) {
  FbResetStatus();
  if (KeyNoValid(Fb, KeyNo, FbErrKeyNoPrev)) fb::PrevKey(Fb, KeyNo, RecNo, Key);
}
