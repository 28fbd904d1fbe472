#include "exec/rundos.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "exec/commandline.h"
#include "exec/swapexec.h"
#include "platform/base/ascii.h"
#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"

DosCommandHooks DosCommandLayer;

namespace {

SwapExecEntry gSwapExec = nullptr;

int16_t EngineEntry(const std::string& command, bool useShell, void (*progress)(uint8_t, uint16_t),
                    const std::string& swapFile) {
    return SwapExec(command, useShell, progress, swapFile);
}

void Write(int fd, const std::string& s) {
    std::size_t at = 0;
    while (at < s.size()) {
        ssize_t n = ::write(fd, s.data() + at, s.size() - at);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

// One key from the terminal in raw mode; the rest of an escape sequence (an
// extended key) is drained so that it does not reach the desktop. Ctrl-C,
// Ctrl-Z, Ctrl-\ and Ctrl-S are keys here like any other, not signals that
// would end or stop the shell.
void ReadOneKey() {
    int fd = 0;
    termios old {};
    bool tty = ::tcgetattr(fd, &old) == 0;
    if (tty) {
        termios raw = old;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
        raw.c_iflag &= static_cast<tcflag_t>(~IXON);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    char c;
    while (::read(fd, &c, 1) == 1 && c == 0) {
    }
    if (tty) {
        pollfd p {fd, POLLIN, 0};
        while (::poll(&p, 1, 30) > 0 && ::read(fd, &c, 1) == 1) {
        }
        ::tcsetattr(fd, TCSANOW, &old);
    }
}

void RunHost(const HostCommand& hc) {
    ExportDriveTable();
    int status = 0;
    dos::SpawnWait(hc.Program, hc.Args, status);   // a failed start is not reported: the desktop comes back
}

void RunPlain(const std::string& command) { RunHost(ShellCommandFor(command)); }

// On DOS the current drive and directories belong to the whole machine, so a
// CD or a drive change typed in the DOS window moves the shell too. Those
// lines (and SET, PATH) act on this process instead of a child that forgets them.
bool ChangesDosState(const std::string& command) {
    std::string t = base::UpperCase(base::Trim(command));
    if (t.empty()) return false;
    if (t.size() == 2 && t[1] == ':' && t[0] >= 'A' && t[0] <= 'Z') return true;
    if (t.find_first_of("|<>&") != std::string::npos) return false;   // the shell's business
    for (const char* word : {"CD", "CHDIR", "SET", "PATH"}) {
        std::size_t n = std::strlen(word);
        if (t.compare(0, n, word) == 0 && (t.size() == n || std::strchr(" \\.=;", t[n]))) return true;
    }
    return false;
}

void RunInProcess(const std::string& command) {
    dos::BatchOptions o;
    bool echo = false;
    std::string chain;
    std::vector<std::string> chainArgs;
    dos::RunBatchLine(command, echo, o, chain, chainArgs, 0);
}

}  // namespace

void BindSwapEngine(SwapExecEntry entry, bool* useEmsSwap) {
    gSwapExec = entry;
    (void)useEmsSwap;   // the engine's UseEmsSwap is the one global; the pointer is kept for the call's shape
}

std::string SwapFilePath() {
    std::string dir = DosCommandLayer.SwapDir ? DosCommandLayer.SwapDir() : std::string();
    if (dir.empty()) dir = DosCommandLayer.StartDir ? DosCommandLayer.StartDir() : dos::CurrentDir();
    return dos::DirPrefix(dir) + SwapFileName;
}

void RunDosCommand(const std::string& command, bool pause) {
    auto& h = DosCommandLayer;
    if (command.size() > CommandMax) {
        if (h.Error) h.Error(CommandTooLongText);
        return;
    }
    bool swapMode = h.SwapMode && h.SwapMode();
    SwapExecEntry swap = gSwapExec ? gSwapExec : &EngineEntry;
    if (h.SuspendScreen) h.SuspendScreen();
    int result = 0;
    bool swapped = false;
    if (ChangesDosState(command)) {
        RunInProcess(command);
        if (pause) {
            Write(1, std::string("\r\n") + PressAnyKeyText);
            if (h.WaitKey) h.WaitKey();
            else ReadOneKey();
        }
    } else if (pause) {
        // Also for an empty line (OK in the DOS window): the shell runs it and
        // the user sees the result before the desktop comes back. Never swapped.
        if (command.empty()) RunHost({dos::ComSpecHost(), {"-c", ""}});
        else RunPlain(command);
        Write(1, std::string("\r\n") + PressAnyKeyText);
        if (h.WaitKey) h.WaitKey();
        else ReadOneKey();
    } else if (!command.empty()) {
        if (swapMode) {
            std::string path = SwapFilePath();
            result = path.size() > SwapPathMax ? -5 : swap(command, true, nullptr, path);
            swapped = true;
        } else {
            RunPlain(command);
        }
    } else {
        Write(1, std::string(ShellBannerText) + "\r\n");
        if (swapMode) {
            std::string path = SwapFilePath();
            result = path.size() > SwapPathMax ? -5 : swap(std::string(), true, nullptr, path);
            swapped = true;
        } else {
            RunPlain(std::string());
        }
    }
    if (h.ResumeScreen) h.ResumeScreen();
    if (swapped && result < 0) {
        if (h.SwapFailed) h.SwapFailed();
    } else if (swapped && result == 1 && SwapImageSaveFailed() && h.Error) {
        // A save that failed ran nothing: say so instead of coming back silently.
        h.Error("Unable to save the swap image");
    } else if (swapped && result == 1 && SwapCommandRefused() && h.Error) {
        // Only the command shell's path can be too long here: the line was checked above.
        h.Error(ComSpecTooLongText);
    }
}

void RunRestartBatchFile(const std::string& batchPath) {
    RunDosCommand(batchPath, false);
    // It has had its run: left behind, the launcher would run the entry once
    // more when the shell is left later.
    if (dos::IsFile(batchPath)) dos::DeleteFile(batchPath);
}
