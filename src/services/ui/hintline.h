// The status line of the shell: its key labels and the hint line of the
// current help context.
#pragma once

#include <string>

#include "platform/views/statusline.h"

class HintStatusLine : public tv::TStatusLine {
 public:
  // Installs the user menu's hint source (broadcast 61017) for 201 and 203.
  HintStatusLine(const tv::TRect& bounds, tv::TStatusDef* defs);
  std::string Hint(uint16_t helpCtx) override;
  // "F2 OK" while an entry dialog runs.
  tv::TStatusItem* ExtraKeys() override;

 private:
  tv::TStatusItem acceptKey_;
};

// What a user menu window answers to broadcast 61017, or empty.
std::string AskUserMenuHint();
