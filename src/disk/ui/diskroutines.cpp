// The routines behind 63000 (the disk editor on a drive) and 65034 (Format
// Disks), as the shell's dispatch calls them.
#include <ctime>
#include <filesystem>

#include "disk/format.h"
#include "disk/ui/diskeditor.h"
#include "platform/dos/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/config.h"
#include "services/permission.h"
#include "services/strings.h"
#include "services/ui/dispatch.h"
#include "services/ui/msgbox.h"

using namespace tv;

// Only a path with a colon in second place names a drive: "c:\docs" opens C, while "\docs" or an
// empty path opens the current drive.
void OpenDiskEditor(const std::string& path) {
  if (!Application) return;
  const char letter =
      path.size() >= 2 && path[1] == ':' ? UpCaseChar(path[0]) : dos::CurrentDrive();
  auto disk = std::make_unique<TDisk>(letter);
  if (!disk->IsOpen()) {
    // The error text goes in as an argument, so a percent sign in it is not read as a format.
    MsgBox("%s", {disk->OpenError()}, mfErrorOK);
    return;
  }
  // The editor owns the disk from here on.
  Application->InsertWindow(new TDiskEditor(std::move(disk)));
}

namespace {

// The format the image's size is, else 1.44 MB.
uint16_t FormatOfDrive(char letter) {
  const auto& formats = FloppyFormats();
  const dos::Drive* d = dos::FindDrive(letter);
  std::error_code ec;
  if (d && d->Kind == dos::DriveKind::Image) {
    // With the error code given, a missing or unreadable image does not throw; ec then keeps the
    // loop from running and the default is returned.
    auto size = std::filesystem::file_size(d->Host, ec);
    for (std::size_t i = 0; !ec && i < formats.size(); ++i)
      if (size ==
          std::uintmax_t{formats[i].Geometry.TotalSectors} * formats[i].Geometry.BytesPerSector)
        return static_cast<uint16_t>(i);
  }
  // An index into FloppyFormats, so it depends on the order of that table.
  return 3;
}

// Why the drive cannot be formatted now, or "".
std::string FormatRefusal(char letter) {
  const std::string drive = std::string("Drive ") + letter + ":";
  const dos::Drive* d = dos::FindDrive(letter);
  if (!d) return drive + " is not in the drive table";
  if (d->Kind == dos::DriveKind::Folder)
    return drive + " is a folder: only disk image drives can be formatted";
  switch (dos::SectorWriteCheck(letter)) {
    case dos::deOk: break;
    case dos::deAccessDenied: return drive + " is a mounted device: it cannot be formatted";
    case dos::deWriteProtect: return drive + " is read-only";
    default: return drive + " cannot be written";
  }
  char asked = letter;
  // The question carries the address of a local letter; a non-null answer means that an editor
  // holds this drive.
  if (AskDesktop(cmDiskInUse, &asked)) return drive + " is open in a disk editor: close it first";
  return "";
}

// The capacity follows the drive chosen: the format its image has.
class TFormatDialog : public TDialog {
 public:
  // The letters must be in the order of the drive buttons, because the button's value is used as
  // an index into them.
  TFormatDialog(int height, std::string letters)
      : TDialog(TRect(0, 0, 44, height), "Format Disks"), letters_(std::move(letters)) {}
  void HandleEvent(TEvent& event) override {
    // The base class goes first, so that Drive->Value already holds the new choice when it is
    // compared.
    TDialog::HandleEvent(event);
    // Acts only when the drive changes, so a capacity picked by hand stays until another drive is
    // chosen. The pointers are null until FormatDisks has created the buttons.
    if (Drive && Size && Drive->Value != shown_ && Drive->Value < letters_.size()) {
      shown_ = Drive->Value;
      Size->Value = FormatOfDrive(letters_[shown_]);
      Size->DrawView();
    }
  }
  TRadioButtons* Drive = nullptr;
  TRadioButtons* Size = nullptr;

 private:
  std::string letters_;
  // Starts at the first drive, whose capacity FormatDisks sets itself.
  uint16_t shown_ = 0;
};

}  // namespace

// Collects the choices in a dialog, then checks the drive and the label and asks for confirmation;
// nothing is written to the drive before all of that has passed.
void FormatDisks(const std::string& floppyList) {
  if (CommandAllowed(cmFormatDisks) == 0 || !Application) return;
  std::vector<std::string> drives;
  std::string letters;
  for (char c : floppyList) {
    char l = UpCaseChar(c);
    // Separators and repeated letters are skipped: "a:,B;a" gives A and B.
    if (l >= 'A' && l <= 'Z' && letters.find(l) == std::string::npos) {
      letters += l;
      drives.push_back(std::string(1, l) + ":");
    }
  }
  if (letters.empty()) {
    MsgBox("No floppy drives are listed in the configuration", mfErrorOK);
    return;
  }
  std::vector<std::string> sizes;
  for (const FloppyFormat& f : FloppyFormats()) sizes.push_back(f.Name);
  const int rows = std::max(static_cast<int>(letters.size()), static_cast<int>(sizes.size()));
  auto* d = new TFormatDialog(rows + 11, letters);
  d->HelpCtx = hcFormatDisks;
  auto* drive = d->Drive =
      new TRadioButtons(TRect(3, 3, 14, 3 + static_cast<int>(drives.size())), drives);
  AddUnderLabel(*d, drive, 14, "~D~rive");
  auto* size = d->Size =
      new TRadioButtons(TRect(17, 3, 33, 3 + static_cast<int>(sizes.size())), sizes);
  size->Value = FormatOfDrive(letters[0]);
  AddUnderLabel(*d, size, 33, "~C~apacity");
  TInputLine* label = AddInputUnderLabel(*d, rows + 4, 17, 20, "Volume ~l~abel", "", 11);
  d->Insert(new TButton(TRect(8, rows + 8, 20, rows + 10), "~F~ormat", cmOK, bfDefault));
  d->Insert(new TButton(TRect(23, rows + 8, 35, rows + 10), "Cancel", cmCancel, bfNormal));
  drive->Select();
  char letter = 0;
  uint16_t format = 0;
  std::string volume;
  // The callback copies the choices into locals, so the code below does not touch the dialog's
  // controls. Both indexes are held within their lists.
  if (!RunDialogOK(d, [&] {
        letter = letters[std::min<std::size_t>(drive->Value, letters.size() - 1)];
        format = std::min<uint16_t>(size->Value, static_cast<uint16_t>(sizes.size() - 1));
        volume = StripTrailing(label->Data);
      }))
    return;
  const std::string name(1, letter);
  // The refusal depends on the letter, so it can be found only after the dialog.
  if (std::string why = FormatRefusal(letter); !why.empty()) {
    MsgBox("%s", {why}, mfErrorOK);
    return;
  }
  if (!ValidVolumeLabel(volume)) {
    MsgBox("Invalid volume label %s", {volume}, mfErrorOK);
    return;
  }
  const FloppyFormat& f = FloppyFormats()[format];
  // Any answer but Yes, closing the box included, leaves the drive as it was.
  if (MsgBox("Format drive %s: as %s? Everything on it will be lost.", {name, f.Name},
             mfConfirm | mfYesButton | mfNoButton) != cmYes)
    return;
  std::string error;
  // The serial number comes from the clock. The product wraps at 32 bits, and as the factor is
  // odd, different seconds within that range give different numbers.
  const auto serial = static_cast<uint32_t>(std::time(nullptr)) * 2654435761u;
  if (!FormatDrive(letter, f.Geometry, volume, serial, error)) {
    MsgBox("%s", {error}, mfErrorOK);
    return;
  }
  // The file manager builds its tree of the drive again (the application
  // passes the broadcast to the desktop's windows too).
  Message(Application, evBroadcast, cmBuildTree, nullptr);
  MsgBox("Drive %s: formatted as %s", {name, f.Name}, mfInformation | mfOKButton);
}

bool DiskEditorsAgreeToEnd(uint16_t command) {
  // Leaving the program asks every window through Valid(cmQuit) itself.
  const bool logOff = (command == cmExitLogoff || command == cmGotoDirExit) &&
                      !(ConfigRecord.Rights(1) & rightExitToDos);
  // Other commands, and users who have the right to exit to DOS, pass without a question here.
  if (!logOff) return true;
  // Stops at the first editor that refuses; those after it are not asked.
  for (TWindow* w : WindowCensus())
    if (dynamic_cast<TDiskEditor*>(w) && !w->Valid(cmQuit)) return false;
  return true;
}

// Call it only after DiskEditorsAgreeToEnd returned true: Accept makes the edited bytes count as
// the original ones without writing them, so unsaved changes are lost.
void CloseDiskEditors() {
  for (TWindow* w : WindowCensus())
    if (auto* e = dynamic_cast<TDiskEditor*>(w)) {
      e->View->Accept();  // agreed to before: nothing is asked again
      e->Close();
    }
}

// Both routines cast info without a check, so a caller must pass a std::string or null. Null acts
// as an empty string: the editor opens on the current drive, and Format Disks reports that no
// floppy drives are listed.
void RegisterDiskRoutines() {
  SetCommandRoutine(cmDiskEditor, [](uint16_t, void* info) {
    auto* path = static_cast<std::string*>(info);
    OpenDiskEditor(path ? *path : std::string());
  });
  SetCommandRoutine(cmFormatDisks, [](uint16_t, void* info) {
    auto* list = static_cast<std::string*>(info);
    FormatDisks(list ? *list : std::string());
  });
}
