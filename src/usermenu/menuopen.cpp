// Opening user menus from their files.
#include "platform/views/program.h"
#include "services/config.h"
#include "services/startdir.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dispatch.h"
#include "services/ui/msgbox.h"
#include "usermenu/menudialogs.h"
#include "usermenu/menustream.h"
#include "usermenu/usermenu.h"
#include "usermenu/usermenuwindow.h"

using namespace tv;

namespace {
// The first opening of a run comes back to the menu the user left last (the
// shell ends for every program it runs); later ones open the first menu.
bool Resumed = false;

std::string FirstMenuName() { return ConfigRecord.Str(cfg::ofsMenuName, cfg::roomMenuName); }

// The last menu used other than the one shown now.
std::string LastMenuName() {
  auto* front = dynamic_cast<UserMenuWindow*>(PresentWindow(cmUserMenuPresent));
  for (std::size_t i = 0; i < cfg::RecentMenuCount; ++i) {
    RecentMenu r = ConfigRecord.Recent(i);
    if (!r.MenuName.empty() && (!front || r.MenuName != front->MenuName)) return r.MenuName;
  }
  return "";
}

bool Show(UserMenuWindow* window) {
  if (!Application) {
    delete window;
    return false;
  }
  // A position saved on a larger screen still has to be reachable.
  if (DeskTop && !(window->Options & ofCentered)) {
    TPoint o = window->Origin;
    if (o.x + window->Size.x > DeskTop->Size.x) o.x = DeskTop->Size.x - window->Size.x;
    if (o.y + window->Size.y > DeskTop->Size.y) o.y = DeskTop->Size.y - window->Size.y;
    if (o.x < 0) o.x = 0;
    if (o.y < 0) o.y = 0;
    window->MoveTo(o.x, o.y);
  }
  return Application->InsertWindow(window) != nullptr;
}

// Asks the front user menu window to give way; true when there is none or it
// agreed (it has been closed then).
bool ReplaceFront() {
  auto* front = dynamic_cast<UserMenuWindow*>(PresentWindow(cmUserMenuPresent));
  if (!front) return true;
  // Asked of the window that goes only: another one must not drop its changes.
  if (Message(front, evBroadcast, cmUserMenuReplace, nullptr)) return false;  // refused
  front->Modified = false;  // the question has been answered
  DeskTop->Destroy(front);
  return true;
}
}  // namespace

bool OpenUserMenu(const std::string& menuName) {
  if (menuName.empty()) return false;
  const std::string path = MenuFilePath(StartDir, menuName);
  MenuFileData data;
  std::string why;
  if (!LoadMenuFile(path, data, why)) {
    MsgBox("Unable to read menu file %s: %s", {path, why}, mfErrorOK);
    return false;
  }
  data.MenuName = menuName;  // the file's name rules over what it says of itself
  if (!ReplaceFront()) return false;
  return Show(new UserMenuWindow(data));
}

void OpenUserMenuWindow() {
  if (SelectPresentWindow(cmUserMenuPresent)) return;
  std::string first = FirstMenuName();
  if (!Resumed) {
    Resumed = true;
    std::string last = ConfigRecord.Recent(0).MenuName;
    if (!last.empty() && last != first && FileExists(MenuFilePath(StartDir, last)) &&
        OpenUserMenu(last))
      return;
  }
  if (!first.empty() && FileExists(MenuFilePath(StartDir, first)) && OpenUserMenu(first)) return;
  if (PresentWindow(cmUserMenuPresent)) return;
  Show(new UserMenuWindow("", ""));
}

void StartAtFirstMenu() { Resumed = true; }

void UserMenuCommand(uint16_t command, void* info) {
  switch (command) {
    case cmMenuManager: OpenUserMenuWindow(); break;
    case cmUserMenuOpen: {
      // An entry names the menu (menus of menus); the Edit menu asks for it.
      const auto* named = static_cast<const std::string*>(info);
      std::string name = named && !named->empty() ? *named : ChooseMenuFile(StartDir);
      if (!name.empty()) OpenUserMenu(name);
      break;
    }
    case cmUserMenuFirst:
      if (!OpenUserMenu(FirstMenuName())) OpenUserMenuWindow();
      break;
    case cmUserMenuLast: {
      std::string last = LastMenuName();
      if (last.empty())
        MsgBox("No other menu has been used", mfInformation | mfOKButton);
      else
        OpenUserMenu(last);
      break;
    }
    default:
      // 61016: the changes of a replaced window were discarded; the
      // replacement itself goes on where it was asked for.
      break;
  }
}

void RegisterUserMenuRoutines() {
  Resumed = false;
  RegisterUserMenuTypes();
  for (uint16_t command :
       {cmMenuManager, cmUserMenuOpen, cmUserMenuFirst, cmUserMenuLast, cmUserMenuDiscarded})
    SetCommandRoutine(command, UserMenuCommand);
  SetCommandRoutine(cmMenuUpgrade, [](uint16_t, void*) { UpgradeUserMenus(); });
}
