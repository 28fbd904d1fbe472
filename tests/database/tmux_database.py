#!/usr/bin/env python3
"""The real tav in tmux with the databases.

    tmux_database.py TAV OVERLAY TAVDB CASE

two_processes: two tav on one start directory; the second one's open of the
Generic database, held by the first, waits, then shows the record manager's
error with Retry and Cancel and opens nothing; both end, and tavdb check
finds the files sound with the record the first one added.

small_terminal: 80x24, TERM=linux, LANG=C: the Users database from the File
menu by the mouse, a user added with a masked password, the order changed.

Exit code 77 (skipped) when tmux cannot run here.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, tmux_usable, wait_until  # noqa: E402

TAV, OVERLAY, TAVDB, CASE = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                             os.path.abspath(sys.argv[3]), sys.argv[4])
ENV = "ASAN_OPTIONS=detect_leaks=0"


def menu_bar(pane):
    wait_until(pane, lambda s: "File" in s.split("\n")[0], "the menu bar")


def tavdb(work, *args):
    return subprocess.run([TAVDB] + list(args), cwd=work, capture_output=True, text=True)


def two_processes(work):
    first = Pane(TAV, work, "db1", env=ENV)
    second_dir = os.path.join(work, "second")
    os.mkdir(second_dir)
    second = None
    try:
        menu_bar(first)
        first.keys("M-f", "g")
        first.wait_for("Generic Database", "Order: Sequential   0 Records")
        # A record: Program and Category are required.
        first.keys("A", "Tab", "WordStar", "Tab", "Tab", "Tab", "OTHER", "F2")
        first.wait_for("1 Records")
        second = Pane(TAV, second_dir, "db2", env=ENV, startdir=work)
        menu_bar(second)
        second.keys("M-f", "g")
        second.wait_for("Waiting for database TAVGEN to be unlocked...")
        s = second.wait_for("Fileblock lock attempt failed", "Retry")
        second.keys("Escape")
        s = wait_until(second, lambda t: "Fileblock lock attempt failed" not in t, "the box closed")
        assert "Generic Database" not in s and "Waiting for" not in s, s
        second.keys("M-x")
        assert second.ended() == 0
        # The first one still works on its files.
        first.keys("A", "Tab", "Lotus", "Tab", "Tab", "Tab", "SPRDSHET", "F2")
        first.wait_for("2 Records")
        first.keys("M-x")
        assert first.ended() == 0
    finally:
        if second:
            second.close()
        first.close()
    check = tavdb(work, "check", "TAVGEN")
    assert check.returncode == 0 and check.stdout.startswith("ok: "), check.stdout + check.stderr
    keys = tavdb(work, "keys", "TAVGEN", "2").stdout
    assert "LOTUS" in keys and "WORDSTAR" in keys, keys


def click(pane, x, y):
    """A left click at column x, row y (0-based), as the terminal sends it (SGR)."""
    pane.tmux("send-keys", "-t", "0", "-l", "\x1b[<0;%d;%dM" % (x + 1, y + 1))
    pane.tmux("send-keys", "-t", "0", "-l", "\x1b[<0;%d;%dm" % (x + 1, y + 1))


def small_terminal(work):
    pane = Pane(TAV, work, "db-small", env="TERM=linux LANG=C " + ENV, size=(80, 24))
    try:
        menu_bar(pane)
        # File, then User Database, by the mouse.
        click(pane, pane.screen().split("\n")[0].index("File"), 0)
        s = pane.wait_for("User Database")
        row = next(i for i, line in enumerate(s.split("\n")) if "User Database" in line)
        click(pane, s.split("\n")[row].index("User Database"), row)
        s = pane.wait_for("Order: Sequential   0 Records", "Programs", "Set Clock")
        pane.keys("A", "jdoe", "Tab", "John Doe", "Tab", "123456789", "Tab", "secret", "F2")
        s = pane.wait_for("1 Records", "******")
        assert "secret" not in s, s
        assert "123-45-6789" in s, s
        pane.keys("O", "Down", "Enter")
        pane.wait_for("Order: User ID   1 Records")
        pane.keys("M-x")
        assert pane.ended() == 0
    finally:
        pane.close()
    check = tavdb(work, "check", "TAVUSERS")
    assert check.returncode == 0 and check.stdout.startswith("ok: "), check.stdout + check.stderr
    with open(os.path.join(work, "TAVUSERS.DB3"), "rb") as f:
        assert b"secret" not in f.read()


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    work = make_start_dir(OVERLAY, config(options=0x0096), prefix="tav-db-")
    case = {"two_processes": two_processes, "small_terminal": small_terminal}[CASE]

    class Runner:
        def close(self):
            pass

    sys.exit(main(lambda _: case(work), work, Runner()))
