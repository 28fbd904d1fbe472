// The File Manager's two local menus, as the permission words allow them:
// Rights2 for the lists' "Edit-file", Rights3 for the tree's "Edit-tree".
// A forbidden item is left out with its key; an emptied submenu goes.
#include "filemgr/ui/filemanager.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/permission.h"
#include "services/ui/menus.h"

using namespace tv;

namespace {

// The result is put in the item as its command, so permission is looked up while the menu is being
// built. A menu that already exists doesn't follow a later change of the permission words; it has
// to be built again.
uint16_t Allowed(uint16_t command) { return CommandAllowed(command); }

// Makes a submenu and links it in front of next, so it can stand in a chain of NewItem calls where
// an item would. It returns the head of the remaining chain: the submenu, or next itself if
// nothing was left in the submenu.
TMenuItem* Sub(const char* name, uint16_t help, TMenuItem* items, TMenuItem* next) {
  // Pruned before next is linked, so that the pruning and the test below concern this submenu
  // alone and not the items that follow it.
  TMenuItem* sub = PruneMenu(NewSubMenu(name, help, NewMenu(items)));
  if (sub->Command == cmEditPlaceholder) {  // emptied: left out
    // The emptied item isn't linked to anything yet, so it must be disposed of here. Returning
    // next closes the gap: without any print item, Newer Copy is followed directly by Rename File.
    DisposeMenuItem(sub);
    return next;
  }
  sub->Next = next;
  return sub;
}

}  // namespace

// Builds the menu from the inside out. NewItem takes the following item as its last argument, so a
// chain is one nested expression read from top to bottom, and the submenus are made first because
// the main chain needs them as arguments. To add an item, wrap it around the rest of the chain at
// its place and add one closing parenthesis.
TMenuItem* EditFileMenu() {
  // None of these commands goes through Allowed, so tagging doesn't depend on the permission
  // words. The four items for the arrow keys have key code 0: the text beside them tells the key,
  // but the menu doesn't bind it, so those keys have to be handled outside the menu. The other
  // four carry a key code and are bound here.
  TMenuItem* tags = NewItem(
      "~T~ag & Up", "LShift+\x18", 0, cmFmTagUp, hcTagUp,
      NewItem(
          "Tag & ~D~own", "LShift+\x19", 0, cmFmTagDown, hcTagDown,
          NewItem(
              "~U~ntag & Up", "RShift+\x18", 0, cmFmUntagUp, hcUntagUp,
              NewItem("U~n~tag & Down", "RShift+\x19", 0, cmFmUntagDown, hcUntagDown,
                      NewItem("~P~rior Tags", "Shift+Ins", kbShiftIns, cmFmPriorTags, hcPriorTags,
                              NewItem("~S~ingle Tag", "Enter", kbEnter, cmFmSingleTag, hcSingleTag,
                                      NewItem("~T~ag All", "+", 0x4E2B, cmFmTagAll, hcTagAll,
                                              NewItem("~U~ntag All", "-", 0x4A2D, cmFmUntagAll,
                                                      hcUntagAll))))))));
  // A key code has the scan code in its high byte and the character in its low byte. Ctrl+A is
  // 0x1E01 here and the capital A of the main chain is 0x1E41: the same key, told apart by the low
  // byte. That is how the block commands and the single-file commands share their letters. Block
  // Tags hangs at the end with items that aren't checked, so Block still has entries when all its
  // file commands are forbidden.
  TMenuItem* block = NewItem(
      "~A~ttributes", "Ctrl+A", 0x1E01, Allowed(cmFmBlockAttributes), hcBlockAttributes,
      NewItem("~C~opy Files", "Ctrl+C", 0x2E03, Allowed(cmFmBlockCopy), hcBlockCopy,
              NewItem("~D~elete Files", "Ctrl+D", 0x2004, Allowed(cmFmBlockDelete), hcBlockDelete,
                      NewItem("~M~ove Files", "Ctrl+M", 0x320D, Allowed(cmFmBlockMove), hcBlockMove,
                              NewItem("~N~ewer Copy", "Ctrl+N", 0x310E, Allowed(cmFmBlockNewer),
                                      hcBlockNewer,
                                      NewItem("~R~ename Files", "Ctrl+R", 0x1312,
                                              Allowed(cmFmBlockRename), hcBlockRename,
                                              NewItem("~Z~ero Out", "Ctrl+Z", 0x2C1A,
                                                      Allowed(cmFmBlockZeroOut), hcBlockZeroOut,
                                                      NewLine(Sub("~B~lock Tags", hcBlockTags, tags,
                                                                  nullptr)))))))));
  // New Text is not checked, so Edit File keeps at least this entry even if both editors are
  // forbidden. Key code 0 means that these items are chosen from the open submenu and have no key
  // of their own.
  TMenuItem* edit =
      NewItem("~T~ext Editor", "", 0, Allowed(cmFileTextEditor), hcTextEditorItem,
              NewItem("~N~ew Text", "", 0, cmFmNewText, hcNewText,
                      NewItem("~H~ex Editor", "", 0, Allowed(cmFileHexEditor), hcHexEditorItem)));
  // All three commands are checked, so Krunch can lose every item. Sub then drops it, and Gather
  // Files is followed by Locate Text.
  TMenuItem* krunch =
      NewItem("~C~ompress Files", "", 0, Allowed(cmFmCompress), hcCompress,
              NewItem("~D~ecompress APK File", "", 0, Allowed(cmFmDecompress), hcDecompress,
                      NewItem("~S~elected Decompress", "", 0, Allowed(cmFmSelectedDecompress),
                              hcSelectedDecompress)));
  // These commands are also checked without exception, so Print as a whole can go. The tree menu
  // has entries with the same names but other commands, so a change to one menu doesn't carry over
  // to the other.
  TMenuItem* print = NewItem(
      "~E~xpanded File List", "", 0, Allowed(cmFmPrintListExpanded), hcPrintListExpanded,
      NewItem(
          "~F~ile Names Only", "", 0, Allowed(cmFmPrintListNames), hcPrintListNames,
          NewItem("~H~ex Mode Print", "", 0, Allowed(cmFmPrintHex), hcPrintHex,
                  NewItem("~L~aser 2 Column", "", 0, Allowed(cmFmPrintTwoColumn), hcPrintTwoColumn,
                          NewItem("~T~ext Plain Print", "", 0, Allowed(cmFmPrintPlain),
                                  hcPrintPlain)))));
  // The Gather item's key is G: a lower-case g never reaches the menu,
  // since the lists send typed letters on in upper case.
  TMenuItem* items = NewItem(
      "~A~ttributes", "", 0x1E41, Allowed(cmFmAttributes), hcAttributes,
      Sub("~B~lock", hcBlock, block,
          NewItem(
              "~C~opy File", "", 0x2E43, Allowed(cmFmCopyFile), hcCopyFile,
              NewItem(
                  "~D~elete File", "", 0x2044, Allowed(cmFmDeleteFile), hcDeleteFile,
                  Sub("~E~dit File", hcEditFileMenu, edit,
                      NewItem(
                          "~F~ilter", "", 0x2146, cmFmFilter, hcFilter,
                          NewItem(
                              "~G~ather Files", "", 0x2247, Allowed(cmFmGather), hcGather,
                              Sub("~K~runch", hcKrunch, krunch,
                                  NewItem(
                                      "~L~ocate Text", "", 0x264C, Allowed(cmFmLocate), hcLocate,
                                      NewItem(
                                          "~M~ove File", "", 0x324D, Allowed(cmFmMoveFile),
                                          hcMoveFile,
                                          NewItem(
                                              "~N~ewer Copy",
                                              "",
                                              0x314E,
                                              Allowed(cmFmNewerCopy),
                                              hcNewerCopy,
                                              Sub("~P~rint", hcListPrint, print,
                                                  NewItem(
                                                      "~R~ename File", "", 0x1352,
                                                      Allowed(cmFmRenameFile), hcRenameFile,
                                                      NewItem(
                                                          "~S~ort Files",
                                                          "",
                                                          0x1F53,
                                                          Allowed(cmFmSortFiles), hcSortFiles,
                                                          NewItem(
                                                              "~T~ree List", "", 0x1454,
                                                              cmFmTreeList, hcTreeList,
                                                              NewItem(
                                                                  "~V~iew File", "", 0x2F56,
                                                                  Allowed(cmFmViewFile), hcViewFile,
                                                                  NewItem(
                                                                      "~W~indow Split", "", 0x1157,
                                                                      Allowed(cmFmWindowSplit),
                                                                      hcWindowSplit,
                                                                      NewItem(
                                                                          "E~x~ecute", "", 0x2D58,
                                                                          Allowed(cmFmExecute),
                                                                          hcExecute,
                                                                          NewItem(
                                                                              "~Z~ero Out", "",
                                                                              0x2C5A,
                                                                              Allowed(cmFmZeroOut),
                                                                              hcZeroOut)))))))))))))))))));
  // Sub has pruned the submenus by now; this call takes care of the items in the main chain. The
  // result isn't tested for being empty as in Sub, and needn't be: Filter and Tree List are there
  // without a permission check.
  return PruneMenu(NewSubMenu("~E~dit-file", hcEditFile, NewMenu(items)));
}

// Builds the tree's menu in the same way as EditFileMenu, from the inside out and with Sub for its
// one submenu. Many key codes occur in both menus with different commands: 0x2044 is Delete Dir
// here and Delete File there, 0x2F56 is Verify Disk here and View File there. So the two menus
// must not both answer the same key press; the one that belongs to the list or tree in use has to
// get it.
TMenuItem* EditTreeMenu() {
  // All three items are checked. If none is allowed, Sub drops Print and links Origin directly to
  // Rename Dir.
  TMenuItem* print = NewItem(
      "~D~irectory Tree Only", "", 0, Allowed(cmFmPrintTreeOnly), hcPrintTreeOnly,
      NewItem("~E~xpanded File List", "", 0, Allowed(cmFmPrintTreeExpanded), hcPrintTreeExpanded,
              NewItem("~F~ile Names Only", "", 0, Allowed(cmFmPrintTreeNames), hcPrintTreeNames)));
  // The letter between the tildes, the character in the low byte of the key code and the command
  // belong together. Changing a label's letter means changing the key code too: Make Dir has M and
  // 0x324D, whose low byte 4D is the capital M. The letter must also stay unique within this
  // chain, or two items would compete for one key.
  TMenuItem* items = NewItem(
      "~A~dd Floppy", "", 0x1E41, Allowed(cmFmAddFloppy), hcAddFloppy,
      NewItem(
          "~B~uild Tree", "", 0x3042, Allowed(cmBuildTree), hcBuildTree,
          NewItem(
              "~D~elete Dir", "", 0x2044, Allowed(cmFmDeleteDir), hcDeleteDir,
              NewItem(
                  "~E~dit Disk", "", 0x1245, Allowed(cmFmEditDisk), hcEditDisk,
                  NewItem(
                      "~F~ile List", "", 0x2146, cmFmFileList, hcFileList,
                      NewItem(
                          "~G~oto Dir", "", 0x2247, Allowed(cmFmGotoDir), hcGotoDir,
                          NewItem(
                              "~H~ide Dir", "", 0x2348, Allowed(cmFmHideDir), hcHideDir,
                              NewItem(
                                  "~M~ake Dir", "", 0x324D, Allowed(cmFmMakeDir), hcMakeDir,
                                  NewItem("~O~rigin", "", 0x184F, Allowed(cmFmOrigin), hcOrigin,
                                          Sub("~P~rint", hcTreePrint, print,
                                              NewItem(
                                                  "~R~ename Dir",
                                                  "",
                                                  0x1352,
                                                  Allowed(cmFmRenameDir), hcRenameDir,
                                                  NewItem(
                                                      "~S~wap O/T", "", 0x1F53, Allowed(cmFmSwapOT),
                                                      hcSwapOT,
                                                      NewItem("~T~arget", "", 0x1454,
                                                              Allowed(cmFmTarget), hcTarget,
                                                              NewItem(
                                                                  "~U~ndelete", "", 0x1655,
                                                                  Allowed(cmFmUndelete), hcUndelete,
                                                                  NewItem(
                                                                      "~V~erify Disk", "", 0x2F56,
                                                                      Allowed(cmFmVerifyDisk),
                                                                      hcVerifyDisk)))))))))))))));
  // Prunes the main chain, as in EditFileMenu. File List is the one item here that isn't checked,
  // so it is what keeps this menu from being emptied when everything else is forbidden. Putting it
  // through Allowed as well would call for a test of the result like the one in Sub.
  return PruneMenu(NewSubMenu("~E~dit-tree", hcEditTree, NewMenu(items)));
}
