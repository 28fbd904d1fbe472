#!/usr/bin/env python3
"""The editor window on the real terminal in tmux: a file opened, typed
into, saved and compared on disk; the calculator's Export pasted into it.

    tmux_editor.py PROGRAM OVERLAY [plain]

PROGRAM is the shell with the editors that opens TAV_OPEN at start. With
"plain" the terminal is TERM=linux in the C locale. Exit code 77 (skipped)
when tmux cannot run here.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, tmux_usable  # noqa: E402

PROGRAM, OVERLAY = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
PLAIN = len(sys.argv) > 3 and sys.argv[3] == "plain"


def wait_disk(path, want, pane, timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        with open(path, "rb") as f:
            got = f.read()
        if got == want:
            return
        time.sleep(0.05)
    raise AssertionError("%s holds %r, not %r\n%s" % (path, got, want, pane.screen()))


def edit(pane):
    note = os.path.join(pane.workdir, "NOTE.TXT")
    pane.wait_for("Edit: C:\\NOTE.TXT", "first line", " 1:1 " if not PLAIN else "1:1")
    pane.keys("End", " and more", "Down", "Home", "Enter", "Up")
    pane.keys("new line")
    pane.wait_for("new line", "first line and more")
    pane.keys("F2")
    wait_disk(note, b"first line and more\nnew line\nsecond\n", pane)
    # The calculator's Export lands at the cursor of the editor.
    pane.keys("C-PageDown", "total: ")
    pane.keys("M-c")
    pane.wait_for("Calculator")
    pane.keys("6", "*", "7", "=")
    pane.wait_for("42 =")
    pane.keys("x")
    time.sleep(0.2)
    pane.keys("Escape")
    pane.wait_for("total: 42")
    pane.keys("F2")
    wait_disk(note, b"first line and more\nnew line\nsecond\ntotal: 42", pane)
    # Shift+Left marks, Ctrl+K Y deletes, and closing asks about the change.
    pane.keys("S-Left", "S-Left", "C-k", "y")
    pane.wait_for("4:8")  # the indicator: line 4, column 8
    pane.keys("Escape")
    pane.wait_for("Save changes made to C:\\NOTE.TXT?")
    pane.keys("y")
    wait_disk(note, b"first line and more\nnew line\nsecond\ntotal: ", pane)
    with open(os.path.join(pane.workdir, "NOTE.BAK"), "rb") as f:
        assert f.read() == b"first line and more\nnew line\nsecond\ntotal: 42"
    pane.keys("M-x")
    pane.clean_exit()


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    work = make_start_dir(OVERLAY, config(options=0x0096), prefix="tav-edit-")
    with open(os.path.join(work, "NOTE.TXT"), "wb") as f:
        f.write(b"first line\nsecond\n")
    env = "TAV_OPEN='C:/NOTE.TXT' ASAN_OPTIONS=detect_leaks=0"
    if PLAIN:
        env = "LANG=C LC_ALL=C TERM=linux " + env
    pane = Pane(PROGRAM, work, "edit", env=env)
    sys.exit(main(edit, work, pane))
