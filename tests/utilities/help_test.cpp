// F1 as a user presses it, with the system's own TAV.HLP: the topic of the
// window, dialog or menu item in front.
#include <gtest/gtest.h>

#include "platform/views/views.h"
#include "utilityshell.h"

namespace {

using HelpTest = UtilityShell;

TEST_F(HelpTest, F1ShowsTheTopicOfWhatIsInFront) {
  struct Case {
    std::vector<uint16_t> keys;  // before F1
    const char* topic;           // a line of the topic expected
  } cases[] = {
      {{}, "Tavora is a desktop and menu shell"},
      {{tv::kbAltM}, "Making a user menu"},  // what the menu window's frame promises
      {{tv::kbAltM, tv::kbCtrlE}, "Title      what the menu shows"},  // a field of an entry
      {{tv::kbAltS}, "System Info (Alt+S)"},
      {{tv::kbAltF}, "User menus (Alt+M)"},    // the highlighted item: Menu Manager
      {{tv::kbF10, tv::kbLeft}, "The clock"},  // the bar's last item
      {{tv::kbAltU, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbEnter}, "Environment"},
      {{tv::kbAltU, tv::kbEnter}, "Makes a user menu of the programs it finds."},
      {{tv::kbAltD}, "The DOS window (Alt+D)"},
      // A message box: its buttons and what to do ("Printer not ready": no target).
      {{tv::kbAltA, tv::kbAltP}, "Printer not ready   the printer port has no target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    Write("TAV.HLP", ReadBytes(std::string(TAV_SOURCE_DIR) + "/src/tav/TAV.HLP"));
    auto& h = Open();
    ShellApp app;
    std::string screen;
    for (uint16_t k : c.keys) h.Key(k);
    h.Key(tv::kbF1).Check([&] { screen = h.Screen(); }).Key(tv::kbEsc);
    for (int i = 0; i < 4; ++i) h.Key(tv::kbEsc);
    app.Run();
    EXPECT_NE(screen.find("Help"), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.topic), std::string::npos) << screen;
  }
}

}  // namespace
