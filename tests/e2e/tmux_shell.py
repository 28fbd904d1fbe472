#!/usr/bin/env python3
"""The real tav in tmux at 80x25: what a user sees and how it ends.

    tmux_shell.py TAV OVERLAY CASE

Each case starts tav in a fresh start directory (drive C), sends keys,
reads the pane. Exit code 77 (skipped) when tmux cannot run here.
"""
import re
import sys
import time

from tavpane import SKIP, Pane, config, main, make_start_dir, tmux_usable

TAV, OVERLAY, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
BAR = "TAV │ ≡  File  Edit  Utilities  Window"
STATUS = "F1 Help  F10 Menu"


def start(first_start=False):
    # Any configuration file means "not the first start"; this one has the
    # defaults except that no user menu is kept open.
    cfg = None if first_start else config(options=0x0096)
    work = make_start_dir(OVERLAY, cfg)
    return Pane(TAV, work, "e2e-" + CASE), work


def case_bar_and_status(p):
    s = p.wait_for(BAR, STATUS)
    lines = s.split("\n")
    assert BAR in lines[0], lines[0]
    assert STATUS in lines[24], lines[24]
    p.keys("M-x")
    p.clean_exit()


def case_alt_f_and_hot_key(p):
    p.wait_for(BAR)
    p.keys("M-f")
    s = p.wait_for("Menu Manager", "Tree/File", "Generic Database", "Exit/Logoff",
                   "Work with user-defined menus")
    # The hint of the highlighted item is on the status line.
    assert "Work with user-defined menus" in s.split("\n")[24], s
    # "t" is Tree/File's hot letter: the File Manager opens; Esc closes it.
    p.keys("t")
    p.wait_for("File Manager", "Origin: C:")
    p.keys("Escape")
    p.keys("M-x")
    p.clean_exit()


def case_help_without_help_file(p):
    p.wait_for(BAR)
    p.keys("F1")
    p.wait_for("Error", "Unable to open help file")
    p.keys("Enter")
    p.keys("M-x")
    p.clean_exit()


def case_first_start_about(p):
    p.wait_for("About", "Tavora")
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


def shadow_right_of_box(p):
    """The escape sequences in front of the two desktop cells right of the
    File box's first item line, or None while they are not drawn yet."""
    line = p.attributes().split("\n")[2]
    if "│" not in line:
        return None
    m = re.match(r"((?:\x1b\[[0-9;]*m)*)░░", line[line.rindex("│") + 1:])
    return m.group(1) if m else None


def case_menu_casts_shadow(p):
    p.wait_for(BAR)
    p.keys("M-f")
    p.wait_for("Menu Manager", "Work with user-defined menus")
    # Two desktop cells darkened (dark grey on black), the pattern kept.
    dark = re.compile(r"\x1b\[(?:[0-9;]*;)?(?:90|38;5;8)[;m]")
    deadline = time.time() + 10
    seen = None
    while time.time() < deadline:
        seen = shadow_right_of_box(p)
        if seen is not None and dark.search(seen):
            break
        time.sleep(0.05)
    assert seen is not None and dark.search(seen), repr(seen)
    # "x" is the File menu's hot letter for Exit/Logoff.
    p.keys("x")
    p.clean_exit()


CASES = {
    "bar_and_status": (case_bar_and_status, False),
    "alt_f_and_hot_key": (case_alt_f_and_hot_key, False),
    "help_without_help_file": (case_help_without_help_file, False),
    "first_start_about": (case_first_start_about, True),
    "exit_restores_terminal": (case_exit_restores_terminal, False),
    "menu_casts_shadow": (case_menu_casts_shadow, False),
}


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    run, first = CASES[CASE]
    pane, work = start(first)
    sys.exit(main(run, work, pane))
