// The program search of DOS: what a command word finds, and that what it
// finds runs with its arguments as written.
#include "platform/dos/programs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/dos/batch.h"
#include "platform/dos/env.h"
#include "support/scratchdrives.h"

using namespace dos;

namespace {

class Programs : public ScratchDrives {
 protected:
  std::string SavedPath;
  void SetUp() override {
    ScratchDrives::SetUp();
    SavedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("COMSPEC", "/bin/sh", 1);
    ::setenv("OUT", Base.c_str(), 1);
    for (const char* d : {"work", "bin", "wp", "other"}) MakeDir(d);
    // Each program writes its name and arguments to $OUT/log.
    for (const char* p : {"work/doom", "bin/doom", "bin/tool", "wp/wp", "work/lower.sh",
                          "work/my long name.sh", "work/both.com", "work/both.exe", "other/only"})
      Program(p);
    Write("work/DOOM.BAT", "@ECHO OFF\r\nDOOM %1\r\n");  // the wrapper beside the program
    Write("work/WRAP.BAT", "@ECHO OFF\r\nECHO wrapped\r\n");
    Program("bin/wrap");
    Write("work/notes.txt", "not a program");
    ASSERT_EQ(ChDir("C:\\WORK"), 0);
    SetEnv("PATH", "C:\\BIN");
  }
  void TearDown() override {
    ::setenv("PATH", SavedPath.c_str(), 1);
    ::unsetenv("COMSPEC");
    ::unsetenv("OUT");
    ScratchDrives::TearDown();
  }
  void Program(const std::string& rel) {
    std::ofstream(Root + "/" + rel) << "#!/bin/sh\necho \"" << rel << " $*\" >> \"$OUT/log\"\n";
    ::chmod((Root + "/" + rel).c_str(), 0755);
  }
};

}  // namespace

TEST_F(Programs, WhatAWordFinds) {
  struct Case {
    const char* word;
    ProgramKind kind;
    const char* dosPath;
    const char* why;
  } cases[] = {
      {"DOOM", ProgramKind::Program, "DOOM",
       "the current directory first, the program before DOOM.BAT"},
      {"doom.bat", ProgramKind::Batch, "doom.bat", "asked for by its extension"},
      {"TOOL", ProgramKind::Program, "C:\\BIN\\TOOL", "then PATH"},
      {"WRAP", ProgramKind::Batch, "WRAP.BAT", "a batch file here before a program on PATH"},
      {"C:\\WP\\WP", ProgramKind::Program, "C:\\WP\\WP", "a DOS path names that folder only"},
      {"\\OTHER\\ONLY", ProgramKind::Program, "\\OTHER\\ONLY", ""},
      {"MYLONG~1.SH", ProgramKind::Program, "MYLONG~1.SH", "the alias Tavora shows"},
      {"LOWER.SH", ProgramKind::Program, "LOWER.SH", "any extension, when the file is executable"},
      {"LOWER", ProgramKind::None, "", "without its extension .SH is no program"},
      {"BOTH", ProgramKind::Program, "BOTH.COM", ".COM before .EXE"},
      {"NOTES.TXT", ProgramKind::None, "", "not executable"},
      {"ONLY", ProgramKind::None, "", "not here and not on PATH"},
      {"./doom", ProgramKind::None, "", "a host path is the host shell's"},
      {"*.EXE", ProgramKind::None, "", ""},
  };
  for (const Case& c : cases) {
    FoundProgram f = FindProgram(c.word);
    EXPECT_EQ(f.Kind, c.kind) << c.word << ": " << c.why;
    EXPECT_EQ(f.DosPath, c.dosPath) << c.word;
  }
}

// Lines run as DOS runs them, in a batch file and on the command line alike:
// the found program gets the arguments as written.
TEST_F(Programs, FoundProgramsRunWithTheirArguments) {
  BatchOptions o;
  std::string err;
  EXPECT_GE(RunBatch("C:\\WORK\\DOOM.BAT", {"level1"}, o, err), 0) << err;  // no wrapper loop
  RunCommandLine("TOOL a   b", o);
  RunCommandLine("C:\\WP\\wp file.txt", o);
  RunCommandLine("MYLONG~1.SH 'quoted arg' $OUT", o);  // the host shell still reads the arguments
  RunCommandLine("lower.sh | cat", o);
  RunCommandLine("wrap", o);  // WRAP.BAT, here
  EXPECT_EQ(ReadBytes(Base + "/log"),
            "work/doom level1\nbin/tool a b\nwp/wp file.txt\nwork/my long name.sh quoted arg " +
                Base + "\nwork/lower.sh \n");
}
