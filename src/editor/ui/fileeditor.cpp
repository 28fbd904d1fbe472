// The engine with a file behind it: saving (through a temporary file, with
// the backup), Save As, and the block commands Ctrl+K W, R and P.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "editor/ui/editordialogs.h"
#include "editor/ui/editorfiles.h"
#include "editor/ui/editwindow.h"
#include "editor/ui/printseam.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/views/group.h"
#include "platform/views/window.h"
#include "services/filesave.h"
#include "services/ui/broadcasts.h"
#include "services/ui/msgbox.h"

namespace {

// The last component of the host path, so that a backup name follows the file's spelling on the
// host, letter case included. Empty when the DOS path maps to no host path.
std::string HostName(const std::string& dosPath) {
  std::optional<std::string> host = dos::ToHost(dosPath);
  if (!host) return {};
  std::string::size_type slash = host->rfind('/');
  return slash == std::string::npos ? *host : host->substr(slash + 1);
}

// Another file of that name may be replaced only when the user agrees.
bool MayReplace(const std::string& path) {
  if (!dos::IsFile(path)) return true;
  return MsgBox("%s exists, OK to replace?", {dos::NameOf(path)},
                mfConfirm | mfYesButton | mfNoButton) == tv::cmYes;
}

// The DOS path of the backup a save keeps beside the file (beside a link's
// target), or "" where that lies on no drive.
std::string BackupPath(const std::string& dosPath, const std::string& backupName) {
  std::optional<std::string> host = dos::ToHost(dosPath);
  if (!host) return {};
  char resolved[PATH_MAX];
  // realpath fails for a file that does not exist yet; the unresolved host path then serves.
  std::string file = ::realpath(host->c_str(), resolved) ? std::string(resolved) : *host;
  return dos::ToDos(file.substr(0, file.rfind('/') + 1) + backupName).value_or("");
}

// True only when SaveWholeFile returned 0. A failure is reported here, and no file list is
// notified. An empty backupName means no backup, so only the file itself is announced.
bool Write(const std::string& path, const std::string& bytes, const std::string& backupName) {
  const std::string backup = backupName.empty() ? std::string() : BackupPath(path, backupName);
  if (int e = SaveWholeFile(path, bytes.data(), bytes.size(), backupName)) {
    MsgBox("Unable to save %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
    return false;
  }
  // The backup is a file written too: a file list showing its folder gains it.
  if (!backup.empty()) NotifyFileWritten(backup);
  NotifyFileWritten(path);
  return true;
}

}  // namespace

// 100,000 bytes get the 65,536 minimum, since a quarter is only 25,000; a text of 1 MB gets
// 262,144. The quarter takes over above 256 KB.
uint32_t EditRoomFor(uint32_t textLength) { return std::max<uint32_t>(64u << 10, textLength / 4); }

// Only the last extension is replaced: a.tar.gz gives a.tar.bak. A leading dot starts no
// extension, so .profile gives .profile.bak. One lower-case letter anywhere is enough for the
// lower-case form: Notes.TXT gives Notes.bak.
std::string BackupNameFor(const std::string& hostName) {
  std::string::size_type dot = hostName.rfind('.');
  std::string base = (dot == std::string::npos || dot == 0) ? hostName : hostName.substr(0, dot);
  bool lower =
      std::any_of(hostName.begin(), hostName.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return base + (lower ? ".bak" : ".BAK");
}

TFileEditor::TFileEditor(const tv::TRect& bounds, tv::TScrollBar* h, tv::TScrollBar* v,
                         TLineIndicator* ind, uint32_t bufSize)
    : TTextEditor(bounds, h, v, ind, bufSize) {
  HelpCtx = hcEditorWindow;
}

std::string TFileEditor::DisplayName() const {
  return FileName.empty() ? std::string("Untitled") : FileName;
}

// Modified is cleared only after the write succeeded, so after a refusal or an error the editor
// still asks before closing. FileName is not touched; SaveAs sets it itself.
bool TFileEditor::SaveFile(const std::string& path) {
  if (!MayWrite(path)) return false;
  std::string backup;
  if ((EditorFlags & efBackupFiles) && dos::IsFile(path)) backup = BackupNameFor(HostName(path));
  if (!Write(path, ToFileBytes(Text(), LineEnds), backup)) return false;
  Modified = false;
  Update(ufUpdate);
  return true;
}

bool TFileEditor::Save() { return FileName.empty() ? SaveAs() : SaveFile(FileName); }

// FileName and Directory change only once SaveFile has succeeded. A cancelled dialog, a refused
// replacement or a failed write leaves the editor tied to its old file.
bool TFileEditor::SaveAs() {
  std::string path = FileName.empty() ? dos::DirPrefix(Directory) : FileName;
  if (!AskFileName("Save As", "~S~ave file as", path, hcEditorSaveAs)) return false;
  path = dos::FExpand(path);
  // Choosing the editor's own name again is a plain save, so it must not ask whether that existing
  // file may be replaced.
  if (path != FileName) {
    if (FileInUse(path) || !MayReplace(path)) return false;
  }
  if (!SaveFile(path)) return false;
  FileName = path;
  Directory = dos::DirOf(path);
  if (auto* w = dynamic_cast<tv::TWindow*>(Owner); w && w->Frame) w->Frame->DrawView();
  return true;
}

bool TFileEditor::AskToSave() {
  switch (MsgBox("Save changes made to %s?", {DisplayName()},
                 mfConfirm | mfYesButton | mfNoButton | mfCancelButton)) {
    // Save's result is the answer: a cancelled Save As or a failed write returns false and keeps
    // the window open.
    case tv::cmYes: return Save();
    case tv::cmNo:
      Modified = false;  // the user let the changes go
      return true;
    default: return false;
  }
}

// Only closing and quitting ask about changes, and only for a modified text. cmValid reports on
// the construction instead.
bool TFileEditor::Valid(uint16_t command) {
  if (command == tv::cmValid) return IsValid;
  if ((command == tv::cmClose || command == tv::cmQuit) && Modified) return AskToSave();
  return true;
}

void TFileEditor::WriteBlock() {
  std::string path = dos::DirPrefix(Directory);
  if (!AskFileName("Write Block", "~W~rite block to file", path, hcEditorWrite)) return;
  path = dos::FExpand(path);
  // Writing the block here would replace the whole file on disk with a part of its text.
  if (path == FileName) {
    MsgBox("%s is the file being edited", {dos::NameOf(path)}, mfErrorOK);
    return;
  }
  if (FileInUse(path) || !MayWrite(path) || !MayReplace(path)) return;
  // The block gets the line ends of the edited file and no backup. Modified stays as it is,
  // because the text as a whole has not been saved.
  Write(path, ToFileBytes(Selection(), LineEnds), {});
}

void TFileEditor::ReadBlock() {
  std::string path = dos::DirPrefix(Directory);
  if (!AskFileName("Read File", "~R~ead file into the text", path, hcEditorRead)) return;
  path = dos::FExpand(path);
  if (!dos::IsFile(path)) {
    MsgBox("File not found", mfErrorOK);
    return;
  }
  std::string bytes;
  // The gap is the buffer's free space. The file may have at most one byte less than that, and the
  // test keeps a gap of zero from going below zero. The limit counts file bytes; LF lines grow
  // when converted, so the result of InsertText is tested as well.
  if (!ReadFileOrTell(path, GapLen > 0 ? GapLen - 1 : 0, bytes, "%s does not fit into the text"))
    return;
  // In the editor's own line ends, inserted at the cursor and left marked.
  TLineEnds ends = DetectLineEnds(bytes);
  // The length is worked out first because ToEditorText writes straight into this buffer.
  std::string text(EditorTextLength(bytes, ends), '\0');
  ToEditorText(bytes, ends, text.data());
  Lock();
  SetSelect(CurPtr, CurPtr, false);
  if (InsertText(text.data(), static_cast<uint32_t>(text.size()), true)) TrackCursor(false);
  Unlock();
}

// Splits the marked text into lines at CR or CR LF and expands tabs to the next multiple of 8:
// after 3 characters a tab adds 5 spaces, after 8 it adds 8. Columns count from the start of the
// block, even when its first line begins in mid-line.
void TFileEditor::PrintBlock() {
  std::vector<std::string> lines;
  std::string line;
  const std::string block = Selection();
  for (std::size_t i = 0; i < block.size(); ++i) {
    const char c = block[i];
    if (c == '\r') {
      if (i + 1 < block.size() && block[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else if (c == '\t') {
      line.append(8 - line.size() % 8, ' ');
    } else {
      line.push_back(c);
    }
  }
  // Text after the last line end still prints; a block that finishes with a line end gets no extra
  // empty line.
  if (!line.empty()) lines.push_back(line);
  PrintLines(lines);
}

// The engine sees the event first, and only what is still a command afterwards is looked at here.
void TFileEditor::HandleEvent(tv::TEvent& event) {
  TTextEditor::HandleEvent(event);
  if (event.what != tv::evCommand) return;
  switch (event.message.command) {
    case cmEditorSave: Save(); break;
    case cmEditorSaveAs: SaveAs(); break;
    case cmEditorSaveClose:
      if (Save())
        if (auto* w = dynamic_cast<tv::TWindow*>(Owner)) w->Close();
      break;
    // Keys reach these without the program's command filter: the same
    // conditions hold here.
    case cmWriteBlock:
      if (HasSelection()) WriteBlock();
      break;
    case cmReadBlock:
      if (GapLen > 100) ReadBlock();
      break;
    case cmPrintBlock:
      if (HasSelection()) PrintBlock();
      break;
    // Commands not handled here stay uncleared, so that other views can still take them.
    default: return;
  }
  ClearEvent(event);
}
