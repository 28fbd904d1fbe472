// The DOS window's stored form, after its type word 55000:
//
//  offset  size  meaning
//       0     2  origin column (signed)
//       2     2  origin row (signed)
//       4   1+d  DirPath: length byte d <= 79 and d characters
//     5+d   1+c  Command: length byte c <= 80 and c characters
//
// SyncDir is not stored: a loaded window takes over the directory anew.
#include "exec/ui/doswindow.h"
#include "services/config.h"
#include "services/paths.h"
#include "services/startdir.h"
#include "services/strings.h"

namespace {
constexpr std::size_t DirPathRoom = 79, CommandRoom = 80;
}

void StoredDosWindow::Store(tv::TStream& s) const {
  s.WriteInt(X);
  s.WriteInt(Y);
  s.WriteStr(DirPath.substr(0, DirPathRoom));
  s.WriteStr(Command.substr(0, CommandRoom));
}

tv::TStreamable* StoredDosWindow::Load(tv::TStream& s) {
  auto* w = new StoredDosWindow;
  w->X = s.ReadInt();
  w->Y = s.ReadInt();
  w->DirPath = s.ReadStr();
  w->Command = s.ReadStr();
  if (s.Ok() && (w->DirPath.size() > DirPathRoom || w->Command.size() > CommandRoom))
    s.Error(tv::stReadError, 0);
  if (!s.Ok()) {
    delete w;
    return nullptr;
  }
  return w;
}

StoredDosWindow StoredDosWindow::From(const DosWindow& window) {
  StoredDosWindow w;
  w.X = static_cast<int16_t>(window.Origin.x);
  w.Y = static_cast<int16_t>(window.Origin.y);
  w.DirPath = window.DirPath;
  w.Command = window.Input ? window.Input->Data : window.Command;
  const std::string floppies = ConfigRecord.FloppyList();
  if (!w.DirPath.empty() && floppies.find(UpCaseChar(w.DirPath[0])) != std::string::npos)
    w.DirPath = RemoveBackslash(StartDir);
  return w;
}

DosWindow* StoredDosWindow::Restore() const {
  auto* window = new DosWindow();
  window->Options &= static_cast<uint16_t>(~tv::ofCentered);
  window->MoveTo(X, Y);
  window->DirPath = DirPath;
  window->Command = Command;
  window->Input->SetText(Command);
  window->SyncDir = true;
  return window;
}

void RegisterDosWindowType() { tv::RegisterType({DosWindowType, StoredDosWindow::Load}); }
