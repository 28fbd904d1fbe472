// TAV.PRN: each printer port's target, as written, read back and handed to
// the printer services; what names no usable target is refused.
#include "services/printers.h"

#include <gtest/gtest.h>

#include "platform/bios/printer.h"
#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

class PrinterSettingsTest : public StartDirTest {
 protected:
  void TearDown() override {
    std::string why;
    for (int port = 0; port < PrinterPorts; ++port) SetPrinterTargetText(port, "", why);
    StartDirTest::TearDown();
  }
};

TEST_F(PrinterSettingsTest, TargetsAsWrittenAndAsTheServicesGetThem) {
  StartServices();
  const std::string host = dir_.string();
  struct Case {
    std::string text;
    bool accepted;
    bios::PrinterTarget::Kind kind;
    std::string hostPath;  // for a path; the command line for a program
  } cases[] = {
      {"C:\\PRINT.TXT", true, bios::PrinterTarget::Path, host + "/PRINT.TXT"},
      {"/dev/lp0", true, bios::PrinterTarget::Path, "/dev/lp0"},
      {"|lpr -P office", true, bios::PrinterTarget::Program, "lpr -P office"},
      {"", true, bios::PrinterTarget::None, ""},
      {"PRINT.TXT", false, {}, ""},        // relative: depends on the current folder
      {"Q:\\PRINT.TXT", false, {}, ""},    // no such drive
      {"|", false, {}, ""},                // a program line without a program
      {"|lpr\necho more", false, {}, ""},  // a line break would add a command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    std::string before = PrinterTargetText(0);
    ASSERT_EQ(SetPrinterTargetText(0, c.text, why), c.accepted) << why;
    if (!c.accepted) {
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(PrinterTargetText(0), before);
      continue;
    }
    const bios::PrinterTarget& t = bios::GetPrinterTarget(0);
    EXPECT_EQ(t.kind, c.kind);
    if (c.kind == bios::PrinterTarget::Path) EXPECT_EQ(t.HostPath, c.hostPath);
    if (c.kind == bios::PrinterTarget::Program) {
      ASSERT_EQ(t.Argv.size(), 3u);
      EXPECT_EQ(t.Argv[1], "-c");
      EXPECT_EQ(t.Argv[2], c.hostPath);
    }
  }
}

TEST_F(PrinterSettingsTest, SavedAndReadBack) {
  StartServices();
  std::string why;
  ASSERT_TRUE(SetPrinterTargetText(0, "C:\\OUT.PRN", why));
  ASSERT_TRUE(SetPrinterTargetText(2, "|lpr", why));
  ASSERT_EQ(SavePrinterSettings(StartDir), 0);
  EXPECT_EQ(ReadBytes(dir_ / "TAV.PRN").substr(ReadBytes(dir_ / "TAV.PRN").find("LPT")),
            "LPT1=C:\\OUT.PRN\r\nLPT3=|lpr\r\n");
  for (int port = 0; port < PrinterPorts; ++port) SetPrinterTargetText(port, "", why);
  // Lines it does not know, and ports out of range, are left out.
  WriteBytes(dir_ / "TAV.PRN", ReadBytes(dir_ / "TAV.PRN") + "LPT9=/x\r\nCOM1=/y\r\nLPT2=rel\r\n");
  LoadPrinterSettings(StartDir);
  EXPECT_EQ(PrinterTargetText(0), "C:\\OUT.PRN");
  EXPECT_EQ(PrinterTargetText(1), "");
  EXPECT_EQ(PrinterTargetText(2), "|lpr");
}

}  // namespace
