// Lines of text in a view that scrolls with the cursor keys, PgUp/PgDn,
// Home/End and the mouse wheel: the help window's topic, System Info.
#pragma once

#include <string>
#include <vector>

#include "platform/views/view.h"

class TTextLines : public tv::TView {
 public:
  TTextLines(const tv::TRect& bounds, std::vector<std::string> lines);
  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void SetLines(std::vector<std::string> lines);
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  int top_ = 0;
};
