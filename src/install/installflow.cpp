#include "install/installflow.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "install/archive.h"
#include "install/partialfile.h"
#include "install/sysfiles.h"
#include "install/textfile.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/filesave.h"
#include "services/paths.h"
#include "services/strings.h"

namespace {

const char* const Disk1Archive = "TAV.PG1";
const char* const Disk2Archive = "TAV.PG2";
const char* const DefaultPath = "C:\\TAVORA";
constexpr char BootDrive = 'C';
constexpr int FirstProgressRow = 2, LastProgressRow = 14;
constexpr int FirstProgressColumn = 2, ProgressColumnStep = 35, ProgressColumns = 2;

// AbortInstall unwinds to RunInstallation, which ends with exit code 1.
struct InstallAborted {};

[[noreturn]] void AbortInstall(InstallUi& ui, const std::string& text) {
  ui.MsgBox(text + " - installation aborted", mfErrorOK);
  throw InstallAborted{};
}

// The members in the progress window, a row each: two columns of rows 2 to
// 14. Once both are full every new member moves the list up a row, the
// oldest leaving it, so that the window holds any number of members.
class ProgressList {
 public:
  explicit ProgressList(InstallUi& ui) : Ui(ui) {}
  void Start(const std::string& name) {
    if (Rows.size() == Capacity) {
      Rows.pop_front();
      Rows.push_back({"Extracting: " + name, ""});
      for (std::size_t i = 0; i < Rows.size(); ++i) Draw(i);
      return;
    }
    Rows.push_back({"Extracting: " + name, ""});
    const auto [x, y] = Place(Rows.size() - 1);
    Ui.ProgressText(x, y, 25, Rows.back().Name);
  }
  void Status(const std::string& text) {
    Rows.back().Status = text;
    const auto [x, y] = Place(Rows.size() - 1);
    Ui.ProgressText(x + 25, y, 11, text);
  }

 private:
  static constexpr int RowsPerColumn = LastProgressRow - FirstProgressRow + 1;
  static constexpr std::size_t Capacity = RowsPerColumn * ProgressColumns;
  struct Row {
    std::string Name, Status;
  };
  static std::pair<int, int> Place(std::size_t i) {
    return {FirstProgressColumn + int(i) / RowsPerColumn * ProgressColumnStep,
            FirstProgressRow + int(i) % RowsPerColumn};
  }
  void Draw(std::size_t i) {
    const auto [x, y] = Place(i);
    Ui.ProgressText(x, y, 25, Rows[i].Name);
    Ui.ProgressText(x + 25, y, 11, Rows[i].Status);
  }
  InstallUi& Ui;
  std::deque<Row> Rows;
};

class Installation {
 public:
  explicit Installation(InstallUi& ui) : Ui(ui) {}
  InstallOutcome Run();

 private:
  bool AskPath();
  void KeepOldConfiguration();
  void RereadSourceDrive();
  void Unpack(const char* archive);
  void WriteLauncher();
  void Note(const std::vector<KeptBackup>& kept);

  InstallUi& Ui;
  std::string SourceDir, InstallPath;
  ProgressList Progress{Ui};
  std::vector<std::string> Notes;  // for the completion screen
};

void Installation::Note(const std::vector<KeptBackup>& kept) {
  for (const KeptBackup& k : kept)
    Notes.push_back("The earlier " + k.Was + " is kept as " + k.Now + " beside it.");
}

// A reinstallation starts with a fresh configuration; the old one becomes
// TAV.BAK, and a TAV.BAK from before that is kept as TAV.001 (or the next
// free number).
void Installation::KeepOldConfiguration() {
  const std::string config = InstallPath + "TAV.CFG";
  if (!dos::IsFile(config)) return;
  auto folder = dos::ToHost(RemoveBackslash(InstallPath));
  auto current = dos::ToHost(config);
  if (!folder || !current) AbortInstall(Ui, "I/O error");
  std::vector<KeptBackup> kept;
  const std::string backup = SetAsideBackup(*folder, "TAV.BAK", "TAV", *current, kept);
  if (backup.empty()) AbortInstall(Ui, "I/O error");
  Note(kept);
  const std::string dosBackup = InstallPath + "TAV.BAK";
  if (dos::IsFile(dosBackup) && dos::DeleteFile(dosBackup) != 0) AbortInstall(Ui, "I/O error");
  if (dos::RenameFile(config, dosBackup) != 0) AbortInstall(Ui, "I/O error");
}

bool Installation::AskPath() {
  InstallPath = DefaultInstallPath();
  for (;;) {
    std::string input = InstallPath;
    if (Ui.PathDialog(input) != cmInstallOK) {
      if (Ui.MsgBox("Cancel Installation?",
                    mfConfirm | mfYesButton | mfNoButton | mfCancelButton) == cmInstallYes)
        return false;
      continue;
    }
    std::string message = CheckInstallPath(input, InstallPath);
    dos::ChDir(SourceDir);
    if (message.empty()) return true;
    Ui.MsgBox(message, mfErrorOK);
  }
}

// While "Insert Disk #2" is up the user may point the source drive at disk
// 2's folder in the drive settings file. Only that drive is taken from the
// table read again: the drives the installation path was checked on stay.
void Installation::RereadSourceDrive() {
  const char source = SourceDir[0];
  std::vector<dos::Drive> table;
  for (char letter : dos::MappedDrives()) table.push_back(*dos::FindDrive(letter));
  std::string error;
  if (dos::LoadDriveTable(error)) {
    if (const dos::Drive* fresh = dos::FindDrive(source)) {
      for (dos::Drive& d : table)
        if (d.Letter == source) d = *fresh;
    }
  }
  dos::SetDriveTable(table);
  dos::SetCurrentDrive(source);
  dos::ChDir(SourceDir);
}

void Installation::Unpack(const char* archive) {
  ArchiveHooks hooks;
  hooks.OnFileStart = [&](uint8_t, const std::string& name) { Progress.Start(name); };
  hooks.OnProgress = [&](uint32_t written, uint32_t size) {
    Progress.Status(ProgressPercent(written, size));
    return true;
  };
  hooks.OnFileDone = [&](const ZipMember& m, const std::string&, uint16_t status) {
    if (status == 0 && m.UncompressedSize == 0) Progress.Status(ProgressPercent(0, 0));
    Progress.Status(status == 0 ? "done" : "error");
    return status == 0;
  };
  auto source = dos::ToHost(dos::JoinPath(SourceDir, archive));
  auto target = dos::ToHost(RemoveBackslash(InstallPath));
  if (!source || !target) AbortInstall(Ui, ArchiveErrorText(3));
  // What an interrupted run left half written goes first.
  RemovePartialFiles(*target);
  std::vector<ZipMember> members;
  uint16_t status = ReadArchiveMembers(*source, members);
  // The user's own menus stay: a menu of the distribution is a sample, and
  // a reinstallation must not put it over the menus made since.
  for (ZipMember& m : members) {
    const std::string name = UpperStr(MemberFileName(m.Name));
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".MNU") == 0 &&
        dos::IsFile(InstallPath + name)) {
      m.Selected = false;
      Notes.push_back("Your " + name + " is kept: the sample menu is not put over it.");
    }
  }
  if (status == 0) status = ExtractArchiveMembers(*source, *target, members, hooks);
  if (status != 0) AbortInstall(Ui, ArchiveErrorText(status));
}

void Installation::WriteLauncher() {
  std::string text = "@ECHO OFF\r\n" + InstallPath.substr(0, 2) + "\r\nCD " +
                     RemoveBackslash(InstallPath) + "\r\nTAV\r\nTAVCPROG\r\n";
  if (SaveWholeFile(InstallPath + "M.BAT", text.data(), text.size()) != 0)
    AbortInstall(Ui, "I/O error");
}

InstallOutcome Installation::Run() {
  SourceDir = dos::CurrentDir();
  if (!dos::IsFile(dos::JoinPath(SourceDir, Disk1Archive)))
    AbortInstall(Ui, "You must be logged onto the Tavora disk to install");
  if (!AskPath()) return {};

  KeepOldConfiguration();

  Ui.OpenProgress();
  Unpack(Disk1Archive);
  while (!dos::IsFile(dos::JoinPath(SourceDir, Disk2Archive))) {
    if (Ui.MsgBox("Insert Disk #2", mfConfirm | mfOKButton | mfCancelButton) != cmInstallOK)
      AbortInstall(Ui, "Installation incomplete");
    RereadSourceDrive();
    if (!dos::IsFile(dos::JoinPath(SourceDir, Disk2Archive)))
      Ui.MsgBox("Incorrect Disk", mfErrorOK);
  }
  Unpack(Disk2Archive);
  Ui.CloseProgress();

  WriteLauncher();
  InstallPath = RemoveBackslash(InstallPath);

  bool automatic = Ui.SystemFileDialog(InstallPath);
  if (automatic) {
    // The boot drive is a drive of its own, never the host's root.
    const dos::Drive* boot = dos::FindDrive(BootDrive);
    auto root = dos::ToHost(std::string(1, BootDrive) + ":\\");
    if (!boot || boot->Kind != dos::DriveKind::Folder || !root || boot->RealHost == "/") {
      Ui.MsgBox(
          "Drive C: is not a boot drive of its own; AUTOEXEC.BAT and CONFIG.SYS "
          "were not changed",
          mfErrorOK);
      automatic = false;
    } else {
      std::vector<KeptBackup> kept;
      const bool changed = ModifySystemFiles(
          *root, InstallPath, [&](const std::string& m) { Ui.MsgBox(m, mfErrorOK); }, kept);
      Note(kept);
      if (!changed) AbortInstall(Ui, "I/O error");
    }
  }
  Ui.CompletionDialog(automatic, InstallPath, Notes);
  return InstallOutcome{0, automatic, InstallPath};
}

}  // namespace

std::string ProgressPercent(uint32_t written, uint32_t size) {
  uint64_t percent = size == 0 ? 100 : uint64_t(written) * 100 / size;
  char text[16];
  std::snprintf(text, sizeof text, "%3u%%", unsigned(percent));
  return text;
}

std::string DefaultInstallPath() {
  std::string found = dos::FileSearch("KRV.EXE", dos::GetEnv("PATH"));
  if (found.empty()) return DefaultPath;
  return dos::DirOf(dos::FExpand(found));
}

std::string CheckInstallPath(const std::string& input, std::string& installPath) {
  installPath = UpperStr(StripTrailing(StripLeading(input)));
  // DOS takes "/" between directories as well; the path is kept with "\".
  std::replace(installPath.begin(), installPath.end(), '/', '\\');
  if (installPath.empty()) return "Installation path must be specified";
  installPath = RemoveBackslash(installPath);
  if (installPath.size() < 3 || installPath[1] != ':')
    return "Installation path must include drive and directory";
  char drive = installPath[0];
  if (drive == 'A' || drive == 'B') return "You cannot install this program to a floppy disk";
  const dos::Drive* mapped = dos::FindDrive(drive);
  if (!mapped || mapped->Kind != dos::DriveKind::Folder ||
      dos::ChDir(std::string(1, drive) + ":\\") != 0)
    return "Invalid drive specified for installation path";

  // Each directory below the root in turn, created when missing; a name DOS
  // could not create (".." included, or a device such as AUX) fails before
  // anything is made.
  std::vector<std::string> partials;
  for (size_t start = 3; start < installPath.size();) {
    size_t end = std::min(installPath.find('\\', start), installPath.size());
    partials.push_back(installPath.substr(0, end));
    std::string name = installPath.substr(start, end - start);
    if (name == "." || name == ".." || !dos::FitsDosName(name) || IsDeviceName(name))
      return "Unable to create " + partials.back() + "\\";
    start = end + 1;
  }
  for (const std::string& partial : partials)
    if (!dos::IsDir(partial) && (dos::IsFileOrDir(partial) || dos::MkDir(partial) != 0))
      return "Unable to create " + partial + "\\";
  if (installPath.size() <= 3 || !dos::IsDir(installPath)) return "Invalid installation path";
  installPath = dos::DirPrefix(installPath);
  return "";
}

InstallOutcome RunInstallation(InstallUi& ui) {
  Installation installation(ui);
  try {
    return installation.Run();
  } catch (const InstallAborted&) {
    return InstallOutcome{1, false, ""};
  }
}
