// The todo list (the calendar's Todo List button): general notes in an
// editor window on StartDir's TAVTODO.TXT. At most one is open; it answers
// the file-in-use question for its file, saves with F2, and asks before
// changes are left behind.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "editor/lineends.h"
#include "services/ui/menuwindow.h"

class TodoWindow : public TMenuWindow {
 public:
  // The notes of the file bytes (what the file held; empty for a new list).
  TodoWindow(const tv::TRect& bounds, std::string path, const std::string& fileBytes);

  bool Valid(std::uint16_t command) override;
  void HandleEvent(tv::TEvent& event) override;
  bool HasFileOpen(const std::string& fullPath) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;

  // Writes the whole list (temporary file, flush, rename); false after the
  // error box.
  bool Save();

  TTextEditor* Editor = nullptr;
  std::string Path;  // full DOS path
  TLineEnds LineEnds = TLineEnds::CrLf;

 protected:
  tv::TMenuItem* EditMenu() override;
};

// Selects the todo list, or opens it on TodoFilePath(). Nothing opens when
// the file cannot be read or another window has it open (the user is told).
void OpenTodoList();

// The longest todo file the list takes.
inline constexpr std::uint32_t MaxTodoFile = 1u << 20;
