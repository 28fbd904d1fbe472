// The file viewer (the file manager's View File): a read-only window that
// pages through a file of any size without loading it; it runs modally.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/views/window.h"

// The file, read in blocks through the DOS layer. Lines end after LF, after
// a CR not followed by LF, and at every multiple of LineBreakEvery bytes,
// so that a file without line ends still pages in steps of bounded work.
class TViewerFile {
 public:
  static constexpr int64_t LineBreakEvery = 4096;
  explicit TViewerFile(const std::string& dosPath);
  ~TViewerFile();
  bool Ok() const { return handle_ >= 0; }
  int64_t Size() const { return size_; }
  int At(int64_t offset);  // the byte, or -1 past the end
  bool IsLineStart(int64_t offset);
  int64_t NextLine(int64_t offset);
  int64_t PrevLine(int64_t offset);
  // The line at offset without its end.
  std::string Line(int64_t offset);

 private:
  static constexpr int64_t BlockSize = 1 << 16;
  int handle_ = -1;
  int64_t size_ = 0;
  int64_t blockStart_ = -1;
  std::vector<uint8_t> block_;
};

class TFileViewer : public tv::TView {
 public:
  TFileViewer(const tv::TRect& bounds, TViewerFile& file);
  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void ScrollLines(int count);
  TViewerFile& File;
  int64_t Top = 0;
  int Left = 0;
};

class TViewerWindow : public tv::TWindow {
 public:
  TViewerWindow(const tv::TRect& bounds, const std::string& dosPath);
  void HandleEvent(tv::TEvent& event) override;
  bool Valid(uint16_t command) override;
  TViewerFile File;
  TFileViewer* Viewer = nullptr;
};

// Views the file modally; "File not found" when it is none (a directory, a
// missing name). The routine behind RunViewer.
void RunFileViewer(const std::string& path);
