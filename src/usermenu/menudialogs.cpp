/*
 * Holds the dialogs of the user menu: editing an entry, choosing one entry or menu file from a
 * list, asking for an entry's password and typing a file name. The entry dialog ties its parts
 * together through the Directory line: the tree writes it, the program list reads it, and picking
 * a program writes the Command line. The two choosers share one list dialog and turn its position
 * back into an index or a name. Results reach the caller's data only after OK.
 */
#include "usermenu/menudialogs.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/strings.h"
#include "services/ui/dialogs.h"
#include "services/ui/dispatch.h"
#include "services/ui/entrydialog.h"
#include "services/ui/msgbox.h"
#include "services/ui/passwordline.h"

using namespace tv;

namespace {

// Puts a labelled input line at row y. A masked line is made without maxLen, so a limit on its
// length has to be checked elsewhere, as ItemDialog::Valid does.
TInputLine* AddField(TDialog& d, int y, const char* label, int width, int maxLen,
                     const std::string& text, bool masked = false) {
  if (!masked) return AddInputBesideLabel(d, 2, y, 12, width, label, text, maxLen);
  TInputLine* line = NewPasswordLine(TRect(14, y, 14 + width, y + 1));
  line->SetText(text);
  return AddBesideLabel(d, line, 2, label);
}

// A list of texts to choose one from; Enter or a double click chooses.
class ChoiceDialog : public TDialog {
 public:
  ChoiceDialog(const std::string& title, std::vector<std::string> texts, uint16_t helpCtx)
      : TDialog(TRect(0, 0, 34, 16), title) {
    HelpCtx = helpCtx;
    auto* bar = new TScrollBar(TRect(29, 2, 30, 12));
    Insert(bar);
    List = new TListBox(TRect(3, 2, 29, 12), 1, bar);
    List->NewList(std::move(texts));
    Insert(List);
    AddOkCancelButtons(*this, 13);
    List->Select();
  }
  // The base class goes first, so the list has handled the key or click by the time its broadcast
  // is looked at here. Ending with cmOK makes choosing a line equal to pressing OK.
  void HandleEvent(TEvent& event) override {
    TDialog::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
      EndModal(cmOK);
      ClearEvent(event);
    }
  }
  TListBox* List;
};

// Returns the position of the chosen text, or -1 when the dialog is cancelled, there is nothing to
// choose from or no application is running.
int Choose(const std::string& title, std::vector<std::string> texts, uint16_t helpCtx) {
  if (texts.empty() || !Application) return -1;
  auto* d = new ChoiceDialog(title, std::move(texts), helpCtx);
  int chosen = -1;
  RunDialog(d, [&](uint16_t result) {
    if (result == cmOK) chosen = d->List->Focused;
  });
  return chosen;
}

// The file list of the entry dialog: space or a double click on a program
// puts its command into the dialog's command line. It shows the programs of
// the folder in the dialog's directory line, and follows that line when it
// is changed.
class ProgramList : public TListBox {
 public:
  ProgramList(const TRect& r, int columns, TScrollBar* bar, TInputLine* target, TInputLine* folder)
      : TListBox(r, columns, bar), Target(target), Folder(folder) {}
  // Lists the programs of the folder in the Directory line, or of the current directory when that
  // line is blank. Files and the displayed names are built in the same order, which SelectItem
  // relies on. The caller redraws.
  void Load() {
    std::string dir = StripTrailing(StripLeading(Folder->Data));
    Shown = dir;
    Files = ProgramFiles(dir.empty() ? dos::CurrentDir() : dir);
    std::vector<std::string> names;
    for (const ProgramFile& f : Files) names.push_back(f.Name);
    NewList(std::move(names));
  }
  // The folder is compared only when the list gains the focus, so typing in the Directory line
  // does not search the disk at each key. Blanks around the path do not count as a change.
  void SetState(uint16_t state, bool enable) override {
    TListBox::SetState(state, enable);
    if ((state & sfFocused) && enable && StripTrailing(StripLeading(Folder->Data)) != Shown) {
      Load();
      DrawView();
    }
  }
  void SelectItem(int item) override {
    // The index is checked because the list can be empty while an item number still arrives.
    if (item < 0 || item >= static_cast<int>(Files.size())) return;
    Target->SetText(Files[static_cast<std::size_t>(item)].Command);
    Target->DrawView();
  }
  std::vector<ProgramFile> Files;
  TInputLine* Target;
  TInputLine* Folder;
  std::string Shown;  // the folder whose programs are listed
};

// A host file name as one word for the command shell: plain names stay as
// they are, any other is quoted, so that a file name cannot add a command.
std::string ShellWord(const std::string& name) {
  for (unsigned char c : name)
    if (!std::isalnum(c) && !std::strchr("._+-,@%", c)) return dos::ShellQuote(name);
  return name;
}

}  // namespace

// Collects what an entry can start from dir, sorted by name: batch files under their DOS name, and
// host files with execute permission as ./name. The latter is relative, so it works only when the
// command runs in that same directory.
std::vector<ProgramFile> ProgramFiles(const std::string& dir) {
  std::vector<ProgramFile> files;
  dos::FindFiles find;
  dos::SearchRec rec;
  for (int e = find.First(dos::JoinPath(dir, "*.*"), 0, rec); e == 0; e = find.Next(rec)) {
    if (rec.Attr & (dos::faDirectory | dos::faVolumeID)) continue;
    // Without a dot, find gives npos and min cuts it to the length: README yields substr(6), an
    // empty extension, where npos itself would throw.
    std::string ext = rec.Name.substr(std::min(rec.Name.find('.'), rec.Name.size()));
    if (ext == ".BAT") {
      files.push_back({rec.Name, rec.Name});
      continue;
    }
    auto host = dos::ToHost(dos::JoinPath(dir, rec.Name));
    // A file whose path has no host form is left out. The DOS name is shown, but the command
    // carries the host name, quoted if needed: "my tool" contains a space and so gets quotes.
    if (host && ::access(host->c_str(), X_OK) == 0)
      files.push_back({rec.Name, "./" + ShellWord(rec.HostName)});
  }
  std::sort(files.begin(), files.end(),
            [](const ProgramFile& a, const ProgramFile& b) { return a.Name < b.Name; });
  return files;
}

// The entry dialog: moving in its directory tree puts that directory into
// the Directory line, and the file list follows.
class ItemDialog : public EntryDialog {
 public:
  ItemDialog() : EntryDialog(TRect(0, 0, 72, 20), "Edit Menu Item") {}
  void HandleEvent(TEvent& event) override {
    EntryDialog::HandleEvent(event);
    // Both lists of the dialog can send this broadcast, so infoPtr is compared to act on the
    // tree's alone. Tree stays null when no tree was plugged in.
    if (event.what == evBroadcast && event.message.command == cmListItemSelected && Tree &&
        event.message.infoPtr == Tree) {
      std::string path;
      Message(Tree, evCommand, cmTreeFocusedPath, &path);
      // C: alone would mean the current directory of that drive, not its root.
      if (path.size() == 2) path += '\\';  // a drive's root
      Dir->SetText(path);
      Dir->DrawView();
      // Must follow SetText, since Load takes the folder from the Directory line.
      Programs->Load();
      Programs->DrawView();
    }
  }
  // A password longer than the entry keeps is refused, not cut.
  bool Valid(uint16_t command) override {
    if (command == cmOK && Password && !PasswordFits(Password->Data, MenuPasswordRoom))
      return false;
    return EntryDialog::Valid(command);
  }
  // These point to views of the dialog and are filled in by EditMenuItemDialog while it builds the
  // dialog.
  TView* Tree = nullptr;
  TInputLine* Dir = nullptr;
  TInputLine* Password = nullptr;
  ProgramList* Programs = nullptr;
};

// Edits item in place and returns true on OK; after any other result item is unchanged. The fields
// are copied into input lines first and copied back in the callback at the end.
bool EditMenuItemDialog(MenuItem& item) {
  auto* d = new ItemDialog();
  d->HelpCtx = hcUserMenuEdit;
  TInputLine* title = AddField(*d, 2, "~T~itle", 22, MenuTitleRoom, item.Title);
  TInputLine* command = AddField(*d, 4, "~C~ommand", 54, MenuCommandRoom, item.Command);
  TInputLine* dir = AddField(*d, 6, "~D~irectory", 54, MenuStartDirRoom, item.StartDir);
  TInputLine* hint = AddField(*d, 8, "~H~int", 54, MenuHintRoom, item.Hint);
  // The password is typed into a masked line; its text is never drawn.
  TInputLine* password = AddField(*d, 10, "~P~assword", 12, MenuPasswordRoom, item.Password, true);
  d->Dir = dir;
  d->Password = password;
  // Each field's hint on the status line while it has the focus.
  title->HelpCtx = hcEntryTitle;
  command->HelpCtx = hcEntryCommand;
  dir->HelpCtx = hcEntryDirectory;
  hint->HelpCtx = hcEntryHint;
  password->HelpCtx = hcEntryPassword;
  // The directory tree, when the file manager plugged one in, takes the
  // left part of the files' place; it starts on the entry's directory.
  auto* treeBar = new TScrollBar(TRect(40, 12, 41, 17));
  // The scroll bar has to exist before the tree that takes it, although there may turn out to be
  // no tree. It is inserted only with a tree; otherwise no dialog owns it and it is deleted below.
  TView* tree = NewDirectoryTree(TRect(14, 12, 40, 17), treeBar);
  int filesLeft = 14;
  if (tree) {
    std::string start = StripTrailing(StripLeading(item.StartDir));
    Message(tree, evCommand, cmTreeSelectPath, &start);
    d->Insert(treeBar);
    tree->HelpCtx = hcEntryTree;
    AddUnderLabel(*d, tree, 40, "T~r~ee");
    d->Tree = tree;
    filesLeft = 42;
  } else {
    delete treeBar;
  }
  auto* bar = new TScrollBar(TRect(68, 12, 69, 17));
  d->Insert(bar);
  auto* programs = new ProgramList(TRect(filesLeft, 12, 68, 17), tree ? 2 : 3, bar, command, dir);
  // The first listing can be made now because the Directory line already holds the entry's
  // directory.
  programs->Load();
  programs->HelpCtx = hcEntryPrograms;
  if (tree)
    AddUnderLabel(*d, programs, 68, "~F~iles");
  else
    AddBesideLabel(*d, programs, 2, "~F~iles");
  d->Programs = programs;
  AddOkCancelButtons(*d, 17);
  // Comes after all the inserts, so that the dialog opens with the focus on the title.
  title->Select();
  return RunDialog(d, [&](uint16_t result) {
           if (result != cmOK) return;
           item.Title = title->Data;
           item.Command = command->Data;
           item.StartDir = StripTrailing(StripLeading(dir->Data));
           item.Hint = hint->Data;
           item.Password = password->Data;
         }) == cmOK;
}

// Returns an index into items, not a position among the candidates, or -1 for none. A single
// candidate is returned without asking. With candidates 2 and 5, choosing the second line returns
// 5.
int ChooseMenuEntry(const std::string& title, const MenuItemCollection& items,
                    const std::vector<int>& candidates, uint16_t helpCtx) {
  if (candidates.empty()) return -1;
  if (candidates.size() == 1) return candidates.front();
  std::vector<std::string> texts;
  for (int i : candidates) texts.push_back(items.At(static_cast<std::size_t>(i)).Title);
  int chosen = Choose(title, std::move(texts), helpCtx);
  return chosen < 0 ? -1 : candidates[static_cast<std::size_t>(chosen)];
}

// An empty password means that the entry has none, and nothing is asked. Cancelling returns false
// silently, while a wrong password also shows a message. The comparison is exact, including case
// and blanks.
bool AskMenuPassword(const std::string& password) {
  if (password.empty()) return true;
  auto* d = new TDialog(TRect(0, 0, 36, 8), "Password");
  TInputLine* line = AddField(*d, 2, "~P~assword", 14, MenuPasswordRoom, "", true);
  AddOkCancelButtons(*d, 5);
  line->Select();
  std::string typed;
  if (RunDialog(d, [&](uint16_t) { typed = line->Data; }) != cmOK) return false;
  if (typed != password) {
    MsgBox("Invalid password", mfErrorOK);
    return false;
  }
  return true;
}

// Completes a typed name from the mask. With the mask C:\TAV\*.MNU, the name MAIN gets the
// directory and the extension and becomes C:\TAV\MAIN.MNU. A name with a backslash or colon keeps
// its own directory, and one with a dot keeps its own extension.
std::string PathForTypedName(const std::string& mask, const std::string& typed) {
  std::string name = StripTrailing(StripLeading(typed));
  if (name.find_first_of("\\:") == std::string::npos) name = dos::JoinPath(dos::DirOf(mask), name);
  std::string base = dos::NameOf(name);
  std::string maskName = dos::NameOf(mask);
  std::size_t dot = maskName.find('.');
  if (base.find('.') == std::string::npos && dot != std::string::npos) name += maskName.substr(dot);
  return dos::FExpand(name);
}

// The name part of the mask is the text offered at first. path is set only on cmOK, so callers
// must look at the result before using it.
uint16_t FileNameDialog(const std::string& mask, const std::string& title, uint16_t helpCtx,
                        std::string& path) {
  std::string text = dos::NameOf(mask);
  uint16_t result = InputTextDialog(title, "~N~ame", text, 79, helpCtx);
  if (result == cmOK) path = PathForTypedName(mask, text);
  return result;
}

// Returns the sorted names without their extension: MAIN.MNU is listed as MAIN.
std::vector<std::string> MenuFileNames(const std::string& startDir) {
  std::vector<std::string> names;
  dos::FindFiles find;
  dos::SearchRec rec;
  for (int e = find.First(dos::JoinPath(startDir, "*.MNU"), 0, rec); e == 0; e = find.Next(rec)) {
    std::string name = rec.Name.substr(0, rec.Name.find('.'));
    if (!name.empty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Returns the name without extension. An empty string stands both for a cancelled choice and for a
// directory without menu files, where a message has been shown already.
std::string ChooseMenuFile(const std::string& startDir) {
  std::vector<std::string> names = MenuFileNames(startDir);
  if (names.empty()) {
    MsgBox("No menu files in %s", {startDir}, mfErrorOK);
    return "";
  }
  int chosen = Choose("Open Menu", names, hcUserMenuOpen);
  return chosen < 0 ? "" : names[static_cast<std::size_t>(chosen)];
}
