#!/usr/bin/env python3
"""The real tav in tmux at 80x25: Alt+C opens the calculator, a typed sum
shows on its display, a second Alt+C opens no second calculator.

    tmux_calc.py TAV OVERLAY

Exit code 77 (skipped) when tmux cannot run here.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

TAV, OVERLAY = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SKIP = 77


def tmux(socket, *args, check=True):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null"] + list(args),
                          capture_output=True, text=True, check=check)


def default_config():
    """A TAV.CFG with the defaults except that no user menu is kept open."""
    cfg = bytearray(628)
    cfg[0:2] = (0x0096).to_bytes(2, "little")
    cfg[4:8] = b"\x03ABC"
    cfg[31:34] = b"\x02AB"
    cfg[36:40] = b"\x03TAV"
    cfg[45:47] = (8).to_bytes(2, "little")
    for i in range(4):
        cfg[108 + 6 * i:114 + 6 * i] = bytes.fromhex("120008008c3b")
    cfg[262:270] = b"\xff" * 8
    return bytes(cfg)


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        return SKIP
    socket = "tav-calc-%d" % os.getpid()
    probe = tmux(socket + "-probe", "new-session", "-d", "true", check=False)
    if probe.returncode != 0:
        print("tmux cannot start a server here: skipped")
        return SKIP
    work = tempfile.mkdtemp(prefix="tav-calc-")
    shutil.copy(OVERLAY, os.path.join(work, "TAV.OVR"))
    with open(os.path.join(work, "TAV.CFG"), "wb") as f:
        f.write(default_config())
    script = os.path.join(work, "run.sh")
    with open(script, "w") as f:
        f.write("cd '%s'\nTAV_DRIVES='C=%s' ASAN_OPTIONS=detect_leaks=0 '%s' 2> stderr.txt\n"
                "echo $? > rc.txt\nsleep 30\n" % (work, work, TAV))

    def screen():
        return tmux(socket, "capture-pane", "-p", "-t", "0").stdout

    def wait_for(test, what, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = screen()
            if test(s):
                return s
            time.sleep(0.05)
        raise AssertionError("%s not on the screen:\n%s" % (what, screen()))

    def keys(*k):
        tmux(socket, "send-keys", "-t", "0", *k)

    try:
        tmux(socket, "new-session", "-d", "-x", "80", "-y", "25", "sh " + script)
        wait_for(lambda s: "File" in s.split("\n")[0], "the menu bar")
        keys("M-c")
        wait_for(lambda s: "Calculator" in s and "Dec" in s, "the calculator")
        # The window's help context gives the status line its hint.
        wait_for(lambda s: "Use calculator like a pocket calculator" in s.split("\n")[24],
                 "the calculator's hint")
        keys("1", "2", "+", "3", "0", "=")
        s = wait_for(lambda s: "42 =" in s, "the result 42")
        lines = s.split("\n")
        # The result line is the box's third display line: 12 beside "+"
        # above it, then 30, then the result.
        row = next(i for i, line in enumerate(lines) if "42 =" in line)
        assert lines[row - 1].rstrip().endswith("30 +") or "30 +" in lines[row - 1], s
        assert "12" in lines[row - 2], s
        keys("M-c")
        time.sleep(0.3)
        assert screen().count("Calculator") == 1, screen()
        keys("M-x")
        rc = os.path.join(work, "rc.txt")
        deadline = time.time() + 10
        while not os.path.exists(rc) and time.time() < deadline:
            time.sleep(0.05)
        assert os.path.exists(rc), "tav did not end:\n" + screen()
        time.sleep(0.1)
        with open(rc) as f:
            assert f.read().strip() == "0"
    except AssertionError as e:
        print("FAILED:", e)
        return 1
    finally:
        tmux(socket, "kill-server", check=False)
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
