/*
 * Supplies the status line with hint texts, among them the one a user menu answers by broadcast,
 * and with an F2 key standing for OK while an entry dialog is on top.
 */
#include "services/ui/hintline.h"

#include "services/hints.h"
#include "services/ui/broadcasts.h"
#include "services/ui/entrydialog.h"

std::string AskUserMenuHint() {
  // Room for 255 characters, set empty, as the answering window expects.
  std::string hint;
  hint.reserve(255);
  AskDesktop(cmUserMenuHint, &hint);
  if (hint.size() > 255) hint.resize(255);
  return hint;
}

HintStatusLine::HintStatusLine(const tv::TRect& bounds, tv::TStatusDef* defs)
    : tv::TStatusLine(bounds, defs), acceptKey_{nullptr, "~F2~ OK", tv::kbF2, tv::cmOK} {
  SetUserMenuHintSource(AskUserMenuHint);
}

std::string HintStatusLine::Hint(uint16_t helpCtx) { return HintText(helpCtx); }

// Hands out a pointer to a member, so the item lives exactly as long as the status line.
tv::TStatusItem* HintStatusLine::ExtraKeys() { return EntryDialogOnTop() ? &acceptKey_ : nullptr; }
