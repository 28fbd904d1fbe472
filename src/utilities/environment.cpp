// Environment: the options of ConfigRecord that the user sets, the drive and
// floppy lists, the swap directory, the date and clock forms and the printer
// ports. They act at once (swap mode: the next program runs through
// TAV.SWP) and are kept in TAV.CFG (and the printer targets in TAV.PRN).
#include <array>
#include <optional>

#include "exec/swapexec.h"
#include "platform/bios/mouse.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/menu.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/helpcontexts.h"
#include "services/permission.h"
#include "services/printers.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/configsave.h"
#include "services/ui/dialogs.h"
#include "services/ui/msgbox.h"
#include "utilities/utilities.h"

namespace {

// The check boxes and the option bits they stand for, in their order.
constexpr std::array<uint16_t, 6> OptionBits = {optBeep,   optChime,     optSystemFiles,
                                                optUseEms, optSmallFont, optSwapMode};
// The first two boxes of the user menu cluster live in the Options word.
constexpr std::array<uint16_t, 2> MenuOptionBits = {optKeepUserMenu, optMenuFileLine};
// The other three boxes live in Options2. They follow the two above, which is why BoxesOf and
// WordOf get 2 as first for this table.
constexpr std::array<uint16_t, 3> MenuOptions2Bits = {opt2CheckPassword, opt2MenuActivity,
                                                      opt2GotoActivity};

// Turns option bits into a check box value: the bit at index i of the table becomes box first + i.
// With first = 2, opt2MenuActivity at index 1 sets box 3, value 8.
uint16_t BoxesOf(uint16_t word, const uint16_t* bits, std::size_t n, int first = 0) {
  uint16_t v = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (word & bits[i]) v |= static_cast<uint16_t>(1u << (first + static_cast<int>(i)));
  return v;
}

// The reverse of BoxesOf. It starts from the old word and touches only the bits in the table, so
// options without a box here keep their state.
uint16_t WordOf(uint16_t word, uint16_t boxes, const uint16_t* bits, std::size_t n, int first = 0) {
  for (std::size_t i = 0; i < n; ++i) {
    if (boxes & (1u << (first + static_cast<int>(i))))
      word |= bits[i];
    else
      word &= static_cast<uint16_t>(~bits[i]);
  }
  return word;
}

std::string Trimmed(const std::string& s) { return StripLeading(StripTrailing(s)); }

// Letters A-Z, each once; lower case is taken as upper.
bool DriveLetters(std::string& text) {
  // Changes the caller's string: " cda " becomes "CDA". A repeated letter is caught because find
  // gives its first place: in "CDC" the last C is found at 0, not 2. An empty text passes, so a
  // caller that needs a drive tests for that itself.
  text = UpperStr(Trimmed(text));
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] < 'A' || text[i] > 'Z' || text.find(text[i]) != i) return false;
  return true;
}

// One of the two rights is enough.
bool MayRunPrograms() {
  return CommandAllowed(cmDosShell) != 0 || CommandAllowed(cmFmExecute) != 0;
}

// The constructor loads the fields from ConfigRecord, Valid checks them and leaves the cleaned
// values in the members, and Apply stores those members. Apply therefore relies on a Valid(cmOK)
// that has succeeded.
class TEnvironmentDialog : public tv::TDialog {
 public:
  TEnvironmentDialog() : tv::TDialog(tv::TRect(0, 0, 76, 20), "Environment") {
    Options |= tv::ofCentered;
    HelpCtx = hcEnvironment;
    uint16_t opts = ConfigRecord.Options(), opts2 = ConfigRecord.Options2();

    Options1 = new tv::TCheckBoxes(tv::TRect(3, 3, 36, 9),
                                   {"~B~eep on messages", "Hourly ~c~hime", "Show s~y~stem files",
                                    "Use ~E~MS", "~8~x8 font (43/50 lines)", "S~w~ap mode"});
    Options1->Value = BoxesOf(opts, OptionBits.data(), OptionBits.size());
    AddUnderLabel(*this, Options1, 20, "~O~ptions");

    Menus = new tv::TCheckBoxes(
        tv::TRect(39, 3, 73, 8),
        {"~K~eep a user menu open", "Menu file ~n~ame line", "Ask entry ~p~asswords",
         "Menu runs set the ~a~ctivity", "Goto Dir sets the ac~t~ivity"});
    // One cluster shows two option words: boxes 0 and 1 come from Options, boxes 2 to 4 from
    // Options2. Apply splits them again with the same tables.
    Menus->Value =
        static_cast<uint16_t>(BoxesOf(opts, MenuOptionBits.data(), MenuOptionBits.size()) |
                              BoxesOf(opts2, MenuOptions2Bits.data(), MenuOptions2Bits.size(), 2));
    AddUnderLabel(*this, Menus, 56, "~U~ser menus");

    DateOrder = new tv::TRadioButtons(tv::TRect(3, 11, 20, 13), {"mm/dd/yyyy", "dd/mm/yyyy"});
    DateOrder->Value = ConfigRecord.DateOrder() ? 1 : 0;
    AddUnderLabel(*this, DateOrder, 20, "~D~ates");
    ClockMode = new tv::TRadioButtons(tv::TRect(21, 11, 35, 13), {"12-hour", "24-hour"});
    ClockMode->Value = ConfigRecord.ClockMode() ? 1 : 0;
    AddUnderLabel(*this, ClockMode, 35, "C~l~ock");
    Port = new tv::TRadioButtons(tv::TRect(37, 11, 47, 14), {"LPT1", "LPT2", "LPT3"});
    // A stored port outside the buttons is shown as LPT1, and OK then stores that.
    Port->Value = ConfigRecord.PrinterPort() < PrinterPorts ? ConfigRecord.PrinterPort() : 0;
    AddUnderLabel(*this, Port, 47, "P~r~inter");
    for (int p = 0; p < PrinterPorts; ++p) {
      Targets[static_cast<std::size_t>(p)] =
          new tv::TInputLine(tv::TRect(47, 11 + p, 73, 12 + p), 200);
      Targets[static_cast<std::size_t>(p)]->SetText(PrinterTargetText(p));
      Insert(Targets[static_cast<std::size_t>(p)]);
    }

    Drives = AddInputBesideLabel(*this, 2, 15, 8, 16, "Dri~v~es", ConfigRecord.DriveList(), 26);
    Floppies =
        AddInputBesideLabel(*this, 27, 15, 10, 6, "~F~loppies", ConfigRecord.FloppyList(), 4);
    DoubleClick = AddInputBesideLabel(*this, 44, 15, 14, 5, "Double cl~i~ck",
                                      std::to_string(ConfigRecord.DoubleClick()), 3);
    SwapDir = AddInputBesideLabel(*this, 2, 16, 10, 56, "~S~wap dir", ConfigRecord.SwapDir(), 54);

    Insert(new tv::TButton(tv::TRect(25, 17, 35, 19), "OK", tv::cmOK, tv::bfDefault));
    Insert(new tv::TButton(tv::TRect(37, 17, 47, 19), "Cancel", tv::cmCancel, tv::bfNormal));
    Options1->Select();
  }

  // OK only with settings that are whole: checked here, applied by Apply.
  bool Valid(uint16_t command) override {
    // Other commands, such as Cancel, skip the checks, so a wrong field cannot keep the user in
    // the dialog.
    if (command != tv::cmOK) return tv::TDialog::Valid(command);
    drives = Drives->Data;
    floppies = Floppies->Data;
    // The drive list needs at least one letter; the floppy list may be empty.
    if (!DriveLetters(drives) || drives.empty()) return Refuse("Invalid drive list", Drives);
    if (!DriveLetters(floppies)) return Refuse("Invalid floppy drive list", Floppies);
    for (char f : floppies)
      if (drives.find(f) == std::string::npos)
        return Refuse("Floppy drives must be in the drive list", Floppies);
    std::string ticks = Trimmed(DoubleClick->Data);
    doubleClick = 0;
    // A character that is no digit sets 1000, and later digits only make it larger: "1x2" goes 1,
    // 1000, 10002. So it fails the range test below without a flag of its own.
    for (char c : ticks) doubleClick = c >= '0' && c <= '9' ? doubleClick * 10 + (c - '0') : 1000;
    if (ticks.empty() || doubleClick < 1 || doubleClick > 99)
      return Refuse("Double click must be 1 to 99 clock ticks", DoubleClick);
    // An empty swap directory is accepted and stored as such; the tests below are for a given one.
    swapDir = Trimmed(SwapDir->Data);
    if (!swapDir.empty() && swapDir[0] == '/') {
      // A host folder, as a printer file may be given: the drive that shows it.
      std::optional<std::string> onDrive = dos::ToDos(swapDir);
      if (!onDrive) return Refuse("The swap directory must be on one of the drives", SwapDir);
      swapDir = *onDrive;
    }
    if (!swapDir.empty()) {
      // Expanded before the length test, since the full path is what Apply stores in the field of
      // limited room.
      swapDir = dos::FExpand(swapDir);
      if (!dos::IsDir(swapDir) || swapDir.size() > cfg::roomSwapDir)
        return Refuse("Swap directory not found", SwapDir);
    }
    for (int p = 0; p < PrinterPorts; ++p) {
      tv::TInputLine* line = Targets[static_cast<std::size_t>(p)];
      std::string text = Trimmed(line->Data), why;
      targets[static_cast<std::size_t>(p)] = text;
      // An unchanged target is not tested again. A user without the right to run programs can
      // still change other settings while a printer program is already set.
      if (text == PrinterTargetText(p)) continue;
      // Choosing a printer program chooses what runs: the right to run
      // programs, not only the one to set the environment.
      if (IsPrinterProgram(text) && !MayRunPrograms())
        return Refuse("Printer programs need the right to run programs", line);
      if (!PrinterTargetValid(text, why)) return Refuse(why, line);
    }
    return tv::TDialog::Valid(command);
  }

  void Apply() {
    uint16_t opts =
        WordOf(ConfigRecord.Options(), Options1->Value, OptionBits.data(), OptionBits.size());
    // Continues from the word just built, not from ConfigRecord: both tables belong to Options,
    // and starting afresh would lose the changes from the first cluster.
    opts = WordOf(opts, Menus->Value, MenuOptionBits.data(), MenuOptionBits.size());
    ConfigRecord.SetOptions(opts);
    ConfigRecord.SetOptions2(WordOf(ConfigRecord.Options2(), Menus->Value, MenuOptions2Bits.data(),
                                    MenuOptions2Bits.size(), 2));
    // Any value but 0 means the second form: a stored one is kept.
    if (DateOrder->Value == 0 || ConfigRecord.DateOrder() == 0)
      ConfigRecord.SetWord(cfg::ofsDateOrder, DateOrder->Value);
    // A stored 3 stays 3 while "24-hour" is chosen; "12-hour" writes 0, and from 0 the second
    // button writes 1.
    if (ClockMode->Value == 0 || ConfigRecord.ClockMode() == 0)
      ConfigRecord.SetWord(cfg::ofsClockMode, ClockMode->Value);
    ConfigRecord.SetWord(cfg::ofsPrinterPort, Port->Value);
    ConfigRecord.SetStr(cfg::ofsDriveList, cfg::roomDriveList, drives);
    ConfigRecord.SetStr(cfg::ofsFloppyList, cfg::roomFloppyList, floppies);
    ConfigRecord.SetWord(cfg::ofsDoubleClick, static_cast<uint16_t>(doubleClick));
    ConfigRecord.SetStr(cfg::ofsSwapDir, cfg::roomSwapDir, swapDir);
    // Becomes true when at least one target differs from the present one, so that the caller saves
    // the printer settings only then.
    printersChanged = false;
    for (int p = 0; p < PrinterPorts; ++p) {
      std::string why;
      if (targets[static_cast<std::size_t>(p)] == PrinterTargetText(p)) continue;
      SetPrinterTargetText(p, targets[static_cast<std::size_t>(p)], why);
      printersChanged = true;
    }
  }

  bool printersChanged = false;

 private:
  // Returns false so that Valid can leave with it directly, after putting the user in the field at
  // fault. The reason goes in as an argument, so a percent sign in it is not read as a format.
  bool Refuse(const std::string& why, tv::TView* field) {
    MsgBox("%s", {why}, mfErrorOK);
    field->Select();
    return false;
  }

  tv::TCheckBoxes* Options1;
  tv::TCheckBoxes* Menus;
  tv::TRadioButtons* DateOrder;
  tv::TRadioButtons* ClockMode;
  tv::TRadioButtons* Port;
  std::array<tv::TInputLine*, PrinterPorts> Targets{};
  tv::TInputLine* Drives;
  tv::TInputLine* Floppies;
  tv::TInputLine* DoubleClick;
  tv::TInputLine* SwapDir;
  // Filled by Valid and read by Apply: trimmed, in upper case for the drive letters, and expanded
  // for the swap directory.
  std::string drives, floppies, swapDir;
  std::array<std::string, PrinterPorts> targets;
  int doubleClick = 8;
};

}  // namespace

void EnvironmentOptions() {
  if (!tv::Application || !tv::DeskTop) return;
  // Apply runs in the OK callback, where the printer flag is also copied out, so the dialog is not
  // used after RunDialogOK.
  auto* dialog = new TEnvironmentDialog;
  bool printers = false;
  if (!RunDialogOK(dialog, [&] {
        dialog->Apply();
        printers = dialog->printersChanged;
      }))
    return;
  // At once: the swap engine's EMS setting, the mouse, the clock in its new
  // form (started afresh, so it cannot chime), everything drawn again.
  UseEmsSwap = ConfigRecord.Option(optUseEms);
  bios::DoubleDelay = ConfigRecord.DoubleClick();
  if (tv::MenuBar) tv::Message(tv::MenuBar, tv::evBroadcast, cmClockReset, nullptr);
  tv::Application->Redraw();
  SaveConfiguration();
  if (printers) {
    // A result other than 0 is an error code. The configuration has been handled by then, so a
    // failure here does not hold it up.
    if (int e = SavePrinterSettings(StartDir))
      MsgBox("Unable to save the printer settings: %s", {dos::DosErrorReport(e)}, mfErrorOK);
  }
}
