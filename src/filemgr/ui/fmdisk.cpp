// The File Manager's commands on FAT image drives: Verify Disk and Undelete,
// through the tools the program plugs in (filemgr/imagetools.h).
#include "filemgr/dirwalk.h"
#include "filemgr/imagetools.h"
#include "filemgr/ui/filemanager.h"
#include "filemgr/ui/fmdialogs.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/helpcontexts.h"
#include "services/strings.h"
#include "services/ui/broadcasts.h"
#include "services/ui/msgbox.h"

using namespace tv;

// Callers come here when the tools are missing or the drive is no image drive. An image drive at
// this point therefore means that the tools are missing, which picks the message.
void TFileManager::NotOnFolderDrives(const char* what, char drive) {
  if (IsImageDrive(drive))  // a program without the disk layer
    MsgBox("%s of FAT image drives is not available in this program", {what},
           mfInformation | mfOKButton);
  else
    MsgBox("%s applies only to FAT image drives and named devices; %s: is a host folder",
           {what, std::string(1, drive)}, mfInformation | mfOKButton);
}

void TFileManager::VerifyDisk() {
  const std::string node = Tree->FocusedPath();
  // The drive letter is the first character of the path, so an empty path must be turned away
  // before it is read.
  if (node.empty()) return;
  const char drive = node[0];
  ImageDriveTools* tools = ImageTools();
  if (!tools || !IsImageDrive(drive)) {
    NotOnFolderDrives("Verify Disk", drive);
    return;
  }
  VerifyOutcome outcome;
  std::string error;
  bool ran;
  {
    // The inner block ends the box's life before the error message or the report opens; otherwise
    // it would still stand on the desktop behind them.
    TProgressBox box("Verify Disk");
    ran = tools->Verify(
        drive,
        [&](uint32_t done, uint32_t total) {
          // The answer of GoOn is passed on as the callback's result, which is how the tool hears
          // of Esc.
          return box.GoOn("Sector " + std::to_string(done) + " of " + std::to_string(total));
        },
        outcome, error);
  }
  if (!ran) {
    MsgBox("%s", {error}, mfErrorOK);
    return;
  }
  ReportBox("Verify Disk", hcVerifyDisk, outcome.Summary, outcome.Problems);
}

bool TFileManager::Undelete() {
  const std::string node = Tree->FocusedPath();
  if (node.empty()) return false;
  const char drive = node[0];
  ImageDriveTools* tools = ImageTools();
  if (!tools || !IsImageDrive(drive)) {
    NotOnFolderDrives("Undelete", drive);
    return false;
  }
  const std::string dir = TDirTree::DirPath(node);
  std::string error = tools->WriteRefusal(drive);
  std::vector<DeletedFile> files;
  // The steps hang together through error: a refusal to write skips the search, and a search that
  // fails without a text of its own gets the general one. An error left by the search is reported
  // even if it returned true.
  if (error.empty() && !tools->FindDeleted(dir, files, error) && error.empty())
    error = "Error reading directory";
  if (!error.empty()) {
    MsgBox("%s", {error}, mfErrorOK);
    return false;
  }
  if (files.empty()) {
    MsgBox("%s holds no deleted files whose clusters are still free", {dir},
           mfInformation | mfOKButton);
    return false;
  }
  int chosen = 0;
  // The index comes straight from the list's focus, so it is checked before it is used on files.
  if (!ChooseDeleted(dir, files, ConfiguredLook(), chosen) || chosen < 0 ||
      chosen >= static_cast<int>(files.size()))
    return false;
  const DeletedFile& file = files[static_cast<std::size_t>(chosen)];
  // Files in use are listed as well and can be picked, so they are refused here, before a letter
  // is asked.
  if (!file.Recoverable) {
    MsgBox("The clusters of %s hold other data now: it cannot be undeleted", {file.Name},
           mfErrorOK);
    return false;
  }
  std::string letter;
  if (!InputBox("Undelete", "~F~irst letter of " + file.Name, letter, 1, hcUndelete) ||
      letter.empty())
    return false;
  // Deleting on FAT overwrites the first character of the name, so the user has to supply it. With
  // "?EADME.TXT" and the letter r the name becomes "README.TXT". The tool below gets the letter as
  // typed; the upper-case name serves the question, the path and the messages.
  const std::string name = UpCaseChar(letter[0]) + file.Name.substr(1);
  if (MsgBox("Undelete %s as %s? The FAT and the directory of drive %s: will be written.",
             {file.Name, name, std::string(1, drive)},
             mfConfirm | mfYesButton | mfNoButton) != cmYes)
    return false;
  if (!tools->Undelete(dir, file, letter[0], error)) {
    MsgBox("%s", {error}, mfErrorOK);
    return false;
  }
  // A directory that came back adds a branch, so the tree is built again; for a plain file it
  // stays as it is.
  if (file.Attr & dos::faDirectory) Tree->Build(drive);
  const std::string path = dos::JoinPath(dir, name);
  // Announced after the tool has succeeded, and with the full path under the new name, before the
  // views are refreshed.
  NotifyFileWritten(path);
  FullRefresh();
  MsgBox("%s is undeleted", {path}, mfInformation | mfOKButton);
  return true;
}
