// Find, Replace and Search Again. A search runs forward from the cursor to
// the text's end and never wraps; an empty find text never matches.
#include <algorithm>

#include "editor/editor.h"

namespace {
// Folds ASCII letters alone: 'a' (97) becomes 'A' (65), while bytes from 128 up must match exactly
// even when case is ignored.
uint8_t Fold(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }
std::string CutFind(const std::string& s) { return s.substr(0, std::min(s.size(), MaxFindText)); }
}  // namespace

// Compares the first byte, then the rest, then the word borders at each position from CurPtr on. A
// match becomes the selection with the cursor at its end, so the next call goes on behind it.
bool TTextEditor::Search(const std::string& findStr, uint16_t opts) {
  const auto length = static_cast<uint32_t>(findStr.size());
  if (length == 0 || length > BufLen) return false;
  const bool caseSensitive = (opts & efCaseSensitive) != 0;
  const auto* f = reinterpret_cast<const uint8_t*>(findStr.data());
  const uint8_t first = caseSensitive ? f[0] : Fold(f[0]);
  for (uint32_t i = CurPtr; i + length <= BufLen; ++i) {
    uint8_t c = CharAt(i);
    if ((caseSensitive ? c : Fold(c)) != first) continue;
    uint32_t k = 1;
    for (; k < length; ++k) {
      uint8_t a = CharAt(i + k);
      if (caseSensitive ? a != f[k] : Fold(a) != Fold(f[k])) break;
    }
    if (k < length) continue;
    // The start and the end of the text count as word borders.
    if ((opts & efWholeWordsOnly) && ((i > 0 && IsWordChar(CharAt(i - 1))) ||
                                      (i + length < BufLen && IsWordChar(CharAt(i + length)))))
      continue;
    Lock();
    // Must be read before SetSelect moves the cursor.
    const bool center = !CursorVisible();
    SetSelect(i, i + length, false);
    TrackCursor(center);
    Unlock();
    return true;
  }
  return false;
}

void TTextEditor::Find() {
  TFindDialogRec rec{FindStr, EditorFlags};
  if (EditorDialog(edFind, &rec) == tv::cmCancel) return;
  FindStr = CutFind(rec.Find);
  // Without efDoReplace a later DoSearchReplace on these flags finds and changes nothing.
  EditorFlags = rec.Options & ~efDoReplace;
  SetCurPtr(0, 0);
  DoSearchReplace();
}

void TTextEditor::Replace() {
  TReplaceDialogRec rec{FindStr, ReplaceStr, EditorFlags};
  if (EditorDialog(edReplace, &rec) == tv::cmCancel) return;
  FindStr = CutFind(rec.Find);
  ReplaceStr = CutFind(rec.Replace);
  EditorFlags = rec.Options | efDoReplace;
  SetCurPtr(0, 0);
  DoSearchReplace();
}

void TTextEditor::DoSearchReplace() {
  constexpr uint16_t quietEnd = efReplaceAll | efDoReplace;
  uint16_t answer;
  do {
    answer = tv::cmCancel;
    if (!Search(FindStr, EditorFlags)) {
      // A replace-all run normally ends by finding no more, so it ends without a message, even
      // when nothing matched at all.
      if ((EditorFlags & quietEnd) != quietEnd) EditorDialog(edSearchFailed, nullptr);
    } else if (EditorFlags & efDoReplace) {
      answer = tv::cmYes;
      if (EditorFlags & efPromptOnReplace) {
        tv::TPoint where = MakeGlobal(Cursor);
        answer = EditorDialog(edReplacePrompt, &where);
      }
      // InsertText overwrites the selected match and leaves the cursor behind the new text, so
      // replacing "a" with "aa" does not match its own output. After cmNo the text stays, and a
      // replace-all run goes on behind the match.
      if (answer == tv::cmYes) {
        Lock();
        // A replacement that does not fit ends the run: one refusal is told
        // once, not for every occurrence left.
        if (!InsertText(ReplaceStr.data(), static_cast<uint32_t>(ReplaceStr.size())))
          answer = tv::cmCancel;
        TrackCursor(false);
        Unlock();
      }
    }
  } while (answer != tv::cmCancel && (EditorFlags & efReplaceAll));
}
