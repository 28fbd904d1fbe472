// The operations on the focused file of the origin list, alone or called by
// the block loop for each tagged file, and the block loop itself.
#include <optional>
#include <vector>

#include "filemgr/fileops.h"
#include "filemgr/ui/filemanager.h"
#include "filemgr/ui/fmdialogs.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/screen/screen.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/strings.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {
constexpr int Stop = 2;  // an operation's "end the block loop"

bool SameDir(const std::string& a, const std::string& b) {
  return dos::FExpand(a.size() == 2 ? a + "\\" : a) == dos::FExpand(b.size() == 2 ? b + "\\" : b);
}

bool IsFloppy(char drive) { return drive == 'A' || drive == 'B'; }

// Where a copy or move of `from` goes in the directory `dir`: under the
// file's own host name between folder drives (its DOS name, an alias such
// as QUARTE~1.DOC for a long name, would rename it), else its DOS name.
std::string TargetPath(const std::string& from, const std::string& dosName,
                       const std::string& dir) {
  std::optional<std::string> source = dos::ToHost(from);
  if (source && dos::ToHost(dir)) return dos::JoinPath(dir, source->substr(source->rfind('/') + 1));
  return dos::JoinPath(dir, dosName);
}

// The DOS path the lists know a file by (its alias for a long host name).
std::string ListedPath(const std::string& path) {
  std::optional<std::string> host = dos::ToHost(path);
  std::optional<std::string> listed = host ? dos::ToDos(*host) : std::nullopt;
  return listed.value_or(path);
}
}  // namespace

int TFileManager::Failed(const std::string& what, const std::string& name, int error, bool block) {
  std::string text = what + " " + name + ": " + dos::DosErrorReport(error);
  if (!block) {
    MsgBox("%s", {text}, mfErrorOK);
    return Stop;
  }
  // In a block loop: OK goes on with the next file, Cancel ends the loop.
  return MsgBox("%s", {text}, mfError | mfOKButton | mfCancelButton) == cmOK ? 0 : Stop;
}

int TFileManager::Operation(uint16_t command, bool block) {
  if (!OriginList->HasFocusedEntry()) return Stop;
  switch (command) {
    case cmFmCopyFile:
    case cmFmBlockCopy: return CopyOrMove(false, false, block);
    case cmFmNewerCopy:
    case cmFmBlockNewer: return CopyOrMove(false, true, block);
    case cmFmMoveFile:
    case cmFmBlockMove: return CopyOrMove(true, false, block);
    case cmFmDeleteFile:
    case cmFmBlockDelete: return Delete(false, block);
    case cmFmZeroOut:
    case cmFmBlockZeroOut: return Delete(true, block);
    case cmFmRenameFile:
    case cmFmBlockRename: return Rename(block);
    case cmFmAttributes:
    case cmFmBlockAttributes: return Attributes(block);
    default: return Stop;
  }
}

int TFileManager::CopyOrMove(bool move, bool newer, bool block) {
  const TFileEntry entry = OriginList->FocusedEntry();
  const std::string from = OriginList->PathOf(entry);
  const std::string target = TargetDir();
  const std::string to = TargetPath(from, entry.Name.Str(), TDirTree::DirPath(target));
  if (target.empty() || SameDir(OriginList->DirOf(entry), target)) {
    MsgBox("Origin and target are the same directory", mfErrorOK);
    return Stop;
  }
  bool replace = false;
  if (newer) {
    if (!SourceIsNewer(from, to)) {
      Message(OriginList, evCommand, cmListMarkDone, nullptr);
      return 0;
    }
    replace = true;
  } else if (dos::IsFileOrDir(to)) {
    uint16_t answer = MsgBox("%s exists, OK to replace?", {to}, block ? 0x1303 : 0x0303);
    if (answer == cmCancel) return Stop;
    if (answer != cmYes) return 0;
    replace = true;
  }
  int e = move ? MoveOneFile(from, to, replace) : CopyOneFile(from, to, replace);
  if (e) return Failed(move ? "Unable to move" : "Unable to copy", entry.Name.Str(), e, block);
  if (move) {
    Message(OriginList, evCommand, cmListRemoveEntry, const_cast<TFileEntry*>(&entry));
  } else {
    Message(OriginList, evCommand, cmListMarkDone, nullptr);
  }
  TargetList->FileWritten(ListedPath(to));
  // The moved file's old place, for a list that shows it elsewhere.
  if (move) TargetList->FileWritten(from);
  return 0;
}

int TFileManager::Delete(bool zeroOut, bool block) {
  const TFileEntry entry = OriginList->FocusedEntry();
  const std::string path = OriginList->PathOf(entry);
  if (!block) {
    uint16_t answer = zeroOut ? MsgBox("OK to zero out and delete %s?", {entry.Name.Str()}, 0x0303)
                              : MsgBox("OK to delete %s?", {entry.Name.Str()}, 0x0303);
    if (answer != cmYes) return Stop;
  }
  int e = zeroOut ? ZeroOutFile(path) : DeleteOneFile(path);
  if (e)
    return Failed(zeroOut ? "Unable to zero out" : "Unable to delete", entry.Name.Str(), e, block);
  Message(OriginList, evCommand, cmListRemoveEntry, const_cast<TFileEntry*>(&entry));
  TargetList->FileWritten(path);
  return 0;
}

int TFileManager::Rename(bool block) {
  const TFileEntry entry = OriginList->FocusedEntry();
  std::string name = entry.Name.Str();
  if (!InputBox("Rename File", "~N~ew name of " + entry.Name.Str(), name, 12, hcRenameFile))
    return block ? Stop : 0;
  name = UpperStr(StripTrailing(StripLeading(name)));
  if (name == entry.Name.View()) {
    Message(OriginList, evCommand, cmListMarkDone, nullptr);
    return 0;
  }
  if (!dos::FitsDosName(name) || name.find_first_of("*?") != std::string::npos) {
    MsgBox("Invalid file name %s", {name}, mfErrorOK);
    return Stop;
  }
  const std::string path = OriginList->PathOf(entry);
  int e = RenameOneFile(path, name);
  if (e == dos::deFileExists) {
    MsgBox("%s exists", {name}, mfErrorOK);
    return block ? 0 : Stop;
  }
  if (e) return Failed("Unable to rename", entry.Name.Str(), e, block);
  Message(OriginList, evCommand, cmListRemoveEntry, const_cast<TFileEntry*>(&entry));
  std::string renamed = dos::JoinPath(OriginList->DirOf(entry), name);
  OriginList->FileWritten(renamed);
  if (OriginList->FocusEntry(name, entry.Dir))
    Message(OriginList, evCommand, cmListMarkDone, nullptr);
  TargetList->FileWritten(path);
  TargetList->FileWritten(renamed);
  return 0;
}

int TFileManager::Attributes(bool block) {
  TFileEntry& entry = OriginList->FocusedEntry();
  bool readOnly = blockReadOnly_;
  if (!block && !AttributesDialog(entry.Attr, readOnly)) return Stop;
  const std::string path = OriginList->PathOf(entry);
  if (int e = SetReadOnly(path, readOnly))
    return Failed("Unable to change", entry.Name.Str(), e, block);
  uint8_t attr = 0;
  if (dos::GetFAttr(path, attr) == dos::deOk) entry.Attr = attr;
  Message(OriginList, evCommand, cmListMarkDone, nullptr);
  TargetList->FileWritten(path);
  return 0;
}

void TFileManager::BlockLoop(uint16_t command) {
  if (!OriginSelected() || OriginList->Files.TaggedCount() == 0) return;
  if (command == cmFmBlockDelete || command == cmFmBlockZeroOut)
    if (MsgBox("OK to delete tagged files?", 0x1303) != cmYes) return;
  if (command == cmFmBlockAttributes) {
    int first = OriginList->Files.FirstTagged();
    if (!AttributesDialog(OriginList->Files.At(first).Attr, blockReadOnly_)) return;
  }
  std::string target = TargetDir();
  if (!target.empty() && IsFloppy(target[0]))
    Refresh(false, true, true, true);  // a diskette may have changed

  // The tagged files as the loop starts: an operation that leaves its file
  // tagged (a refusal, a skipped name) cannot make the loop run forever.
  struct Tagged {
    DosName Name;
    uint32_t Dir;
  };
  std::vector<Tagged> work;
  for (const TFileEntry& e : OriginList->Files.Items)
    if (e.Tag == tsTagged) work.push_back({e.Name, e.Dir});
  for (const Tagged& t : work) {
    int at = OriginList->Files.Find(t.Name.View(), t.Dir);
    if (at < 0 || OriginList->Files.At(at).Tag != tsTagged) continue;
    OriginList->FocusItem(at);
    int result = Operation(command, true);
    Refresh(false, false, true, true);
    Screen().Update();
    if (EscapeTyped(false)) break;
    if (result == 2) {
      DrawView();
      break;
    }
  }
  Refresh(false, false, true, true);
}
