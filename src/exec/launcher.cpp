#include "exec/launcher.h"

#include <cstdio>
#include <cstdlib>

#include "exec/commandline.h"
#include "exec/rundos.h"
#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"

int RunBatchFileCommand(const std::string& dosPath, const std::vector<std::string>& args) {
    dos::BatchOptions o;
    std::string error;
    int status = dos::RunBatch(dosPath, args, o, error);
    if (status < 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return status;
}

int RunLauncher(const LauncherOptions& options) {
    const std::string startDir = dos::CurrentDir();
    if (startDir.empty()) {
        std::fprintf(stderr, "No drive is mapped\n");
        return 1;
    }
    const std::string batch = dos::JoinPath(startDir, RestartBatchName);
    dos::BatchOptions bo;
    bo.TavProgram = options.TavProgram;
    ::unsetenv(RestartedVariable);
    for (;;) {
        dos::SetCurrentDrive(startDir[0]);
        dos::ChDir(startDir);
        // A file left over from an earlier run must not run again.
        if (dos::IsFile(batch)) dos::DeleteFile(batch);
        ExportDriveTable();
        int status = 0;
        std::string tav = dos::TavProgramPath(bo);
        if (dos::SpawnWait(tav, options.TavArgs, status) != 0) {
            std::fprintf(stderr, "Cannot start %s\n", tav.c_str());
            return 1;
        }
        if (status != 0 || !dos::IsFile(batch)) return status;
        int programs = 0;
        bo.ProgramsRun = &programs;
        std::string error;
        if (dos::RunBatch(batch, {}, bo, error) < 0) std::fprintf(stderr, "%s\n", error.c_str());
        bo.ProgramsRun = nullptr;
        ::setenv(RestartedVariable, "1", 1);
        if (programs == 0 && options.ShellAfterGotoDir) {
            // Goto Dir: the user wanted a prompt in that directory; leaving it returns to the shell.
            std::printf("%s\r\n", ShellBannerText);
            std::fflush(stdout);
            int st = 0;
            dos::SpawnWait(dos::ComSpecHost(), {}, st);
        }
    }
}
