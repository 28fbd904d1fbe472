// Lines of text in a view, scrolled by the cursor keys (Up, Down, PgUp,
// PgDn, Home, End, Ctrl+PgUp, Ctrl+PgDn) and the mouse wheel: the help
// topics, the reports, System Info.
#pragma once

#include <string>
#include <vector>

#include "platform/views/view.h"

class TLinesView : public tv::TView {
 public:
  TLinesView(const tv::TRect& bounds, std::vector<std::string> lines);
  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  int Top() const { return top_; }
  // New lines in place of the old, the view kept where it was as far as it can.
  void SetLines(std::vector<std::string> lines);

 private:
  std::vector<std::string> lines_;
  int top_ = 0;
};
