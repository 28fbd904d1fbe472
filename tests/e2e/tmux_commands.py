#!/usr/bin/env python3
"""Every command of every menu, reached by its keys in the real tav: each one
opens, shows or does something, and none answers "Not available in this
version". A table per menu: the keys, what must be on the screen afterwards
(or, for a command whose effect is elsewhere, what it leaves), and the keys
that close it again.

    tmux_commands.py TAV OVERLAY CASE

Commands whose routines arrive with work not done yet are marked with their
issue; while they still answer "Not available", that is printed, and once
they exist they are held to the same rule as the rest. Exit code 77
(skipped) when tmux cannot run here.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tavpane import SKIP, Pane, config, main, make_start_dir, menu, tmux_usable  # noqa: E402

TAV, OVERLAY, CASE = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
NOT_AVAILABLE = "Not available in this version"
CLOSE = ["M-w", "c"]  # Window, Close: the window in front


class Item:
    def __init__(self, name, keys, expect=None, close=("Escape",), pending=None, changes=None):
        self.name, self.keys, self.expect, self.close = name, keys, expect, list(close)
        self.pending = pending  # the issue that brings the routine
        self.changes = changes  # a file the command writes, when its effect is there


def desk(screen):
    """The screen without the bar's clock, which moves on by itself."""
    return screen.split("\n")[1:]


QUIET = []  # a command whose effect does not show (Copy to the clipboard, a
            # move among no records): it must only not answer "Not available"


def settled(pane):
    """The screen once it has stopped changing (a window still loading)."""
    last = desk(pane.attributes())
    for _ in range(30):
        time.sleep(0.15)
        now = desk(pane.attributes())
        if now == last:
            break
        last = now
    return pane.attributes()


def run(pane, items, pending, setup=None):
    for item in items:
        if setup:
            setup(pane)
        before = settled(pane)
        stamp = os.path.getmtime(item.changes) if item.changes and os.path.exists(item.changes) else None
        pane.keys(*item.keys)
        deadline = time.time() + (1 if item.expect == QUIET else 8)
        s = before
        while time.time() < deadline:
            time.sleep(0.1)
            s = pane.screen()
            if NOT_AVAILABLE in s:
                break
            if item.expect == QUIET:
                continue
            if item.expect is not None:
                if all(t in s for t in item.expect):
                    break
            elif item.changes:
                if os.path.exists(item.changes) and os.path.getmtime(item.changes) != stamp:
                    break
            elif desk(pane.attributes()) != desk(before):
                break
        if NOT_AVAILABLE in s:
            assert item.pending, "%s: %s\n%s" % (item.name, NOT_AVAILABLE, s)
            pending.append("%s (issue %d)" % (item.name, item.pending))
            pane.keys("Enter")
            pane.wait_for("F1 Help")
            continue
        if item.expect is not None:
            missing = [t for t in item.expect if t not in s]
            assert not missing, "%s: %r not on the screen:\n%s" % (item.name, missing, s)
        elif item.changes:
            assert os.path.exists(item.changes) and os.path.getmtime(item.changes) != stamp, \
                "%s: %s not written:\n%s" % (item.name, item.changes, s)
        elif item.expect != QUIET:
            assert desk(pane.attributes()) != desk(before), "%s: nothing happened:\n%s" % (item.name, s)
        if item.close:
            pane.keys(*item.close)
            time.sleep(0.3)


def report(pending):
    for p in pending:
        print("still not available:", p)


def main_menu(pane, work):
    pane.wait_for("F1 Help")
    pending = []
    run(pane, [
        Item("About/Order", ["F10", "Down", "a"], ["About", "Print"]),
        Item("Calculator", ["F10", "Down", "c"], ["Calculator"], CLOSE),
        Item("DOS Shell", ["F10", "Down", "d"], ["Dos Shell", "Dos Command"], CLOSE),
        Item("Calendar", ["F10", "Down", "l"], ["Calendar"], CLOSE),
        Item("System Info", ["F10", "Down", "s"], ["System Info", "Start directory"], CLOSE),
        Item("Menu Manager", ["M-f", "m"], ["E2E", "Probe"], CLOSE),
        Item("Tree/File", ["M-f", "t"], ["File Manager", "Origin:"], CLOSE),
        Item("Generic Database", ["M-f", "g"], ["Generic Database"], CLOSE),
        Item("Projects Database", ["M-f", "p"], ["Projects Database"], CLOSE),
        Item("Timelog Database", ["M-f", "l"], ["Timelog Database"], CLOSE),
        Item("User Database", ["M-f", "u"], ["User Database"], CLOSE),
        Item("Auto Menu Creation", ["M-u", "a"], ["Auto Menu Creation", "Menu name"]),
        Item("Color Selection", ["M-u", "c"], ["Colors", "Foreground"]),
        Item("Export Data", ["M-u", "d", "e"], ["Export Data", "Database"]),
        Item("Repair & Condense", ["M-u", "d", "r"], ["Repair & Condense", "renumbered"]),
        Item("Trim Timelog", ["M-u", "d", "t"], ["Trim Timelog", "before"]),
        Item("Environment", ["M-u", "e"], ["Environment", "Swap mode"]),
        Item("Format Disks", ["M-u", "f"]),
        Item("Password Change", ["M-u", "p"], ["Nobody is logged in"]),  # no users here
        Item("Database Upgrade", ["M-u", "u", "d"], ["Database Upgrade", "Nothing needs upgrading"]),
        Item("User Menu Upgrade", ["M-u", "u", "u"], ["User Menu Upgrade", "current layout"]),
        Item("the clock", ["F10", "Left", "Enter"], ["Date and Time", "Time"]),
    ], pending)

    # The Window menu works on windows: two of them, System Info in front.
    def two_windows(p):
        if "Calculator" not in p.screen():
            p.keys("M-c")
            p.wait_for("Calculator")
        if "System Info" not in p.screen():
            p.keys("M-s")
            p.wait_for("System Info")
    run(pane, [
        Item("Window Size/Move", ["M-w", "s"], ["Move/resize window"], ["Escape"]),
        Item("Window Zoom", ["M-w", "z"], None, ["M-w", "z"]),
        Item("Window Next", ["M-w", "n"]),
        Item("Window Cascade", ["M-w", "a"]),
        Item("Window Tile", ["M-w", "t"]),
        Item("Window List", ["M-w", "l"], ["Windows", "Calculator", "System Info"]),
        Item("Window Close", ["M-w", "c"], close=()),
        Item("Window Erase All", ["M-w", "e"], close=()),
    ], pending, two_windows)
    report(pending)
    leave(pane)  # Exit/Logoff: the program ends


def user_menu(pane, work):
    pane.wait_for("F1 Help")
    pane.keys("M-m")
    pane.wait_for("Probe")
    mnu = os.path.join(work, "TAV.MNU")
    pending = []

    def menu_open(p):
        if "Probe" not in p.screen() and "E2E" not in p.screen():
            p.keys("M-m")
            p.wait_for("E2E")
    run(pane, [
        Item("Open Menu", ["M-e", "o"], ["TAV.MNU"]),
        Item("Save Menu", ["M-e", "s"], None, close=(), changes=mnu),
        Item("Save As", ["M-e", "a"], ["Save As"]),
        Item("Cut Item", ["M-e", "c"], ["* TAV.MNU"], close=()),
        Item("Paste Item", ["M-e", "p"], ["Probe"], close=()),
        Item("Edit Item", ["M-e", "e"], ["Command", "Probe"]),
        Item("Title Change", ["M-e", "t"], ["New Menu Title"]),
        Item("Last Menu", ["M-e", "l"], ["No other menu has been used"], ["Enter"]),
        # The menu has changes (cut and pasted): it asks before it is replaced.
        Item("First Menu", ["M-e", "f"], ["Save changes made to TAV.MNU?"], ["n"]),
    ], pending, menu_open)
    report(pending)
    leave(pane)


def leave(pane):
    """Exit/Logoff; a window with changes asks first, and is told No."""
    pane.keys("M-f", "x")
    deadline = time.time() + 10
    while time.time() < deadline and not os.path.exists(os.path.join(pane.workdir, "rc.txt")):
        if "Save changes" in pane.screen():
            pane.keys("n")
        time.sleep(0.3)
    assert pane.ended() == 0


def in_front(p, title):
    """True when the window of that title is the active one (its frame is
    drawn with double lines)."""
    return ("═ %s ═" % title) in p.screen()


def bring_forward(p, title, open_keys):
    for _ in range(4):
        if in_front(p, title):
            return
        if title not in p.screen():
            break
        p.keys("M-w", "n")  # Window, Next
        time.sleep(0.3)
    if not in_front(p, title):
        p.keys(*open_keys)
        p.wait_for("═ %s ═" % title)


def file_manager_open(p, focus):
    if not in_front(p, "File Manager"):
        p.keys("M-t")
        p.wait_for("═ File Manager ═", "Origin:")
    p.keys(focus)
    time.sleep(0.2)


def file_manager(pane, work):
    pane.wait_for("F1 Help")
    printed = os.path.join(work, "PRINT.TXT")
    tre = os.path.join(work, "TAV.TRE")
    pending = []

    def tree(p):
        file_manager_open(p, "Left")
        p.keys("Home", "Down")  # SUB, below the drive
    run(pane, [
        Item("Add Floppy", ["M-e", "a"], QUIET, close=()),  # no floppy drive mapped here
        Item("Build Tree", ["M-e", "b"], None, close=(), changes=tre),
        Item("Delete Dir", ["M-e", "d"]),
        Item("Edit Disk", ["M-e", "e"]),  # a folder drive: it says what it can edit
        Item("File List", ["M-e", "f"], close=()),
        Item("Make Dir", ["M-e", "m"]),
        Item("Target", ["M-e", "t"], close=()),
        Item("Swap O/T", ["M-e", "s"], close=()),  # origin C:, target SUB: they change places
        Item("Origin", ["Up", "M-e", "o"], close=()),  # back to the drive (SUB is it now)
        Item("Print Directory Tree Only", ["M-e", "p", "d"], None, close=(), changes=printed),
        Item("Print Expanded File List", ["M-e", "p", "e"], None, close=(), changes=printed),
        Item("Print File Names Only", ["M-e", "p", "f"], None, close=(), changes=printed),
        Item("Rename Dir", ["M-e", "r"]),
        Item("Undelete", ["M-e", "u"]),
        Item("Verify Disk", ["M-e", "v"]),
        Item("Hide Dir", ["M-e", "h"], close=()),
    ], pending, tree)

    def files(p):
        file_manager_open(p, "Left")
        if "Origin: C:\\*.*" not in p.screen():  # the tree's commands moved it
            p.keys("Home", "M-e", "o")
            p.wait_for("Origin: C:\\*.*")
        p.keys("Right", "Home")  # AAA.TXT
    run(pane, [
        Item("Attributes", ["M-e", "a"]),
        Item("Block Attributes", ["M-e", "b", "a"]),
        Item("Block Copy Files", ["M-e", "b", "c"]),
        Item("Block Delete Files", ["M-e", "b", "d"]),
        Item("Block Move Files", ["M-e", "b", "m"]),
        Item("Block Newer Copy", ["M-e", "b", "n"]),
        Item("Block Rename Files", ["M-e", "b", "r"]),
        Item("Block Zero Out", ["M-e", "b", "z"]),
        Item("Tag & Down", ["M-e", "b", "b", "d"], close=()),
        Item("Tag & Up", ["End", "M-e", "b", "b", "t"], close=()),
        Item("Untag & Down", ["M-e", "b", "b", "n"], QUIET, close=()),
        Item("Untag & Up", ["M-e", "b", "b", "u"], QUIET, close=()),
        Item("Single Tag", ["M-e", "b", "b", "s"], close=()),
        Item("Prior Tags", ["M-e", "b", "b", "p"], QUIET, close=()),
        Item("Tag All", ["+"], close=()),
        Item("Untag All", ["-"], close=()),
        Item("Copy File", ["M-e", "c"]),
        Item("Delete File", ["M-e", "d"]),
        Item("Text Editor", ["M-e", "e", "t"], ["Edit: "], CLOSE),
        Item("New Text", ["M-e", "e", "n"], ["Edit: "], CLOSE),
        Item("Hex Editor", ["M-e", "e", "h"], ["AAA.TXT"], CLOSE),
        Item("Filter", ["M-e", "f"]),
        Item("Gather Files", ["M-e", "g"]),
        Item("Compress Files", ["M-e", "k", "c"]),
        Item("Decompress", ["M-e", "k", "d"]),
        Item("Selected Decompress", ["M-e", "k", "s"]),
        Item("Locate Text", ["M-e", "l"]),
        Item("Move File", ["M-e", "m"]),
        Item("Newer Copy", ["M-e", "n"]),
        Item("Print Expanded File List", ["M-e", "p", "e"], None, close=(), changes=printed),
        Item("Print File Names Only", ["M-e", "p", "f"], None, close=(), changes=printed),
        Item("Hex Mode Print", ["M-e", "p", "h"], None, close=(), changes=printed),
        Item("Laser 2 Column", ["M-e", "p", "l"], None, close=(), changes=printed),
        Item("Text Plain Print", ["M-e", "p", "t"], None, close=(), changes=printed),
        Item("Rename File", ["M-e", "r"]),
        Item("Sort Files", ["M-e", "s"]),
        Item("Tree List", ["M-e", "t"], close=()),
        Item("View File", ["M-e", "v"], ["a line of text"]),
        Item("Window Split", ["M-e", "w"]),
        Item("Zero Out", ["M-e", "z"]),
    ], pending, files)
    report(pending)
    leave(pane)


def file_manager_leaves(pane, work):
    """Goto Dir and Execute end the shell, leaving TAVCPROG.BAT behind."""
    pane.wait_for("F1 Help")
    batch = os.path.join(work, "TAVCPROG.BAT")
    for round, (keys, focus) in enumerate(((["M-e", "g"], "Left"), (["M-e", "x"], "Right"))):
        if os.path.exists(batch):
            os.remove(batch)
        file_manager_open(pane, focus)
        if focus == "Left":
            pane.keys("Home", "Down")  # SUB
        else:  # the one program, alone in the list
            pane.keys("M-e", "f")
            pane.wait_for("Filter")
            pane.keys("ZZ*.*", "Enter")
            pane.wait_for("ZZRUN.SH")
        time.sleep(0.2)
        pane.keys(*keys)
        assert pane.ended() == 0, pane.screen()
        assert os.path.exists(batch), "%s left no TAVCPROG.BAT" % keys
        for f in ("rc.txt", "stty.after"):
            os.remove(os.path.join(work, f))
        pane.close()
        # A server of its own: the one just ended may not be gone yet.
        pane.__init__(TAV, work, "cmd-leaves-%d" % round, env="ASAN_OPTIONS=detect_leaks=0")
        pane.wait_for("F1 Help")
    leave(pane)


def editors(pane, work):
    pane.wait_for("F1 Help")
    printed = os.path.join(work, "PRINT.TXT")
    text = os.path.join(work, "AAA.TXT")
    pending = []

    def focus_text(p):
        # The origin list's cursor on AAA.TXT: once saved, its backup
        # AAA.BAK is listed before it.
        p.keys("Home")
        time.sleep(0.2)
        if "AAA.BAK" in p.screen():
            p.keys("Down")

    def editor(p):
        if not in_front(p, "Edit: C:\\AAA.TXT"):
            if "Edit: C:\\AAA.TXT" not in p.screen():
                file_manager_open(p, "Right")
                focus_text(p)
            bring_forward(p, "Edit: C:\\AAA.TXT", ["M-e", "e", "t"])
    MARK = ["C-Home", "S-End"]
    dialog_close = ["Escape"]
    run(pane, [
        Item("Save", ["x", "BSpace", "M-e", "s"], None, close=(), changes=text),
        # The block commands with the first line marked.
        Item("Print Block", MARK + ["M-e", "n"], None, close=(), changes=printed),
        Item("Copy", MARK + ["M-e", "c"], QUIET, close=()),
        Item("Cut", MARK + ["M-e", "t"], close=()),
        Item("Paste", ["M-e", "p"], close=()),
        Item("Delete Block", MARK + ["M-e", "d"], close=()),
        Item("Search Again", ["M-e", "g"], ["Search string not found"], ["Enter"]),
        Item("Save and Close", ["M-e", "l"], close=()),
        Item("Save As", ["M-e", "a"], close=dialog_close),
        Item("Export Block", ["M-e", "e"], close=dialog_close),
        Item("Import File", ["M-e", "i"], close=dialog_close),
        Item("Find", ["M-e", "f"], close=dialog_close),
        Item("Replace", ["M-e", "r"], close=dialog_close),
    ], pending, editor)

    def hex_editor(p):
        hex_title = "Hex: C:\\AAA.TXT"
        if in_front(p, hex_title):
            return
        if "Edit: C:\\AAA.TXT" in p.screen():  # the text editor goes first
            bring_forward(p, "Edit: C:\\AAA.TXT", [])
            p.keys(*CLOSE)
            time.sleep(0.5)
            if "Save changes" in p.screen():
                p.keys("n")
        if hex_title not in p.screen():
            file_manager_open(p, "Right")
            focus_text(p)
        bring_forward(p, hex_title, ["M-e", "e", "h"])

    run(pane, [
        Item("Hex Reread", ["M-e", "r"], QUIET, close=()),
        Item("Hex Save", ["4", "1", "M-e", "s"], None, close=(), changes=text),
        Item("Hex Find Again", ["M-e", "a"], ["Search string not found"], ["Enter"]),
        Item("Hex Find", ["M-e", "f"]),
        Item("Hex Print Page", ["M-e", "p"], None, close=(), changes=printed),
        Item("Hex Save and Close", ["M-e", "l"], close=()),
    ], pending, hex_editor)
    report(pending)
    leave(pane)


def database(pane, work):
    pane.wait_for("F1 Help")
    pending = []

    def generic(p):
        if "Generic Database" not in p.screen():
            p.keys("M-f", "g")
            p.wait_for("Generic Database", "Records")
    run(pane, [
        Item("Add Records", ["M-e", "a"], ["(Add Mode)"], ["Escape"]),
        Item("Save/Done", ["M-e", "a", "F2"], QUIET, ["Escape"]),
        Item("Lookup Data", ["M-e", "a", "Tab", "Tab", "Tab", "Tab", "F3"], QUIET, ["Escape"]),
        # An empty database: browsing, deleting and editing find no record.
        Item("Browse Records", ["M-e", "b"], QUIET),
        Item("Delete Record", ["M-e", "d"], QUIET),
        Item("Edit Records", ["M-e", "e"], QUIET, ["Escape"]),
        Item("Find Record", ["M-e", "f"], QUIET, close=()),
        Item("Order/Sort", ["M-e", "o"]),
        Item("All Entries Detail", ["M-e", "r", "a"]),
        Item("Current Entry Detail", ["M-e", "r", "c"]),
        Item("Keyword Match", ["M-e", "r", "k"]),
        Item("Single Category", ["M-e", "r", "s"]),
        Item("Prev Record", ["M-e", "g", "p"], QUIET, close=()),
        Item("Next Record", ["M-e", "g", "n"], QUIET, close=()),
        Item("First Record", ["M-e", "g", "f"], QUIET, close=()),
        Item("Last Record", ["M-e", "g", "l"], QUIET, close=()),
    ], pending, generic)
    report(pending)
    leave(pane)


CASES = {"main_menu": main_menu, "user_menu": user_menu, "file_manager": file_manager,
         "file_manager_leaves": file_manager_leaves, "editors": editors, "database": database}


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    work = make_start_dir(OVERLAY, config(options=0x0096), prefix="tav-cmd-")
    os.mkdir(os.path.join(work, "SUB"))
    with open(os.path.join(work, "SUB", "NOTES.TXT"), "w") as f:
        f.write("a line in a folder\n")
    with open(os.path.join(work, "AAA.TXT"), "w") as f:
        f.write("a line of text\nand another\n")
    with open(os.path.join(work, "ZZRUN.SH"), "w") as f:  # the last file: a program
        f.write("#!/bin/sh\ntrue\n")
    os.chmod(os.path.join(work, "ZZRUN.SH"), 0o755)
    with open(os.path.join(work, "TAV.PRN"), "w") as f:
        f.write("LPT1=C:\\PRINT.TXT\r\n")
    with open(os.path.join(work, "TAV.MNU"), "wb") as f:
        f.write(menu([(b"Probe", b"", b"true", b"Runs true", b"C:\\SUB")]))
    pane = Pane(TAV, work, "cmd-" + CASE, env="ASAN_OPTIONS=detect_leaks=0")
    sys.exit(main(lambda p: CASES[CASE](p, work), work, pane))
