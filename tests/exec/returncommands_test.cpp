// EXIT and M where the screen says to type them: a real shell given either
// ends there, and the folder they live in goes with the object.
#include "exec/returncommands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "support/files.h"

TEST(ReturnCommands, EndTheShellTheyAreTypedIn) {
  ScratchDir out;
  std::string folder;
  for (const char* word : {"EXIT", "M"}) {
    {
      ReturnCommands back;
      folder = back.Folder();
      ASSERT_FALSE(folder.empty());
      std::string script = std::string(word) + "; echo survived > '" + out / "after" + "'";
      int rc = std::system(("/bin/sh -c '" + script + "' 2>/dev/null").c_str());
      EXPECT_NE(rc, 0) << word;
      EXPECT_FALSE(HostExists(out / "after")) << word << ": the shell went on";
    }
    EXPECT_FALSE(HostExists(folder)) << "the folder stays behind";
    EXPECT_EQ(std::string(std::getenv("PATH")).find(folder), std::string::npos);
  }
}
