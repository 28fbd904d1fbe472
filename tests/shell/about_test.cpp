// The About/Order box: its text from the overlay, and its Print button,
// which sends the order form to the printer port and leaves the box open.
#include <gtest/gtest.h>

#include "platform/views/views.h"
#include "services/printers.h"
#include "shell/overlay.h"
#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

// The printer target is set back after each test, before the start directory goes, so that no
// later test prints to this test's file.
class AboutTest : public StartDirTest {
 protected:
  void TearDown() override {
    std::string why;
    SetPrinterTargetText(0, "", why);
    StartDirTest::TearDown();
  }
};

// The keys and checks are only queued on h; app.Run plays them. The checks store what they see in
// locals, which are compared once Run has returned.
TEST_F(AboutTest, PrintSendsTheOrderFormAndTheBoxStays) {
  WriteBytes(dir_ / "TAV.OVR", BuildOverlayImage({{ovrAboutText, "\x03Test shell"},
                                                  {ovrReleaseText, "Test 1"},
                                                  {ovrOrderForm, "ORDER\r\nName ____\r\n"}}));
  // Drive C: stands on the start directory, so what is sent to LPT1 ends up as ORDER.PRN in dir_,
  // where the check reads it.
  WriteBytes(dir_ / "TAV.PRN", "LPT1=C:\\ORDER.PRN\r\n");
  ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  WriteBytes(dir_ / "TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
  auto& h = tv::UseHeadless();
  StartServices();
  ShellApp app;
  std::string withBox, printed;
  h.Key(tv::kbAltA).Check([&] { EXPECT_NE(h.Screen().find("Test shell"), std::string::npos); });
  h.Key(tv::kbAltP).Idle().Check([&] {
    withBox = h.Screen();
    printed = ReadBytes(dir_ / "ORDER.PRN");
  });
  // Enter closes the box that Print left open.
  h.Key(tv::kbEnter);
  app.Run();
  // A form feed and a line end follow the form's own text.
  EXPECT_EQ(printed, "ORDER\r\nName ____\r\n\f\r\n");
  EXPECT_NE(withBox.find("Test shell"), std::string::npos) << withBox;
  EXPECT_NE(withBox.find("Print"), std::string::npos) << withBox;
}

}  // namespace
