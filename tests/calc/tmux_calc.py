#!/usr/bin/env python3
"""The real tav in tmux at 80x25: Alt+C opens the calculator, a typed sum
shows on its display, a second Alt+C opens no second calculator; a log-off
closes it, for the next user may not be allowed it.

    tmux_calc.py TAV OVERLAY CASE

Exit code 77 (skipped) when tmux cannot run here.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, tmux_usable, wait_until  # noqa: E402

TAV, OVERLAY, CASE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]


def calculator(pane):
    wait_until(pane, lambda s: "File" in s.split("\n")[0], "the menu bar")
    pane.keys("M-c")
    pane.wait_for("Calculator", "Dec")
    # The window's help context gives the status line its hint.
    wait_until(pane, lambda s: "Use calculator like a pocket calculator" in s.split("\n")[24],
               "the calculator's hint")
    pane.keys("1", "2", "+", "3", "0", "=")
    s = pane.wait_for("42 =")
    lines = s.split("\n")
    # The result line is the box's third display line: 12 beside "+"
    # above it, then 30, then the result.
    row = next(i for i, line in enumerate(lines) if "42 =" in line)
    assert lines[row - 1].rstrip().endswith("30 +") or "30 +" in lines[row - 1], s
    assert "12" in lines[row - 2], s
    pane.keys("M-c")
    time.sleep(0.3)
    assert pane.screen().count("Calculator") == 1, pane.screen()
    pane.keys("M-x")
    rc = pane.ended()
    assert rc == 0, "exit code %d" % rc


def log_off(pane):
    # Without the right to leave, Alt+X logs off: the program stays, the
    # calculator goes.
    wait_until(pane, lambda s: "File" in s.split("\n")[0], "the menu bar")
    pane.keys("M-c")
    pane.wait_for("Calculator", "Dec")
    pane.keys("M-x")
    wait_until(pane, lambda s: "Calculator" not in s, "the calculator left open after the log-off")
    assert "File" in pane.screen().split("\n")[0], pane.screen()


CASES = {
    # case: (run, Rights1) with the defaults otherwise, no user menu kept open
    "calculator": (calculator, 0xFFFF),
    "log_off": (log_off, 0xFFFF & ~0x0800),
}


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    run, rights1 = CASES[CASE]
    work = make_start_dir(OVERLAY, config(options=0x0096, rights=(rights1, 0xFFFF, 0xFFFF, 0xFFFF)),
                          prefix="tav-calc-")
    pane = Pane(TAV, work, "calc-" + CASE, env="ASAN_OPTIONS=detect_leaks=0")
    sys.exit(main(run, work, pane))
