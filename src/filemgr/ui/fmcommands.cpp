// The File Manager's commands beyond the file operations: Filter, Goto Dir,
// Execute, the viewer and editor hand-offs, Sort, Split, Gather, Locate,
// compress and decompress, the print commands.
#include <unistd.h>

#include "filemgr/archiveops.h"
#include "filemgr/batchfiles.h"
#include "filemgr/fileops.h"
#include "filemgr/printlines.h"
#include "filemgr/search.h"
#include "filemgr/ui/filemanager.h"
#include "filemgr/ui/fmdialogs.h"
#include "filemgr/ui/printseam.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/filesave.h"
#include "services/helpcontexts.h"
#include "services/paths.h"
#include "services/runnote.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/dispatch.h"
#include "services/ui/msgbox.h"

using namespace tv;

// One filter serves both lists. An invalid text leaves the old filter in place without a message,
// unless it is empty: that stands for all files.
void TFileManager::Filter() {
  std::string text = OriginList->Filter;
  if (!InputBox("File Filter", "~F~ilter", text, 12, hcFilter)) return;
  if (!FilterValid(text)) {
    if (!text.empty()) return;
    text = "*.*";
  }
  text = UpperStr(text);
  for (TFileList* l : {OriginList, TargetList}) l->Filter = text;
  Refresh(true, true, true, false);
}

// Each failure returns before the exit command is posted, so the program goes on running when the
// directory is missing, the batch file can't be written or the end is not agreed to.
void TFileManager::GotoDir() {
  std::string dir = TDirTree::DirPath(Tree->FocusedPath());
  if (dir.empty() || !dos::IsDir(dir)) {
    MsgBox("Path not found", mfErrorOK);
    return;
  }
  // Without the right to leave, 65010 logs off: no batch file may be left
  // for the launcher to run later. It goes where the launcher runs it.
  if (ConfigRecord.Rights(1) & rightExitToDos) {
    const std::string text = GotoDirBatch(dir);
    const std::string batch = dos::JoinPath(StartDir, RestartBatchName);
    if (int e = SaveWholeFile(batch, text.data(), text.size())) {
      MsgBox("Unable to write %s: %s", {batch, dos::DosErrorReport(e)}, mfErrorOK);
      return;
    }
    if (!EndAgreedForBatch(batch)) return;
    if (ConfigRecord.Options2() & opt2GotoActivity)
      ConfigRecord.SetLastActivity("Goto Dir: " + ShortenPath(dir, 35));
  }
  PutEvent(CommandEvent(cmGotoDirExit));
}

// Writes a batch file that starts the focused program and posts the command to run it. The checks
// come before the writing, so a file that is no program leaves an earlier batch file untouched.
void TFileManager::ExecuteFile() {
  if (!OriginList->HasFocusedEntry()) return;
  const TFileEntry& e = OriginList->FocusedEntry();
  std::string path = OriginList->PathOf(e), dir = TDirTree::DirPath(OriginList->DirOf(e));
  auto host = dos::ToHost(path);
  // The host's file name is the part after the last slash; without a slash, npos + 1 is 0 and the
  // whole string is taken.
  std::string hostName = host ? host->substr(host->rfind('/') + 1) : std::string();
  // The length test asks for at least one character before .BAT. A batch file needs no execute
  // permission on the host; any other file does.
  bool batchFile =
      e.Name.View().size() > 4 && e.Name.View().substr(e.Name.View().size() - 4) == ".BAT";
  if (!host || (!batchFile && ::access(host->c_str(), X_OK) != 0)) {
    MsgBox("%s is not a program", {e.Name.Str()}, mfErrorOK);
    return;
  }
  const std::string text = ExecuteBatch(dir, e.Name.Str(), hostName, StartDir);
  // The path is kept in a member because the command posted below is handled after this method has
  // returned and carries only a pointer to it.
  commandPath_ = dos::JoinPath(StartDir, RestartBatchName);
  if (int err = SaveWholeFile(commandPath_, text.data(), text.size())) {
    MsgBox("Unable to write %s: %s", {commandPath_, dos::DosErrorReport(err)}, mfErrorOK);
    return;
  }
  // Without swap mode the program ends for the launcher to run it.
  if (!ConfigRecord.Option(optSwapMode) && !EndAgreedForBatch(commandPath_)) return;
  NoteProgramRun("Execute", path);
  PutEvent(CommandEvent(cmRunRestart, &commandPath_));
}

void TFileManager::ViewFile() {
  if (!OriginList->HasFocusedEntry()) return;
  std::string path = OriginList->PathOf(OriginList->FocusedEntry());
  // The list shows the directory as it was when loaded; the file may have gone since.
  if (!dos::IsFile(path)) {
    MsgBox("File not found", mfErrorOK);
    return;
  }
  if (!RunViewer(path))
    MsgBox("File viewer not available in this version", mfInformation | mfOKButton);
}

void TFileManager::EditFile(uint16_t editorCommand) {
  if (!OriginList->HasFocusedEntry()) return;
  std::string path = OriginList->PathOf(OriginList->FocusedEntry());
  if (FileInUse(path)) return;
  commandPath_ = path;
  Message(Application, evCommand, editorCommand, &commandPath_);
}

// The dialog works on a copy, so a cancelled one changes nothing. A pointer to the local variable
// is enough here, because Message returns after the list has handled the command, unlike PutEvent.
void TFileManager::Sort() {
  uint16_t mode = OriginList->SortMode;
  if (!SortDialog(mode)) return;
  for (TFileList* l : {OriginList, TargetList}) Message(l, evCommand, cmListSetSort, &mode);
  Refresh(true, true, true, false);
}

void TFileManager::Split() {
  int layout = Layout;
  if (!SplitDialog(layout) || layout == Layout) return;
  Layout = layout;
  ApplyLayout();
  // The target list comes back into view, so it is read anew together with its free space.
  if (Layout == 0) Refresh(false, true, true, true);
}

// Fills a separate collection and hands it to the origin list in one step, so the list keeps its
// entries until the search ends. Gathered entries can come from different directories, which is
// why paths are made with PathOf and not from Dir alone.
void TFileManager::Gather() {
  std::string pattern = OriginList->Filter;
  if (!GatherDialog(pattern)) return;
  pattern = UpperStr(StripTrailing(StripLeading(pattern)));
  if (!FilterValid(pattern)) {
    MsgBox("Invalid file pattern %s", {pattern}, mfErrorOK);
    return;
  }
  TFileCollection gathered;
  gathered.SortMode = OriginList->SortMode;
  bool whole;
  {
    // The braces end the progress box before a message box can open.
    TProgressBox box("Gather Files");
    whole = GatherFiles(gathered, OriginList->Dir, pattern, ConfigRecord.Option(optSystemFiles),
                        [&](int n) { return box.GoOn(std::to_string(n) + " directories read"); });
  }
  OriginList->Take(std::move(gathered));
  if (!whole) MsgBox("Too many files, only a partial list will be shown", mfErrorOK);
  // The gathered list stays until the origin list is next loaded: a reload
  // here would drop it at once.
  Refresh(false, false, true, false);
}

void TFileManager::LocateText() {
  // Static, so the dialog offers the last search again.
  static std::string text;
  static bool hex = false, matchCase = false;
  if (!LocateDialog(text, hex, matchCase)) return;
  std::string bytes = text;
  if (hex && !HexBytes(text, bytes)) {
    MsgBox("Invalid hexadecimal bytes %s", {text}, mfErrorOK);
    return;
  }
  // Without bytes to look for, the method leaves before any tag is touched.
  if (bytes.empty()) return;
  TFileCollection& files = OriginList->Files;
  // Settled before the loop, because the loop changes the tags. With tagged files the search
  // narrows them down; without, it goes through the whole list.
  bool onlyTagged = files.TaggedCount() > 0;
  int searched = 0, found = 0;
  {
    TProgressBox box("Locate Text");
    for (TFileEntry& e : files.Items) {
      if (onlyTagged && e.Tag != tsTagged) continue;
      if (!box.GoOn(e.Name.Str())) break;
      ++searched;
      // Hex bytes are compared exactly: ignoring case would let 41 find 61 as well. Any result but
      // 1 counts as not found.
      int r = FileContains(files.PathOf(e, OriginList->Dir), bytes, matchCase || hex);
      if (r == 1) {
        e.Tag = tsTagged;
        ++found;
      } else {
        // A tagged file without the text becomes tsPrior rather than untagged. Files skipped, or
        // not reached after a break, keep their tags.
        e.Tag = e.Tag == tsTagged ? tsPrior : tsUntagged;
      }
    }
  }
  OriginList->DrawView();
  Refresh(false, false, true, false);
  MsgBox("%d of %d files hold the text; they are tagged", {found, searched},
         mfInformation | mfOKButton);
}

// Packs the tagged files, or the whole origin list when none is tagged, into one archive in the
// target directory.
void TFileManager::Compress() {
  std::vector<std::string> files;
  bool onlyTagged = OriginList->Files.TaggedCount() > 0;
  for (const TFileEntry& e : OriginList->Files.Items)
    if (!onlyTagged || e.Tag == tsTagged) files.push_back(OriginList->PathOf(e));
  if (files.empty()) return;
  std::string dirName = dos::NameOf(OriginList->Dir);
  // The name offered is the directory's up to its dot: WORK.OLD gives WORK.ZIP. A root such as C:
  // has no name of its own and gives FILES.ZIP.
  std::string name =
      (dirName.empty() || dirName.back() == ':' ? std::string("FILES")
                                                : dirName.substr(0, dirName.find('.'))) +
      ".ZIP";
  if (!InputBox("Compress Files", "~A~rchive in the target directory", name, 12, hcCompress))
    return;
  name = UpperStr(StripTrailing(StripLeading(name)));
  if (!dos::FitsDosName(name) || name.find_first_of("*?") != std::string::npos) {
    MsgBox("Invalid file name %s", {name}, mfErrorOK);
    return;
  }
  std::string archive = dos::JoinPath(TDirTree::DirPath(TargetDir()), name);
  if (dos::IsFileOrDir(archive) && MsgBox("%s exists, OK to replace?", {archive}, 0x0303) != cmYes)
    return;
  std::string why;
  if (int e = CompressFiles(files, archive, why)) {
    MsgBox("Unable to compress %s: %s", {why, dos::DosErrorReport(e)}, mfErrorOK);
    return;
  }
  // The archive is entered in the lists singly, as a reload would drop a gathered origin list.
  TargetList->FileWritten(archive);
  OriginList->FileWritten(archive);
  Refresh(false, false, true, true);
}

void TFileManager::Decompress(bool selected) {
  if (!OriginList->HasFocusedEntry()) return;
  std::string archive = OriginList->PathOf(OriginList->FocusedEntry());
  std::vector<ZipMember> members;
  if (uint16_t e = ArchiveMembers(archive, members)) {
    MsgBox("Unable to decompress %s: %s", {archive, ArchiveErrorText(e)}, mfErrorOK);
    return;
  }
  if (selected) {
    for (ZipMember& m : members) m.Selected = false;
    if (!ChooseMembers(archive, members)) return;
  }
  std::string target = TDirTree::DirPath(TargetDir());
  int existing = 0;
  // Each test adds 0 or 1, so this counts the chosen members that would overwrite something.
  for (const ZipMember& m : members) existing += m.Selected && MemberExists(target, m);
  if (existing > 0) {
    // Cancel ends the command, Yes overwrites, and No takes the existing files out of the choice:
    // with 5 members chosen and 2 existing, 3 are still unpacked.
    uint16_t answer = MsgBox("%d files exist in the target, OK to replace?", {existing}, 0x1303);
    if (answer == cmCancel) return;
    if (answer != cmYes)
      for (ZipMember& m : members)
        if (MemberExists(target, m)) m.Selected = false;
  }
  if (uint16_t e = DecompressMembers(archive, target, members))
    MsgBox("Unable to decompress %s: %s", {archive, ArchiveErrorText(e)}, mfErrorOK);
  // Reloaded after an error too, since some members may have been written before it.
  Refresh(false, true, true, true);
}

void TFileManager::Print(uint16_t command) {
  std::vector<std::string> lines;
  std::string title;
  const bool system = ConfigRecord.Option(optSystemFiles);
  switch (command) {
    case cmFmPrintTreeOnly:
    case cmFmPrintTreeExpanded:
    case cmFmPrintTreeNames:
      title = "Directory tree";
      // The two switches make three forms: tree only is false and false, names true and false,
      // expanded true and true.
      lines = TreePrintLines(Tree->Dirs, command != cmFmPrintTreeOnly,
                             command == cmFmPrintTreeExpanded, ConfiguredLook(), system);
      break;
    case cmFmPrintListExpanded:
    case cmFmPrintListNames:
      title = "File list";
      lines = FileListPrintLines(OriginList->Files, OriginList->Dir,
                                 command == cmFmPrintListExpanded, ConfiguredLook());
      break;
    // The remaining commands print the focused file: hex, two columns or, with both switches
    // false, plain. A file that can't be read returns here, so nothing is printed.
    default: {
      if (!OriginList->HasFocusedEntry()) return;
      std::string path = OriginList->PathOf(OriginList->FocusedEntry());
      int error = 0;
      if (!FilePrintLines(path, command == cmFmPrintHex, command == cmFmPrintTwoColumn, lines,
                          error)) {
        MsgBox("Unable to read %s: %s", {path, dos::DosErrorReport(error)}, mfErrorOK);
        return;
      }
      title = dos::NameOf(path);
      break;
    }
  }
  PrintLines(title, lines);
}
