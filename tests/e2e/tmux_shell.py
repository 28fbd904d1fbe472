#!/usr/bin/env python3
"""The real tav in tmux at 80x25: what a user sees and how it ends.

    tmux_shell.py TAV OVERLAY CASE

Each case starts tav in a fresh start directory (drive C), sends keys,
reads the pane. Exit code 77 (skipped) when tmux cannot run here.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

TAV, OVERLAY, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
SKIP = 77
BAR = "TAV │ ≡  File  Edit  Utilities  Window"
STATUS = "F1 Help  F10 Menu"


class Pane:
    def __init__(self, workdir):
        self.socket = "tav-e2e-%d-%s" % (os.getpid(), CASE)
        self.workdir = workdir
        # The wrapper keeps the terminal settings before and after and the
        # exit code, then waits so that the pane can still be read.
        script = os.path.join(workdir, "run.sh")
        with open(script, "w") as f:
            f.write(
                "cd '%s'\n"
                "stty -g > stty.before\n"
                "TAV_DRIVES='C=%s' '%s' 2> stderr.txt\n"
                "echo $? > rc.txt\n"
                "stty -g > stty.after\n"
                "sleep 30\n" % (workdir, workdir, TAV))
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", "sh " + script)

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                              capture_output=True, text=True, check=check)

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "0").stdout

    def wait_for(self, text, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = self.screen()
            if text in s:
                return s
            time.sleep(0.05)
        raise AssertionError("%r not on the screen:\n%s" % (text, self.screen()))

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "0", *keys)

    def ended(self, timeout=10.0):
        rc = os.path.join(self.workdir, "rc.txt")
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(rc) and os.path.exists(os.path.join(self.workdir, "stty.after")):
                time.sleep(0.1)
                with open(rc) as f:
                    return int(f.read().strip())
            time.sleep(0.05)
        raise AssertionError("tav did not end:\n" + self.screen())

    def clean_exit(self):
        # Exit code 0 and nothing on stderr (the sanitizers report there).
        rc = self.ended()
        assert rc == 0, "exit code %d" % rc
        err = self.file("stderr.txt")
        assert err == "", err

    def file(self, name):
        with open(os.path.join(self.workdir, name)) as f:
            return f.read()

    def close(self):
        self.tmux("kill-server", check=False)


def start(first_start=False):
    work = tempfile.mkdtemp(prefix="tav-e2e-")
    shutil.copy(OVERLAY, os.path.join(work, "TAV.OVR"))
    if not first_start:
        # Any configuration file means "not the first start"; this one has
        # the defaults except that no user menu is kept open.
        cfg = bytearray(628)
        cfg[0:2] = (0x0096).to_bytes(2, "little")
        cfg[4:8] = b"\x03ABC"
        cfg[31:34] = b"\x02AB"
        cfg[36:40] = b"\x03TAV"
        cfg[45:47] = (8).to_bytes(2, "little")
        for i in range(4):
            cfg[108 + 6 * i:114 + 6 * i] = bytes.fromhex("120008008c3b")
        cfg[262:270] = b"\xff" * 8
        with open(os.path.join(work, "TAV.CFG"), "wb") as f:
            f.write(cfg)
    return Pane(work), work


def case_bar_and_status(p):
    s = p.wait_for(BAR)
    lines = s.split("\n")
    assert BAR in lines[0], lines[0]
    assert STATUS in lines[24], lines[24]
    p.keys("M-x")
    p.clean_exit()


def case_alt_f_and_hot_key(p):
    p.wait_for(BAR)
    p.keys("M-f")
    s = p.wait_for("Menu Manager")
    for item in ("Tree/File", "Generic Database", "Exit/Logoff"):
        assert item in s, s
    # The hint of the highlighted item is on the status line.
    assert "Work with user-defined menus" in s.split("\n")[24], s
    # "t" is Tree/File's hot letter: its routine is not in this build.
    p.keys("t")
    s = p.wait_for("Information")
    assert "Not available in this version" in s, s
    p.keys("Enter")
    p.keys("M-x")
    p.clean_exit()


def case_help_without_help_file(p):
    p.wait_for(BAR)
    p.keys("F1")
    s = p.wait_for("Unable to open help file")
    assert "Error" in s, s
    p.keys("Enter")
    p.keys("M-x")
    p.clean_exit()


def case_first_start_about(p):
    s = p.wait_for("About")
    assert "Tavora" in s, s
    p.keys("Enter")
    p.keys("M-x")
    p.clean_exit()


def case_exit_restores_terminal(p):
    p.wait_for(BAR)
    p.keys("M-x")
    p.clean_exit()
    assert p.file("stty.before") == p.file("stty.after")
    s = p.screen()
    assert "File  Edit" not in s, s  # the shell's screen is gone


CASES = {
    "bar_and_status": (case_bar_and_status, False),
    "alt_f_and_hot_key": (case_alt_f_and_hot_key, False),
    "help_without_help_file": (case_help_without_help_file, False),
    "first_start_about": (case_first_start_about, True),
    "exit_restores_terminal": (case_exit_restores_terminal, False),
}


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        return SKIP
    probe = subprocess.run(["tmux", "-L", "tav-e2e-probe-%d" % os.getpid(), "-f", "/dev/null",
                            "new-session", "-d", "true"], capture_output=True)
    if probe.returncode != 0:
        print("tmux cannot start a server here: skipped")
        return SKIP
    run, first = CASES[CASE]
    pane, work = start(first)
    try:
        run(pane)
    except AssertionError as e:
        print("FAILED:", e)
        return 1
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
