// The installer's application: a one-entry title bar, a desktop without a
// status line, and the dialogs of the installation on the views framework.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "install/installflow.h"
#include "platform/views/views.h"

// The dialogs of InstallUi as views on the desktop.
class TInstallScreen : public InstallUi {
 public:
  ~TInstallScreen() override { ClosePathDialog(); }
  uint16_t PathDialog(std::string& path) override;
  uint16_t MsgBox(const std::string& text, uint16_t flags) override;
  void OpenProgress() override;
  void ProgressText(int x, int y, int width, const std::string& text) override;
  void CloseProgress() override;
  bool SystemFileDialog(const std::string& installPath) override;
  void CompletionDialog(bool automatic, const std::string& installPath,
                        const std::vector<std::string>& notes) override;
  void ClosePathDialog();  // once the path is settled

 private:
  tv::TDialog* Path = nullptr;  // kept while the path is asked again
  tv::TInputLine* PathInput = nullptr;
  tv::TDialog* Progress = nullptr;
  std::map<std::pair<int, int>, tv::TStaticText*> ProgressTexts;
};

// Posts 65000 to itself at start; handling it runs the installation, after
// which the program quits. Outcome tells main how it ended.
class TInstallApp : public tv::TApplication {
 public:
  TInstallApp();
  tv::TMenuBar* InitMenuBar(tv::TRect r) override;
  tv::TStatusLine* InitStatusLine(tv::TRect r) override;
  tv::TDeskTop* InitDeskTop(tv::TRect r) override;
  void HandleEvent(tv::TEvent& event) override;

  InstallOutcome Outcome;
  bool Ran = false;

 private:
  TInstallScreen Ui;
};

// The title bar's only entry.
extern const char* const InstallTitle;
