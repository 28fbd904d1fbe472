#!/usr/bin/env python3
"""The real tav in tmux on terminals of every kind: any size, a resize, a
locale without UTF-8, a terminal without an alternate screen.

    tmux_terminal.py TAV OVERLAY CASE

Exit code 77 (skipped) when tmux cannot run here.
"""
import sys
import time

from tavpane import (SKIP, Pane, cell_colours, config, main, make_start_dir, tmux_usable,
                     wait_until)

TAV, OVERLAY, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
STATUS = "F1 Help  F10 Menu"


def lines_of(screen, rows):
    lines = screen.split("\n")
    return lines + [""] * (rows - len(lines))


def desktop_fills(columns, rows):
    """The menu bar on the first row, the status line on the last, and the
    desktop's pattern in the last column of every row between."""
    def test(s):
        lines = lines_of(s, rows)
        return ("File" in lines[0] and STATUS in lines[rows - 1] and
                all(len(l) == columns and l.endswith("░") for l in lines[1:rows - 1]))
    return test


def case_lang_c_frames(p):
    # No UTF-8: the frames, the desktop and the bar's marks come through the
    # terminal's line-drawing set, nothing is lost or shown as '?'.
    s = wait_until(p, lambda s: "About" in s and STATUS in s, "no About box", read=p.shown)
    lines = s.split("\n")
    top = next(l for l in lines if "About" in l)
    assert top.strip("▒").startswith("┌") and top.strip("▒").endswith("┐"), top
    bottom = next(l for l in lines if "└" in l)
    assert bottom.strip("▒").endswith("┘") and "──────" in bottom, bottom
    assert sum(l.count("│") for l in lines) >= 2 * 12, s  # the box's sides
    assert lines[1] == "▒" * 80, lines[1]  # the desktop's pattern, shade as checker board
    assert lines[0].startswith("  TAV │ =  File"), lines[0]
    assert "?" not in s, s
    p.keys("Enter")
    p.keys("M-x")
    p.clean_exit()


def case_wide_pane(p):
    # 132 x 43: the desktop to the last column and row, the greeting centred.
    s = wait_until(p, lambda s: "About" in s and STATUS in s, "no About box", read=p.shown)
    top = next(l for l in s.split("\n") if "About" in l)
    left = len(top) - len(top.lstrip("░"))
    right = len(top) - len(top.rstrip("░"))
    assert abs(left - right) <= 1, (left, right, top)
    p.keys("Enter")
    wait_until(p, desktop_fills(132, 43), "the desktop does not fill 132 x 43", read=p.shown)
    p.keys("M-x")
    p.clean_exit()


def case_resize_relays(p):
    wait_until(p, desktop_fills(80, 25), "the desktop does not fill 80 x 25", read=p.shown)
    p.keys("M-d")  # the DOS window, a centred dialog
    wait_until(p, lambda s: "Dos Shell" in s, "no DOS window", read=p.shown)
    p.resize(100, 30)
    s = wait_until(p, lambda s: STATUS in lines_of(s, 30)[29] and lines_of(s, 30)[1].endswith("░")
                   and len(lines_of(s, 30)[1]) == 100, "not re-laid at 100 x 30", read=p.shown)
    top = next(l for l in s.split("\n") if "Dos Shell" in l)
    left = len(top) - len(top.lstrip("░"))
    right = len(top) - len(top.rstrip("░"))
    assert abs(left - right) <= 2, (left, right, top)  # still in the middle (a shadow is 2 wide)
    # Below 80 x 20: a notice, no cut desktop; keys wait.
    p.resize(60, 15)
    s = wait_until(p, lambda s: "needs a terminal of at least 80 x 20" in " ".join(s.split()),
                   "no notice at 60 x 15", read=p.shown)
    assert "░" not in s and "Dos Shell" not in s, s
    p.keys("Escape")  # would close the DOS window if it were acted on
    time.sleep(0.3)
    p.resize(80, 24)
    s = wait_until(p, lambda s: STATUS in lines_of(s, 24)[23] and "Dos Shell" in s,
                   "not back at 80 x 24 with the DOS window", read=p.shown)
    p.keys("Escape")
    wait_until(p, lambda s: "Dos Shell" not in s, "the DOS window did not close", read=p.shown)
    p.keys("M-x")
    p.clean_exit()


def case_term_linux_clear(p):
    # The Linux console has no alternate screen: on the way out the screen
    # is cleared and the cursor homed, so the prompt starts on a clean one.
    wait_until(p, lambda s: "File" in s and STATUS in s, "no desktop", read=p.shown)
    p.keys("M-x")
    p.clean_exit()
    s = p.screen()
    assert s.strip() == "", s
    assert p.cursor() == (0, 0), p.cursor()


def case_term_linux_colours(p):
    # The Linux console has 64 colour pairs: the menus' and dialogs' light
    # grey background is one of them, not black under black letters.
    wait_until(p, lambda s: "File" in s and STATUS in s, "no desktop", read=p.shown)
    p.keys("M-f")
    p.wait_for("Tree/File")

    def item_colours(attributes):
        for cells in cell_colours(attributes):
            text = "".join(ch for ch, _, _ in cells)
            if "Tree/File" in text:
                at = text.index("Tree/File")
                return {(fg, bg) for _, fg, bg in cells[at:at + 9]}
        return None

    colours = wait_until(p, lambda a: item_colours(a) is not None, "no Tree/File item",
                         read=p.attributes)
    # Black letters (the highlighted one red) on light grey.
    assert item_colours(colours) == {(30, 47), (31, 47)}, item_colours(colours)
    p.keys("Escape", "M-x")
    p.clean_exit()


CASES = {
    # case: (TAV.CFG, environment, size)
    "lang_c_frames": (None, "LANG=C LC_ALL=C", (80, 25)),
    "wide_pane": (None, "", (132, 43)),
    "resize_relays": (config(options=0x0096), "", (80, 25)),
    "term_linux_clear": (config(options=0x0096), "TERM=linux LANG=C LC_ALL=C", (80, 25)),
    "term_linux_colours": (config(options=0x0096), "TERM=linux LANG=C LC_ALL=C", (80, 24)),
}


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    cfg, env, size = CASES[CASE]
    work = make_start_dir(OVERLAY, cfg, prefix="tav-term-")
    pane = Pane(TAV, work, "term-" + CASE, env=env, size=size)
    sys.exit(main(globals()["case_" + CASE], work, pane))
