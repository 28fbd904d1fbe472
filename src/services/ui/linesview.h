// Lines of text in a view, scrolled by the cursor keys (Up, Down, PgUp,
// PgDn, Home, End, Ctrl+PgUp, Ctrl+PgDn): the help topics and the reports.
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

 private:
  std::vector<std::string> lines_;
  int top_ = 0;
};
