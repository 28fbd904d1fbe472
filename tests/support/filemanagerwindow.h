// The open File Manager of a shell on the headless screen, and the keys a
// test plays to put its tree's cursor on a node.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "filemgr/ui/filemanager.h"
#include "platform/screen/headless.h"
#include "services/commands.h"
#include "services/ui/broadcasts.h"

namespace fmtest {

inline TFileManager* Window() {
  return dynamic_cast<TFileManager*>(PresentWindow(cmFileManagerPresent));
}

// The tree selected, its cursor on the node of the path.
inline void FocusTree(tv::THeadless& h, const std::string& path) {
  h.Check([path] {
    TFileManager* w = Window();
    ASSERT_NE(w, nullptr);
    int node = w->Tree->Dirs.IndexOf(path);
    ASSERT_GE(node, 0) << path;
    w->Tree->Select();
    w->Tree->FocusNode(node);
  });
}

}  // namespace fmtest
