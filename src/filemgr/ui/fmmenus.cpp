// The File Manager's two local menus, as the permission words allow them:
// Rights2 for the lists' "Edit-file", Rights3 for the tree's "Edit-tree".
// A forbidden item is left out with its key; an emptied submenu goes.
#include "common/permission.h"
#include "filemgr/numbers.h"
#include "filemgr/ui/filemanager.h"
#include "shell/menus.h"

using namespace tv;

namespace {

uint16_t Allowed(uint16_t command) { return CommandAllowed(command); }

TMenuItem* Sub(const char* name, uint16_t help, TMenuItem* items, TMenuItem* next) {
  TMenuItem* sub = PruneMenu(NewSubMenu(name, help, NewMenu(items)));
  if (sub->Command == 255) {  // emptied: left out
    DisposeMenuItem(sub);
    return next;
  }
  sub->Next = next;
  return sub;
}

}  // namespace

TMenuItem* EditFileMenu() {
  TMenuItem* tags =
      NewItem("~T~ag & Up", "LShift+\x18", 0, cmFmTagUp, 335,
      NewItem("Tag & ~D~own", "LShift+\x19", 0, cmFmTagDown, 336,
      NewItem("~U~ntag & Up", "RShift+\x18", 0, cmFmUntagUp, 337,
      NewItem("U~n~tag & Down", "RShift+\x19", 0, cmFmUntagDown, 338,
      NewItem("~P~rior Tags", "Shift+Ins", kbShiftIns, cmFmPriorTags, 339,
      NewItem("~S~ingle Tag", "Enter", kbEnter, cmFmSingleTag, 340,
      NewItem("~T~ag All", "+", 0x4E2B, cmFmTagAll, 341,
      NewItem("~U~ntag All", "-", 0x4A2D, cmFmUntagAll, 342))))))));
  TMenuItem* block =
      NewItem("~A~ttributes", "Ctrl+A", 0x1E01, Allowed(cmFmBlockAttributes), 327,
      NewItem("~C~opy Files", "Ctrl+C", 0x2E03, Allowed(cmFmBlockCopy), 328,
      NewItem("~D~elete Files", "Ctrl+D", 0x2004, Allowed(cmFmBlockDelete), 329,
      NewItem("~M~ove Files", "Ctrl+M", 0x320D, Allowed(cmFmBlockMove), 330,
      NewItem("~N~ewer Copy", "Ctrl+N", 0x310E, Allowed(cmFmBlockNewer), 331,
      NewItem("~R~ename Files", "Ctrl+R", 0x1312, Allowed(cmFmBlockRename), 332,
      NewItem("~Z~ero Out", "Ctrl+Z", 0x2C1A, Allowed(cmFmBlockZeroOut), 333,
      NewLine(Sub("~B~lock Tags", 334, tags, nullptr)))))))));
  TMenuItem* edit =
      NewItem("~T~ext Editor", "", 0, Allowed(cmFmTextEditor), 347,
      NewItem("~N~ew Text", "", 0, cmFmNewText, 348,
      NewItem("~H~ex Editor", "", 0, Allowed(cmFmHexEditor), 349)));
  TMenuItem* krunch =
      NewItem("~C~ompress Files", "", 0, Allowed(cmFmCompress), 354,
      NewItem("~D~ecompress APK File", "", 0, Allowed(cmFmDecompress), 355,
      NewItem("~S~elected Decompress", "", 0, Allowed(cmFmSelectedDecompress), 356)));
  TMenuItem* print =
      NewItem("~E~xpanded File List", "", 0, Allowed(cmFmPrintListExpanded), 365,
      NewItem("~F~ile Names Only", "", 0, Allowed(cmFmPrintListNames), 366,
      NewItem("~H~ex Mode Print", "", 0, Allowed(cmFmPrintHex), 367,
      NewItem("~L~aser 2 Column", "", 0, Allowed(cmFmPrintTwoColumn), 368,
      NewItem("~T~ext Plain Print", "", 0, Allowed(cmFmPrintPlain), 369)))));
  // The Gather item's key is G: a lower-case g never reaches the menu,
  // since the lists send typed letters on in upper case.
  TMenuItem* items =
      NewItem("~A~ttributes", "", 0x1E41, Allowed(cmFmAttributes), 325,
      Sub("~B~lock", 326, block,
      NewItem("~C~opy File", "", 0x2E43, Allowed(cmFmCopyFile), 343,
      NewItem("~D~elete File", "", 0x2044, Allowed(cmFmDeleteFile), 345,
      Sub("~E~dit File", 346, edit,
      NewItem("~F~ilter", "", 0x2146, cmFmFilter, 350,
      NewItem("~G~ather Files", "", 0x2247, Allowed(cmFmGather), 351,
      Sub("~K~runch", 352, krunch,
      NewItem("~L~ocate Text", "", 0x264C, Allowed(cmFmLocate), 357,
      NewItem("~M~ove File", "", 0x324D, Allowed(cmFmMoveFile), 362,
      NewItem("~N~ewer Copy", "", 0x314E, Allowed(cmFmNewerCopy), 363,
      Sub("~P~rint", 364, print,
      NewItem("~R~ename File", "", 0x1352, Allowed(cmFmRenameFile), 370,
      NewItem("~S~ort Files", "", 0x1F53, Allowed(cmFmSortFiles), 371,
      NewItem("~T~ree List", "", 0x1454, cmFmTreeList, 372,
      NewItem("~V~iew File", "", 0x2F56, Allowed(cmFmViewFile), 373,
      NewItem("~W~indow Split", "", 0x1157, Allowed(cmFmWindowSplit), 376,
      NewItem("E~x~ecute", "", 0x2D58, Allowed(cmFmExecute), 377,
      NewItem("~Z~ero Out", "", 0x2C5A, Allowed(cmFmZeroOut), 378)))))))))))))))))));
  return PruneMenu(NewSubMenu("~E~dit-file", hcEditFile, NewMenu(items)));
}

TMenuItem* EditTreeMenu() {
  TMenuItem* print =
      NewItem("~D~irectory Tree Only", "", 0, Allowed(cmFmPrintTreeOnly), 316,
      NewItem("~E~xpanded File List", "", 0, Allowed(cmFmPrintTreeExpanded), 317,
      NewItem("~F~ile Names Only", "", 0, Allowed(cmFmPrintTreeNames), 318)));
  TMenuItem* items =
      NewItem("~A~dd Floppy", "", 0x1E41, Allowed(cmFmAddFloppy), 306,
      NewItem("~B~uild Tree", "", 0x3042, Allowed(cmFmBuildTree), 307,
      NewItem("~D~elete Dir", "", 0x2044, Allowed(cmFmDeleteDir), 308,
      NewItem("~E~dit Disk", "", 0x1245, Allowed(cmFmEditDisk), 309,
      NewItem("~F~ile List", "", 0x2146, cmFmFileList, 310,
      NewItem("~G~oto Dir", "", 0x2247, Allowed(cmFmGotoDir), 311,
      NewItem("~H~ide Dir", "", 0x2348, Allowed(cmFmHideDir), 312,
      NewItem("~M~ake Dir", "", 0x324D, Allowed(cmFmMakeDir), 313,
      NewItem("~O~rigin", "", 0x184F, Allowed(cmFmOrigin), 314,
      Sub("~P~rint", 315, print,
      NewItem("~R~ename Dir", "", 0x1352, Allowed(cmFmRenameDir), 319,
      NewItem("~S~wap O/T", "", 0x1F53, Allowed(cmFmSwapOT), 320,
      NewItem("~T~arget", "", 0x1454, Allowed(cmFmTarget), 321,
      NewItem("~U~ndelete", "", 0x1655, Allowed(cmFmUndelete), 322,
      NewItem("~V~erify Disk", "", 0x2F56, Allowed(cmFmVerifyDisk), 323)))))))))))))));
  return PruneMenu(NewSubMenu("~E~dit-tree", hcEditTree, NewMenu(items)));
}
