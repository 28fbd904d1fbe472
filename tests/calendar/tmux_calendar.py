#!/usr/bin/env python3
"""The real tav in tmux: Alt+L shows this month's six weeks as python's
calendar gives them, PgDn the next month's; a click on a day selects it.

    tmux_calendar.py TAV OVERLAY [utf8 | plain | swap]

utf8 runs at 80x24, plain with LANG=C and TERM=linux at 132x43; swap runs a
command from the DOS window in swap mode and finds the calendar where it
was. Exit code 77 (skipped) when tmux cannot run here.
"""
import calendar
import datetime
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, tmux_usable, wait_until  # noqa: E402

TAV, OVERLAY = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
MODE = sys.argv[3] if len(sys.argv) > 3 else "utf8"
PLAIN = MODE == "plain"


def six_weeks(year, month):
    """The grid's rows: python's weeks, Sunday first, widened to six with a
    week of the month before first when the month starts on a Sunday."""
    days = list(calendar.Calendar(6).itermonthdays3(year, month))
    if days[0] == (year, month, 1):
        first = datetime.date(year, month, 1)
        days = [((first - datetime.timedelta(days=k)).timetuple()[:3]) for k in range(7, 0, -1)] + days
    while len(days) < 42:
        y, m, d = days[-1]
        nxt = datetime.date(y, m, d) + datetime.timedelta(days=1)
        days.append(nxt.timetuple()[:3])
    return [" ".join("%3d" % d for _, _, d in days[w * 7:w * 7 + 7]) for w in range(6)]


def grid(screen):
    """(column and row of the weekday line, the heading, the six week rows)."""
    lines = screen.split("\n")
    row = next(i for i, line in enumerate(lines) if " Sun Mon Tue Wed Thu Fri Sat " in line)
    col = lines[row].index(" Sun Mon Tue Wed Thu Fri Sat ")
    heading = lines[row - 1][col:col + 29]
    weeks = [lines[row + 2 + w][col:col + 28].rstrip() for w in range(6)]
    return col, row, heading, weeks


def shows_month(pane, year, month):
    """Waits for the month's heading and its six weeks (the screen comes in
    pieces); the weekday line's column and row."""
    name = "%s %4d" % (calendar.month_name[month], year)
    expected = [w.rstrip() for w in six_weeks(year, month)]
    deadline = time.time() + 10
    while True:
        s = pane.screen()
        if name in s and " Sun Mon" in s:
            col, row, heading, weeks = grid(s)
            if name in heading and weeks == expected:
                return col, row
        if time.time() > deadline:
            raise AssertionError("%s not shown as\n%s\n%s" % (name, "\n".join(expected), s))
        time.sleep(0.05)


def selected_days(pane, row, col):
    """The numbers shown on a blue background in that screen row from col on
    (the selected day's colour)."""
    line = pane.attributes().split("\n")[row]
    cells, background = [], None
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if part.startswith("\x1b["):
            codes = part[2:-1].split(";") if part[2:-1] else ["0"]
            for c in codes:
                if c in ("0", "49"):
                    background = None
                elif c.startswith("4") and len(c) == 2:
                    background = c
            continue
        cells += [(ch, background) for ch in part]
    blue = "".join(ch if bg == "44" else " " for ch, bg in cells[col:col + 28])
    return blue.split()


def wait_selected(pane, row, col, day):
    """Waits until the day is the one selected in that row (the screen comes
    in pieces)."""
    deadline = time.time() + 10
    while selected_days(pane, row, col) != [day]:
        assert time.time() < deadline, "the %s not selected:\n%s" % (day, pane.attributes())
        time.sleep(0.05)


def calendar_case(pane):
    wait_until(pane, lambda s: "File" in s.split("\n")[0], "the menu bar")
    today = datetime.date.today()
    pane.keys("M-l")
    col, row = shows_month(pane, today.year, today.month)
    if PLAIN:
        rows = pane.screen().split("\n")
        assert len(rows) >= 43 and "Calendar" in "".join(rows), pane.screen()
    pane.keys("NPage")
    nxt = today.replace(day=1) + datetime.timedelta(days=31)
    shows_month(pane, nxt.year, nxt.month)
    # A click on the 15th selects it; Ctrl+Home comes back to today.
    weeks = six_weeks(nxt.year, nxt.month)
    week = next(w for w in range(6) if "15" in weeks[w].split())
    cell = weeks[week].split().index("15")
    x, y = col + cell * 4 + 2, row + 2 + week
    pane.keys("-l", "\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (x + 1, y + 1, x + 1, y + 1))
    wait_selected(pane, y, col, "15")
    pane.keys("C-Home")
    shows_month(pane, today.year, today.month)
    pane.keys("Escape")
    wait_until(pane, lambda s: " Sun Mon" not in s, "the calendar closed")
    pane.keys("M-x")
    rc = pane.ended()
    assert rc == 0, "exit code %d" % rc


def swap_case(pane):
    # The shell's memory goes to TAV.SWP while the command runs and comes
    # back: the calendar with it, on the month and day it showed.
    wait_until(pane, lambda s: "File" in s.split("\n")[0], "the menu bar")
    today = datetime.date.today()
    pane.keys("M-l")
    shows_month(pane, today.year, today.month)
    pane.keys("C-NPage", "C-NPage", "Home", "Right")  # the 2nd, two years on
    shows_month(pane, today.year + 2, today.month)
    pane.keys("M-d")
    pane.wait_for("Dos Command")
    pane.keys("-l", "echo swapped > run.txt")
    pane.keys("Enter")
    pane.wait_for("Press any key...")
    assert pane.wait_file("run.txt").strip() == "swapped"
    pane.keys("x")
    pane.wait_for("Dos Shell")
    pane.keys("Escape")
    col, row = shows_month(pane, today.year + 2, today.month)
    # The first 2 of the grid is the month's (the month before shows 23rd and later).
    weeks = six_weeks(today.year + 2, today.month)
    week = next(w for w in range(6) if "2" in weeks[w].split())
    wait_selected(pane, row + 2 + week, col, "2")
    pane.keys("M-x")
    rc = pane.ended()
    assert rc == 0, "exit code %d" % rc


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    options = 0x0096 | (0x0200 if MODE == "swap" else 0)
    work = make_start_dir(OVERLAY, config(options=options), prefix="tav-cal-")
    env = "ASAN_OPTIONS=detect_leaks=0"
    if PLAIN:
        env = "LANG=C LC_ALL=C TERM=linux " + env
    pane = Pane(TAV, work, "cal", env=env, size=(132, 43) if PLAIN else (80, 24))
    sys.exit(main(swap_case if MODE == "swap" else calendar_case, work, pane))
