// A scratch folder per test, mapped as drive C: (and D: beside it).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dos/drives.h"

// A derived fixture that overrides SetUp or TearDown must call these, since the folders and the
// drive table are made here.
class TempDrives : public ::testing::Test {
protected:
    std::string Root;   // host folder of C:
    std::string Other;  // host folder of D:

    void SetUp() override {
        char tmpl[] = "/tmp/tavdosXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        Base = tmpl;
        Root = Base + "/c";
        Other = Base + "/d";
        ::mkdir(Root.c_str(), 0755);
        ::mkdir(Other.c_str(), 0755);
        std::string err;
        std::vector<dos::Drive> drives;
        ASSERT_TRUE(dos::ParseDriveTable("C=" + Root + ";D=" + Other, drives, err)) << err;
        dos::SetDriveTable(drives);
    }
    // The working directory is moved to / first, as a test may have left it inside the tree about
    // to be removed.
    void TearDown() override {
        ::chdir("/");
        std::string cmd = "rm -rf '" + Base + "'";
        (void)std::system(cmd.c_str());
    }
    // mkdir makes only the last folder of rel, so its parents must exist already.
    void MakeDir(const std::string& rel) { ::mkdir((Root + "/" + rel).c_str(), 0755); }
    void MakeFile(const std::string& rel, const std::string& body = "x") {
        std::ofstream(Root + "/" + rel, std::ios::binary) << body;
    }
    // The parent of both drive folders; removing it removes them too.
    std::string Base;
};
