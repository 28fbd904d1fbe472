/*
 * Shows one record of a database in a form and takes it through viewing, adding and editing. The
 * record travels between the form's fields and Db.CurrentRecord by TakeForm and ShowRecord, while
 * Db.OriginalRecord keeps the version to compare with or return to. HandleEvent passes commands
 * through Valid first, and it is there that leaving a record saves it; the command switch
 * afterwards only moves on or changes the mode. The same class serves as a modal record dialog
 * without files, which is why many steps ask IsOpen first. Menu and command states belong to the
 * whole program, so only the active window sets them.
 */
#include "database/ui/dbwindow.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "database/ui/dbdialogs.h"
#include "fileblock/errortext.h"
#include "platform/bios/keys.h"
#include "platform/screen/screen.h"
#include "platform/views/format.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/permission.h"
#include "services/strings.h"
#include "services/ui/deskdialog.h"
#include "services/ui/framelinetext.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// SetDbCommands walks from the first to the last, so the database commands must keep consecutive
// numbers between these two.
constexpr std::uint16_t FirstDbCommand = cmDbAdd, LastDbCommand = cmDbSave;

void SetDbCommands(bool enable) {
  for (std::uint16_t c = FirstDbCommand; c <= LastDbCommand; ++c) {
    if (enable)
      TProgram::EnableCommand(c);
    else
      TProgram::DisableCommand(c);
  }
}

// Puts one report in front of next and returns the new head of the chain. A command that is not in
// the table returns next unchanged and so adds no item.
TMenuItem* ReportItem(std::uint16_t command, TMenuItem* next) {
  struct Row {
    std::uint16_t Command;
    const char* Name;
    std::uint16_t HelpCtx;
  };
  static const Row rows[] = {
      {cmReportAllEntries, "~A~ll Entries Detail", hcReportAllEntries},
      {cmReportCurrentEntry, "~C~urrent Entry Detail", hcReportCurrentEntry},
      {cmReportKeywordMatch, "~K~eyword Match", hcReportKeywordMatch},
      {cmReportSingleCategory, "~S~ingle Category", hcReportSingleCategory},
      {cmReportProjectSummary, "~P~roject Summary", hcReportProjectSummary},
      {cmReportUserSummary, "~U~ser Summary", hcReportUserSummary},
      {cmReportActivitySummary, "~S~ummary by Activity", hcReportActivitySummary},
      {cmReportUserList, "~U~ser Summary", hcReportUserList},
  };
  for (const Row& r : rows)
    if (r.Command == command)
      return NewItem(r.Name, "", 0, CommandAllowed(command), r.HelpCtx, next);
  return next;
}

}  // namespace

TMenuItem* EditDataMenu(const DatabaseKind& kind) {
  auto allowed = [](std::uint16_t c) { return CommandAllowed(c); };
  auto letter = [](char c) { return bios::KeyWordOf(c); };
  // Each item takes its successor as the last argument, so the menu is built from its end: this
  // lower part comes first and the items above it are linked on later.
  TMenuItem* rest = NewItem(
      "~S~ave/Done", "F2", kbF2, allowed(cmDbSave), hcDbSave,
      NewItem("~L~ookup Data", "F3", kbF3, allowed(cmDbLookup), hcDbLookup,
              NewSubMenu(
                  "~G~oto Record", hcDbGoto,
                  NewMenu(NewItem("~P~rev Record", "F5", kbF5, allowed(cmDbPrev), hcDbPrev,
                                  NewItem("~N~ext Record", "F6", kbF6, allowed(cmDbNext), hcDbNext,
                                          NewItem("~F~irst Record", "Ctrl+PgUp", kbCtrlPgUp,
                                                  allowed(cmDbFirst), hcDbFirst,
                                                  NewItem("~L~ast Record", "Ctrl+PgDn", kbCtrlPgDn,
                                                          allowed(cmDbLast), hcDbLast))))))));
  TMenuItem* reports = nullptr;
  // Going backwards keeps the kind's order, since each item is put in front: for reports A, B the
  // loop makes B, then A followed by B.
  for (auto it = kind.Reports.rbegin(); it != kind.Reports.rend(); ++it)
    reports = ReportItem(*it, reports);
  TMenuItem* tail = NewLine(rest);
  // The submenu goes above the dividing line; a kind without reports has only the line there.
  if (reports) tail = NewSubMenu("~R~eports", hcDbReports, NewMenu(reports), tail);
  return PruneMenu(NewSubMenu(
      "~E~dit-data", hcEditData,
      NewMenu(NewItem(
          "~A~dd Records", "", letter('A'), allowed(cmDbAdd), hcDbAdd,
          NewItem(
              "~B~rowse Records", "", letter('B'), allowed(cmDbBrowse), hcDbBrowse,
              NewItem("~D~elete Record", "", letter('D'), allowed(cmDbDelete), hcDbDelete,
                      NewItem("~E~dit Records", "", letter('E'), allowed(cmDbEdit), hcDbEdit,
                              NewItem("~F~ind Record", "", letter('F'), allowed(cmDbFind), hcDbFind,
                                      NewItem("~O~rder/Sort", "", letter('O'), allowed(cmDbOrder),
                                              hcDbOrder, tail)))))))));
}

DatabaseWindow* NewDatabaseWindow(const DatabaseKind& kind) {
  TPoint desk = DesktopSize();
  const int w = kind.Form->Columns + 2;
  // The frame adds two rows, and the height is held to the desktop but not below 6: a form of 30
  // rows on a desktop of 23 gives 23 instead of 32, and y becomes 0.
  const int h = std::min(kind.Form->Rows + 2, std::max(6, desk.y));
  const int x = std::max(0, (desk.x - w) / 2), y = std::max(0, (desk.y - h) / 2);
  return new DatabaseWindow(TRect(x, y, x + w, y + h), TRect(1, 1, w - 1, h - 1), kind.Title, kind,
                            0, kind.HelpCtx);
}

DatabaseWindow::DatabaseWindow(const TRect& bounds, const TRect& interior, std::string baseTitle,
                               const DatabaseKind& kind, std::uint8_t callerByte,
                               std::uint16_t helpCtx)
    : TSystemWindow(bounds, baseTitle, wnNoNumber, 0),
      BaseTitle(std::move(baseTitle)),
      Kind(kind.Kind),
      Db(kind, this),
      CallerByte(callerByte) {
  HelpCtx = helpCtx;
  // Moving and closing are allowed; growing and zooming are left out because the form has a fixed
  // layout.
  Flags = wfMove | wfClose;
  Options |= ofTileable;
  // The form's layout is fixed: a smaller desktop moves the window, it does not squeeze it.
  GrowMode = 0;
  // The colours of a dialog: labels and input lines set apart as in every form.
  Palette = wpGrayWindow;
  Interior = new TGroup(interior);
  Interior->GrowMode = gfGrowHiX | gfGrowHiY;
  Insert(Interior);
  Form = new EntryForm(*kind.Form, Db.Layout);
  Interior->Insert(Form);
  // The typed times are still in the fields at this point, so they go into the record first and
  // the elapsed hours are worked out from there.
  Form->ElapsedFieldLeft = [this] {
    TakeForm();
    ShowElapsed();
  };
  // " Order: %s   %d Records " over the bottom frame line.
  StatusText = new TFrameLineText(TRect(2, Size.y - 1, Size.x - 2, Size.y),
                                  [this] { return IsOpen() ? StatusLineText() : std::string(); });
  Insert(StatusText);
  // The form and the status line must both exist by now, as ShowRecord and SetMode use them.
  ShowRecord();
  SetMode(mdView);
  // Valid(cmValid) answers with this flag, so it is set only when everything is in place.
  Constructed = true;
}

DatabaseWindow::~DatabaseWindow() {
  // A wait window still on the desktop is not owned by this window's group and has to be taken
  // down separately.
  if (wait_) ShowWait(false);
  Db.Close();
}

bool DatabaseWindow::OpenDatabase(const std::string& startDir) {
  std::string error;
  if (!Db.Open(startDir, error)) {
    if (!error.empty()) MsgBox("%s", {error}, mfErrorOK);
    return false;
  }
  Kind = Db.Kind.Kind;
  // The window starts on the first record; the constructor could only show an empty one, before
  // the files were open.
  Db.First();
  ShowRecord();
  return true;
}

std::string DatabaseWindow::StatusLineText() const {
  // A negative field number means no index is in use, and a negative record count leaves the
  // number out. A database of 12 records without an index gives " Order: Sequential   12 Records
  // ".
  const int field = Db.OrderField();
  std::string order = field >= 0
                          ? PlainLabel(Db.Layout.Fields[static_cast<std::size_t>(field)].Label)
                          : std::string("Sequential");
  const std::int32_t count = Db.RecordCount();
  if (count < 0) return FormatStr(" Order: %s ", {order});
  return FormatStr(" Order: %s   %d Records ", {order, static_cast<long>(count)});
}

bool DatabaseWindow::HasFileOpen(const std::string& fullPath) { return Db.HasFile(fullPath); }

void DatabaseWindow::SizeLimits(TPoint& min, TPoint& max) {
  TSystemWindow::SizeLimits(min, max);
  // With both limits at the present size the window cannot be resized.
  min = max = Size;
}

size_t DatabaseWindow::DataSize() { return Db.Layout.RecLen; }

void DatabaseWindow::GetData(void* rec) {
  // Typed values may not have reached the record yet, so they are fetched before the copy. The
  // caller's buffer must hold DataSize() bytes.
  TakeForm();
  std::copy(Db.CurrentRecord.begin(), Db.CurrentRecord.end(), static_cast<std::uint8_t*>(rec));
}

void DatabaseWindow::SetData(const void* rec) {
  const auto* p = static_cast<const std::uint8_t*>(rec);
  // Exactly RecLen bytes are read, so the caller must supply a full record of this layout.
  std::copy(p, p + Db.Layout.RecLen, Db.CurrentRecord.begin());
  ShowRecord();
}

void DatabaseWindow::ShowRecord() {
  Form->SetData(Db.CurrentRecord.data());
  if (StatusText) StatusText->Refresh();
}

// The reverse of ShowRecord: whatever stands in the fields replaces the current record, so it must
// run before the record is compared or stored.
void DatabaseWindow::TakeForm() { Form->GetData(Db.CurrentRecord.data()); }

void DatabaseWindow::ShowElapsed() {
  // Only the one field is set again, and only when UpdateElapsed reports a result; a form without
  // that label keeps the value in the record alone.
  if (!Db.UpdateElapsed(Db.CurrentRecord)) return;
  const int f = Form->FieldLabelled("Elapsed Hours");
  if (f >= 0)
    Form->Fields[static_cast<std::size_t>(f)]->SetData(Db.Layout.ValueIn(Db.CurrentRecord, f));
}

// ---------------------------------------------------------------- modes

void DatabaseWindow::UpdateCommands() {
  // Command states are shared by the whole program; a window in the background would otherwise
  // switch them for the active one. SetState calls this again on activation.
  if (!GetState(sfActive)) return;
  SetDbCommands(Mode == mdView);
  if (Mode == mdView) {
    TProgram::DisableCommands({cmDbLookup, cmDbSave});
  } else {
    // While a record is entered all database commands are off except these. Next saves in both
    // modes, but Previous comes back only in edit mode, since a new record has no place in the
    // order yet.
    TProgram::EnableCommands({cmDbLookup, cmDbNext, cmDbSave});
    if (Mode == mdEdit) TProgram::EnableCommand(cmDbPrev);
  }
}

void DatabaseWindow::InstallMenu() {
  // A modal window leaves the menu bar alone.
  if (GetState(sfActive) && !GetState(sfModal)) SetEditMenu(EditDataMenu(Db.Kind));
}

// Also called for the mode already set: after a move in edit mode, or after a saved addition, it
// prepares the next record with a new original.
void DatabaseWindow::SetMode(std::uint8_t mode) {
  Mode = mode;
  UpdateCommands();
  if (mode == mdView) {
    Form->ToEveryField(cmFieldUnselectable);
    Form->SetCurrent(nullptr, TSelectMode::Normal);
    Title = BaseTitle;
  } else {
    int counterField = -1;
    std::string counter;
    if (mode == mdAdd) {
      // The number is fetched before the form is emptied and written in afterwards, as emptying
      // would wipe it out. counterField stays -1 when the database has no such field.
      if (IsOpen()) counter = Db.NextCounter(counterField);
      // In add mode the original is the record shown before, so that giving up the addition can
      // bring it back.
      Db.OriginalRecord = Db.CurrentRecord;
      NowPair now = NowValues();
      Form->ToEveryField(cmFieldEmpty, &now);
      TakeForm();
      if (counterField >= 0) {
        StoreFieldText(Db.Layout.Fields[static_cast<std::size_t>(counterField)], counter,
                       Db.Layout.ValueIn(Db.CurrentRecord, counterField), Db.Style());
        ShowRecord();
      }
      // Taken after the default values and the counter are in, so a new record nobody has typed in
      // counts as unchanged.
      addStart_ = Db.CurrentRecord;
    } else {
      ShowRecord();
      // The copy follows the display of the record and is what Changed and Save later compare
      // with.
      Db.OriginalRecord = Db.CurrentRecord;
    }
    Title = !IsOpen() ? BaseTitle : BaseTitle + (mode == mdAdd ? " (Add Mode)" : " (Edit Mode)");
    Form->ToEveryField(cmFieldSelectable);
    Form->FocusFirst();
  }
  if (Frame) Frame->DrawView();
  DrawView();
}

bool DatabaseWindow::Changed() const {
  // An addition is compared with its starting values, because its OriginalRecord is a different
  // record altogether.
  return Mode == mdAdd ? Db.CurrentRecord != addStart_ : Db.CurrentRecord != Db.OriginalRecord;
}

// ------------------------------------------------------ leaving a record

bool DatabaseWindow::Valid(std::uint16_t command) {
  if (command == cmValid) return Constructed;
  if (command == cmReleasedFocus) return TSystemWindow::Valid(command);
  // In view mode nothing can be unsaved, so every other command may go ahead.
  if (Mode == mdView) return true;
  switch (command) {
    case cmClose:
    case cmCancel:
    case cmQuit: {
      // What was typed last is still only in the fields; without this the comparison in Changed
      // would miss it.
      TakeForm();
      ShowElapsed();
      // A form without files has nothing to save, so it may be left without a question.
      if (Mode == mdFormOnly) return true;
      if (Changed()) {
        switch (MsgBox("Save changes made to %s?", {BaseTitle},
                       mfConfirm | mfYesButton | mfNoButton | mfCancelButton)) {
          case cmYes:
            if (!Save()) return false;
            break;
          case cmNo:
            // Nothing kept: the record from before is shown again.
            Db.CurrentRecord = Db.OriginalRecord;
            ShowRecord();
            break;
          default: return false;
        }
      } else {
        // An untouched addition still holds its default values; the record shown before takes
        // their place.
        Db.CurrentRecord = Db.OriginalRecord;
        ShowRecord();
      }
      // Another window may still refuse the end: this one has settled its
      // record and waits in view mode, so a later F2 adds nothing twice.
      // (A close or cancel sets the mode in HandleEvent, after the check.)
      if (command == cmQuit) SetMode(mdView);
      return true;
    }
    case cmOK:
    case cmDbPrev:
    case cmDbNext:
    case cmDbSave:
      TakeForm();
      ShowElapsed();
      // The save happens inside the check itself: when it fails the command is refused and the
      // window stays on the record.
      return Save();
    default: return true;
  }
}

void DatabaseWindow::ReportFailure() {
  // A cancelled wait or retry was the user's own choice and gets no error box.
  if (!Db.Cancelled && Db.LastError) MsgBox("%s", {FbErrorText(Db.LastError)}, mfErrorOK);
}

bool DatabaseWindow::Save() {
  const int focused = Form->FocusedField();
  if (focused >= 0) {
    bool ok = true;
    // The focus has not left this field, so its own check has not run yet and is asked for here.
    // ok starts as true, so a field that does not answer passes.
    Message(Form->Fields[static_cast<std::size_t>(focused)], evCommand, cmFieldValidate, &ok);
    if (!ok) return false;
  }
  // The result is the index of a required field left empty, or negative when there is none; the
  // focus goes to that field.
  const int missing = Form->ToEveryField(cmFieldRequired);
  if (missing >= 0) {
    Form->FocusField(missing);
    return false;
  }
  TakeForm();
  ShowElapsed();
  // Record dialogs end here: their values are checked and are then ready for GetData.
  if (!IsOpen()) return true;
  // The lock covers the comparison, the search for duplicates and the write, so that no other user
  // can slip in between. Each way out below must release it.
  Db.Lock();
  if (Mode == mdEdit) {
    switch (Db.StoredState()) {
      case -1:
        Db.Unlock();
        ReportFailure();
        return false;
      case 0:
        // Released while the user thinks, so that others are not kept waiting by an open question.
        Db.Unlock();
        switch (AskChangedRecord()) {
          case ChangedChoice::Overwrite:
            // The stored version becomes the original, so the comparison before ReplaceCurrent is
            // made against what is really in the file.
            Db.OriginalRecord = Db.StoredRecord;
            Db.Lock();
            break;
          case ChangedChoice::Reload:
            Db.GoTo(Db.RecNo);
            ShowRecord();
            return false;
          default: return false;
        }
        break;
      // With a zeroed original the record differs from it as soon as it holds anything, so it is
      // written even if the user changed nothing.
      case 2: std::fill(Db.OriginalRecord.begin(), Db.OriginalRecord.end(), 0); break;
      default: break;
    }
  }
  if (Db.RecordCount() > 0) {
    const int conflict = Db.UniqueConflict(Mode == mdEdit);
    ShowRecord();  // a counter may have been raised
    // A field index can come back for three reasons: a read error, a cancelled wait or a real
    // duplicate. They are told apart by LastError and Cancelled, and only a real one gets the
    // duplicate message.
    if (conflict >= 0) {
      Db.Unlock();
      if (Db.LastError)
        ReportFailure();
      else if (!Db.Cancelled)
        MsgBox("Duplicate entry on unique key field", mfErrorOK);
      Form->FocusField(conflict);
      return false;
    }
  }
  // An edited record equal to its original is not written; ok then stays true and the save counts
  // as done.
  bool ok = true;
  if (Mode == mdAdd)
    ok = Db.AddCurrent();
  else if (Db.CurrentRecord != Db.OriginalRecord)
    ok = Db.ReplaceCurrent();
  Db.Unlock();
  if (!ok) {
    ReportFailure();
    return false;
  }
  ShowRecord();
  return true;
}

// ------------------------------------------------------------- commands

void DatabaseWindow::Move(std::uint16_t command) {
  // Valid has already stored the addition by the time this runs, so Next simply starts another
  // empty record.
  if (Mode == mdAdd && command == cmDbNext) {
    SetMode(mdAdd);
    return;
  }
  const bool ok = command == cmDbPrev ? Db.Prev() : Db.Next();
  ShowRecord();
  if (!ok) {
    if (Mode == mdEdit)
      MsgBox("No more records available", mfErrorOK);
    else
      Beep();
    return;
  }
  // Sets the original anew for the record just reached; otherwise it would be compared with the
  // one left behind.
  if (Mode == mdEdit) SetMode(mdEdit);
}

void DatabaseWindow::Delete() {
  // Zero or a negative count means there is no record to delete.
  if (Db.RecordCount() <= 0) return;
  if (MsgBox("Delete this record?", mfConfirm | mfYesButton | mfNoButton | mfCancelButton) != cmYes)
    return;
  if (!Db.DeleteCurrent()) ReportFailure();
  ShowRecord();
}

void DatabaseWindow::Edit() {
  if (Db.RecordCount() <= 0) {
    MsgBox("No more records available", mfErrorOK);
    return;
  }
  SetMode(mdEdit);
}

void DatabaseWindow::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    const uint8_t ch = event.keyDown.CharCode();
    const bool alt = event.keyDown.shift & bios::kbAltShift;
    if (Mode == mdView && ch >= 'a' && ch <= 'z' && !alt) {
      TEvent upper = event;
      // The letter items of the menu are listed by capital letters, so a small one is sent again
      // as its capital: 'a' is 97, and 97 - 32 = 65 is 'A'. The new event is no small letter and
      // does not come back here.
      upper.keyDown.keyCode = bios::KeyWordOf(static_cast<char>(ch - 32));
      upper.keyDown.shift |= bios::kbLeftShift;
      PutEvent(upper);
      ClearEvent(event);
      return;
    }
    // A modal window has no menu to translate these keys, so they are turned into commands here
    // and handled further down in the same call.
    if (GetState(sfModal)) {
      if (event.keyDown.keyCode == kbF2)
        event = CommandEvent(cmOK);
      else if (event.keyDown.keyCode == kbF9)
        event = CommandEvent(cmReportCurrentKey);
      else if (event.keyDown.keyCode == kbEsc)
        event = CommandEvent(cmCancel);
    } else if (Mode == mdView && (ch == 'G' || ch == 'R') && !alt) {
      // Goto Record and Reports are submenus without a key of their own. Alt+E opens the Edit-data
      // menu, and the letter put behind it then picks the submenu.
      bios::KeyRingPut(kbAltE);
      bios::KeyRingPut(event.keyDown.keyCode);
      ClearEvent(event);
      return;
    }
  }
  if (event.what == evCommand) {
    const std::uint16_t c = event.message.command;
    // A command without a sender pointer is meant for whichever window receives it; a close
    // request naming another window is passed on unchecked.
    const bool forMe = !event.message.infoPtr || event.message.infoPtr == this;
    // The program asks every window about quitting itself (Valid).
    if ((c == cmClose && !forMe) || c == cmQuit) return TSystemWindow::HandleEvent(event);
    // This call may ask the user and write the record, so the code below can rely on the record
    // being settled.
    if (!Valid(c)) {
      ClearEvent(event);
      return;
    }
    // Outside a modal run the first close or cancel only ends the editing and the window stays
    // open; a second one, now in view mode, closes it.
    if (Mode != mdView && (c == cmClose || c == cmOK || c == cmCancel)) {
      SetMode(mdView);
      if (!GetState(sfModal)) {
        ClearEvent(event);
        return;
      }
    }
    // The mode has already gone back to view, while the values stay in the record for the caller
    // to fetch.
    if (GetState(sfModal) && (c == cmOK || c == cmCancel)) {
      EndModal(c);
      ClearEvent(event);
      return;
    }
  }
  if (event.what == evBroadcast && event.message.command == cmUserMenuReplace) {
    // Closed like for a close request; a refusal is answered, so that the
    // sender knows the window stays.
    if (!Valid(cmClose)) {
      ClearEvent(event);
      return;
    }
    // The record is settled by now, and in view mode closing raises no second question.
    SetMode(mdView);
    Close();
    return;
  }
  if (event.what == evBroadcast && event.message.command == cmCalcExport) {
    // The window answers it before its fields see it: only the focused one
    // takes the text, and only while a record is being entered.
    if (Mode != mdView) {
      const int f = Form->FocusedField();
      if (f >= 0)
        Message(Form->Fields[static_cast<std::size_t>(f)], evCommand, cmCalcExport,
                event.message.infoPtr);
    }
    ClearEvent(event);
    return;
  }
  TSystemWindow::HandleEvent(event);
  if (event.what == evBroadcast) {
    if (event.message.command == cmMenuBarRebuilt) InstallMenu();
    return;
  }
  // The base class and the fields come first; a command they have used up has been cleared and
  // stops here.
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmDbAdd:
      if (IsOpen()) SetMode(mdAdd);
      break;
    case cmDbBrowse:
      if (IsOpen()) BrowseRecords(*this);
      break;
    case cmDbDelete: Delete(); break;
    case cmDbEdit: Edit(); break;
    case cmDbFind:
      if (IsOpen()) FindRecord(*this);
      break;
    case cmDbLookup: break;
    case cmDbOrder:
      if (IsOpen()) ChooseOrder(*this);
      break;
    case cmDbFirst:
      Db.First();
      ShowRecord();
      break;
    case cmDbLast:
      Db.Last();
      ShowRecord();
      break;
    case cmDbPrev:
    case cmDbNext: Move(event.message.command); break;
    case cmDbReport:
    case cmReportCurrentKey: RunReport(*this, 0); break;
    // Valid has stored the record already, so only the return to view mode is left.
    case cmDbSave: SetMode(mdView); break;
    default:
      // The report commands must keep consecutive numbers between these two, as the test is on the
      // range.
      if (event.message.command >= cmReportAllEntries &&
          event.message.command <= cmReportUserList) {
        RunReport(*this, event.message.command);
        break;
      }
      // Returning without clearing leaves an unknown command for other views to handle.
      return;
  }
  ClearEvent(event);
}

void DatabaseWindow::SetState(std::uint16_t state, bool enable) {
  // The base class must set the state first, because UpdateCommands and InstallMenu ask for
  // sfActive.
  TSystemWindow::SetState(state, enable);
  if (!(state & sfActive)) return;
  if (enable) {
    UpdateCommands();
    InstallMenu();
  } else {
    // The commands and the menu go away with the focus; the next database window to become active
    // sets its own.
    SetDbCommands(false);
    if (!GetState(sfModal)) SetEditMenu(nullptr);
  }
  if (StatusText) StatusText->DrawView();
}

// ------------------------------------------------------- waiting for locks

void DatabaseWindow::ShowWait(bool shown) {
  // A repeated call does nothing: wait_ allows one wait window at a time. The screen is updated
  // directly because the program is busy with the lock and not in its event loop.
  if (shown && !wait_ && DeskTop) {
    wait_ = NewWaitWindow(Db.DbName);
    DeskTop->Insert(wait_);
    Screen().Update();
  } else if (!shown && wait_) {
    // Taken out of its group before it is deleted, so the desktop keeps no pointer to it; wait_ is
    // cleared so that a later wait can make a new one.
    if (wait_->Owner) wait_->Owner->Remove(wait_);
    delete wait_;
    wait_ = nullptr;
    Screen().Update();
  }
}

bool DatabaseWindow::AskRetry(std::uint16_t code) {
  // The retry button is recognised by cmOK; every other answer counts as giving up.
  return MsgBox("%s", {FbErrorText(code)}, mfError | mfRetryButton | mfCancelButton) == cmOK;
}

void DatabaseWindow::Pause(int milliseconds) {
  // This blocks the whole program for the given time, so callers should keep the pauses short.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  Screen().Update();
}
