// The menu routines every window with a menu of its own uses.
#pragma once

#include "platform/views/menu.h"

// Tidies a submenu after the permission filter took items out of it: no
// separator at the start, doubled or at the end, emptied submenus removed;
// a submenu left with no item gets command 255 and is disabled (its parent's
// pruning then removes it; on the bar it stays, disabled). Returns the item.
tv::TMenuItem* PruneMenu(tv::TMenuItem* subMenuItem);

// Puts a window's submenu into the bar in place of the Edit entry (the one
// after the File entry), or the inert "~E~dit" placeholder for nullptr. The
// entry replaced is freed with its whole tree, so a window builds its
// submenu afresh each time it installs it.
void SetEditMenu(tv::TMenuItem* subMenuItem);

// The menu bar is still on the screen (it goes before the desktop when the
// program ends, and the windows are deactivated after it).
bool MenuBarPresent();
