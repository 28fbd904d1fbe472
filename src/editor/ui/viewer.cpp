/*
 * Shows a file read-only in a modal window without loading it whole. TViewerFile keeps one block
 * in memory and finds line starts by looking at the bytes around an offset, so no line index is
 * built. TFileViewer remembers the offset of its top line and walks from there to draw and scroll,
 * reading through the window's TViewerFile. RunFileViewer makes the window, asks its Valid whether
 * the file opened, runs it and deletes it.
 */
#include "editor/ui/viewer.h"

#include <algorithm>

#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "services/helpcontexts.h"
#include "services/ui/framelinetext.h"
#include "services/ui/msgbox.h"

using namespace tv;

// A constructor cannot return the error, so a handle of -1 records it. A file whose size cannot be
// had reads as empty.
TViewerFile::TViewerFile(const std::string& dosPath) {
  if (dos::FileOpen(dosPath, dos::OpenMode::Read, handle_) != 0) {
    handle_ = -1;
    return;
  }
  if (dos::FileSize(handle_, size_) != 0) size_ = 0;
}

TViewerFile::~TViewerFile() {
  if (handle_ >= 0) dos::FileClose(handle_);
}

// The byte at the offset, or -1 outside the file and where reading fails. Walking through
// neighbouring bytes rereads only when it leaves the current block.
int TViewerFile::At(int64_t offset) {
  if (offset < 0 || offset >= size_ || handle_ < 0) return -1;
  if (blockStart_ < 0 || offset < blockStart_ ||
      offset >= blockStart_ + static_cast<int64_t>(block_.size())) {
    // Rounded down to a multiple of BlockSize, so a walk backwards also finds the preceding bytes
    // in the block.
    blockStart_ = offset / BlockSize * BlockSize;
    block_.resize(static_cast<std::size_t>(std::min(BlockSize, size_ - blockStart_)));
    int64_t pos = 0;
    std::size_t done = 0;
    if (dos::FileSeek(handle_, blockStart_, 0, pos) != 0 ||
        dos::FileRead(handle_, block_.data(), block_.size(), done) != 0)
      done = 0;
    block_.resize(done);  // a file that shrank reads as ending here
    if (offset >= blockStart_ + static_cast<int64_t>(done)) return -1;
  }
  return block_[static_cast<std::size_t>(offset - blockStart_)];
}

// CR, LF and CR LF each end a line, and the place between CR and LF is no start. Text without line
// ends is broken at multiples of LineBreakEvery, which also bounds the searches. These breaks
// depend on the file offset alone, so walking forwards and backwards finds the same ones.
bool TViewerFile::IsLineStart(int64_t b) {
  if (b <= 0 || b >= size_) return true;
  const int before = At(b - 1), here = At(b);
  if (before == '\n') return true;
  if (before == '\r') return here != '\n';
  return b % LineBreakEvery == 0;
}

// In the six bytes of ab, CR, LF, cd the line after offset 0 starts at 4, and the one after that
// is the size, 6. PrevLine(4) leads back to 0.
int64_t TViewerFile::NextLine(int64_t offset) {
  int64_t i = offset + 1;
  while (i < size_ && !IsLineStart(i)) ++i;
  return std::min(i, size_);
}

int64_t TViewerFile::PrevLine(int64_t offset) {
  int64_t i = offset - 1;
  while (i > 0 && !IsLineStart(i)) --i;
  return std::max<int64_t>(i, 0);
}

std::string TViewerFile::Line(int64_t offset) {
  std::string line;
  const int64_t end = NextLine(offset);
  for (int64_t i = offset; i < end; ++i) {
    int c = At(i);
    // Line ends are not shown, and bytes that could not be read are skipped.
    if (c == '\r' || c == '\n' || c < 0) continue;
    if (c == '\t') {
      line.append(8 - line.size() % 8, ' ');
    } else {
      line.push_back(static_cast<char>(c == 0 ? ' ' : c));
    }
  }
  return line;
}

TFileViewer::TFileViewer(const TRect& bounds, TViewerFile& file) : TView(bounds), File(file) {
  Options |= ofSelectable;
  GrowMode = gfGrowHiX | gfGrowHiY;
  EventMask = evMouseDown | evKeyDown | evMouseWheel;
}

void TFileViewer::Draw() {
  const uint8_t color = GetColor(uint8_t{1});
  TDrawBuffer b;
  int64_t offset = Top;
  for (int y = 0; y < Size.y; ++y) {
    b.MoveChar(0, ' ', color, Size.x);
    if (offset < File.Size()) {
      std::string line = File.Line(offset);
      // A line that ends left of the scrolled column stays blank; substr would throw for a start
      // past its end.
      if (static_cast<int>(line.size()) > Left)
        b.MoveStr(0, line.substr(static_cast<std::size_t>(Left)), color);
      offset = File.NextLine(offset);
    }
    WriteLine(0, y, Size.x, 1, b);
  }
}

void TFileViewer::ScrollLines(int count) {
  for (; count > 0; --count) {
    // Stop where the last page begins to show the file's end.
    int64_t next = File.NextLine(Top);
    if (next >= File.Size()) break;
    int64_t probe = next;
    int rows = 1;
    // Looks at most a page ahead, so a step down never reads through the rest of a large file.
    while (rows < Size.y && probe < File.Size()) {
      probe = File.NextLine(probe);
      ++rows;
    }
    if (rows < Size.y && probe >= File.Size()) break;
    Top = next;
  }
  for (; count < 0 && Top > 0; ++count) Top = File.PrevLine(Top);
  DrawView();
}

void TFileViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // One line less than the height, so a line of the old page stays visible.
  const int page = std::max(1, Size.y - 1);
  if (event.what == evMouseWheel) {
    ScrollLines(3 * event.mouse.wheel);
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  switch (event.keyDown.keyCode) {
    case kbUp: ScrollLines(-1); break;
    case kbDown: ScrollLines(1); break;
    case kbPgUp: ScrollLines(-page); break;
    case kbPgDn: ScrollLines(page); break;
    case kbLeft:
      Left = std::max(0, Left - 1);
      DrawView();
      break;
    case kbRight:
      Left = std::min(Left + 1, 4096);
      DrawView();
      break;
    case kbHome:
    case kbCtrlHome:
    case kbCtrlPgUp:
      Top = 0;
      Left = 0;
      DrawView();
      break;
    case kbEnd:
    case kbCtrlEnd:
    case kbCtrlPgDn:
      // Back from the end a page's lines: only the file's tail is read.
      Top = File.Size();
      // The size lies past the last line; this steps back to its start, and the remaining Size.y -
      // 1 lines of the page follow.
      if (Top > 0) Top = File.PrevLine(Top);
      ScrollLines(-(Size.y - 1));
      break;
    default: return;
  }
  ClearEvent(event);
}

TViewerWindow::TViewerWindow(const TRect& bounds, const std::string& dosPath)
    : TWindow(bounds, "View: " + dosPath, wnNoNumber), File(dosPath) {
  Flags = wfMove | wfGrow | wfClose | wfZoom;
  HelpCtx = hcFileViewer;
  Viewer = new TFileViewer(TRect(1, 1, Size.x - 1, Size.y - 1), File);
  Insert(Viewer);
  // The keys on the bottom frame line (the hint line has no text for the
  // viewer); cut on a narrow window.
  Insert(new TFrameLineText(TRect(2, Size.y - 1, std::max(3, Size.x - 2), Size.y), [] {
    return std::string(" \x18\x19 PgUp PgDn  Home/End: start/end  Esc: close ");
  }));
  Viewer->Select();
}

bool TViewerWindow::Valid(uint16_t command) {
  // The file was opened while the window was constructed; this is how RunFileViewer learns of a
  // failure.
  if (command == cmValid) return File.Ok();
  return TWindow::Valid(command);
}

void TViewerWindow::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
      (event.what == evCommand &&
       (event.message.command == cmClose || event.message.command == cmCancel))) {
    // The window runs under ExecView, so closing means ending that loop; RunFileViewer then
    // deletes the window.
    EndModal(cmCancel);
    ClearEvent(event);
  }
}

void RunFileViewer(const std::string& path) {
  const std::string fileName = dos::FExpand(path);
  if (!dos::IsFile(fileName)) {
    MsgBox("File not found", mfErrorOK);
    return;
  }
  if (!DeskTop || !Application) return;
  auto* w = new TViewerWindow(DeskTop->GetExtent(), fileName);
  if (!w->Valid(cmValid)) {
    MsgBox("Unable to open %s", {fileName}, mfErrorOK);
    delete w;
    return;
  }
  DeskTop->ExecView(w);
  delete w;
}
