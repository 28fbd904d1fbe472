// EXIT and M in an interactive command shell: the screen says "Type EXIT to
// return to Tavora..." (and Goto Dir's batch file 'Type "M" to return to
// Tavora'), and the host shell knows only a lower-case exit. While one of
// these lives, a folder of its own is first on the PATH, holding EXIT and M,
// which end the shell they are typed in (a hang-up, which interactive shells
// obey). Without a folder for temporary files the shell still has its exit.
#pragma once

#include <string>

class ReturnCommands {
 public:
  ReturnCommands();
  ~ReturnCommands();
  ReturnCommands(const ReturnCommands&) = delete;
  ReturnCommands& operator=(const ReturnCommands&) = delete;

  const std::string& Folder() const { return folder_; }  // "" when it could not be made

 private:
  std::string folder_;
  std::string oldPath_;
  bool hadPath_ = false;
};
