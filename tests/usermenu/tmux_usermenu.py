#!/usr/bin/env python3
"""The real tav in tmux at 80x25: running user menu entries and DOS commands.

    tmux_usermenu.py TAV OVERLAY CASE

Each case makes a start directory (drive C) with its own TAV.CFG and TAV.MNU
(the menu written here field by field from its layout), starts tav through a
wrapper that keeps `stty -a` before and after, sends keys and reads the pane
and the files the commands leave. Exit code 77 (skipped) when tmux cannot run here.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import (SKIP, Pane, config, hint_line, main, make_start_dir, menu, stty_a_wrapper,  # noqa: E402
                     tmux_usable, wait_until)

TAV, OVERLAY, CASE = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
ARENA_KB = 12340  # a size no other mapping of the shell has
BAR = "TAV │ ≡  File"

def start(cfg, mnu):
    work = make_start_dir(OVERLAY, cfg, prefix="tav-um-")
    os.mkdir(os.path.join(work, "SUB"))
    with open(os.path.join(work, "TAV.MNU"), "wb") as f:
        f.write(mnu)
    env = "TAV_ARENA_KB=%d ASAN_OPTIONS=detect_leaks=0" % ARENA_KB
    return work, Pane(stty_a_wrapper(work, TAV), work, "um-" + CASE, env=env)


def leave(pane):
    """Alt+X; the exit code, and the terminal as it was before."""
    pane.keys("M-x")
    rc = pane.ended()
    assert rc == 0, rc
    before, after = pane.file("stty-a.before"), pane.file("stty-a.after")
    assert before == after, "terminal changed:\n%s\n%s" % (before, after)


WHERE = (b"Where am I", b"", b"pwd > where.txt; env > env.txt; stty -a > stty.inside",
         b"Writes the folder and environment", b"C:\\SUB")


def run_entry_swap(pane, work):
    # Swap mode: the entry runs while the shell is swapped out, and the
    # desktop comes back afterwards.
    pane.wait_for("Where am I")
    pane.keys("w")
    where = pane.wait_file("SUB/where.txt")
    assert where.strip() == os.path.join(work, "SUB"), where
    env = pane.wait_file("SUB/env.txt")
    assert "TAV_DRIVES=C=%s" % work in env, env
    assert "PATH=" in env, env
    inside = pane.wait_file("SUB/stty.inside")
    assert inside == pane.file("stty-a.before"), "the child got the terminal in another mode"
    s = pane.wait_for("Where am I")
    assert BAR in s and "F1 Help" in s, s
    leave(pane)


PROBE = (b"Probe swap", b"", b"sh probe.sh", b"Looks at the swapped-out shell", b"C:\\SUB")

# Run by the entry while the shell is swapped out: the swap file as the child
# sees it, and the shell's memory map at that moment.
PROBE_SCRIPT = """\
stat -c %s ../TAV.SWP > swp.txt 2>&1
p=$$
while [ "$(cat /proc/$p/comm)" != tav ]; do p=$(cut -d' ' -f4 /proc/$p/stat); done
cat /proc/$p/smaps > smaps.txt
"""


def tav_pid(pane):
    """tav among the pane's descendants (it runs under the stty wrapper)."""
    pid = pane.tmux("list-panes", "-F", "#{pane_pid}").stdout.split()[0]
    for _ in range(50):
        todo = [pid]
        while todo:
            p = todo.pop()
            try:
                children = open("/proc/%s/task/%s/children" % (p, p)).read().split()
            except FileNotFoundError:
                continue
            for c in children:
                if open("/proc/%s/comm" % c).read().strip() == "tav":
                    return c
            todo += children
        time.sleep(0.1)
    raise AssertionError("tav is not running")


def arena_rss_kb(smaps):
    """Resident KB of the arena: the one mapping of exactly ARENA_KB."""
    size = None
    for line in smaps.splitlines():
        if line.startswith("Size:"):
            size = int(line.split()[1])
        elif line.startswith("Rss:") and size == ARENA_KB:
            return int(line.split()[1])
    raise AssertionError("no mapping of %d KB in the shell" % ARENA_KB)


def swap_image(pane, work):
    # The child sees TAV.SWP holding the shell's image, the shell's memory
    # behind it is given back while the child runs and is there again
    # afterwards, and the file is gone.
    with open(os.path.join(work, "SUB", "probe.sh"), "w") as f:
        f.write(PROBE_SCRIPT)
    pane.wait_for("Probe swap")
    pid = tav_pid(pane)
    before = arena_rss_kb(open("/proc/%s/smaps" % pid).read())
    pane.keys("p")
    swp = int(pane.wait_file("SUB/swp.txt"))
    during = arena_rss_kb(pane.wait_file("SUB/smaps.txt"))
    pane.wait_for("Probe swap")
    after = arena_rss_kb(open("/proc/%s/smaps" % pid).read())
    print("image %d bytes; arena resident %d -> %d -> %d KB" % (swp, before, during, after))
    assert swp >= 4096, "an image of %d bytes is no shell" % swp
    assert before * 1024 >= swp, "the image is larger than what was resident"
    assert during == 0, "%d KB of the arena stayed resident while the child ran" % during
    assert after * 1024 >= swp, "the image did not come back"
    assert not os.path.exists(os.path.join(work, "TAV.SWP")), "TAV.SWP survived the run"
    leave(pane)


def password_refused(pane, work):
    pane.wait_for("Where am I")
    pane.keys("w")
    pane.wait_for("Password")
    pane.keys("n", "o", "p", "e")
    s = pane.wait_for("****")
    assert "nope" not in s, s
    pane.keys("Enter")
    pane.wait_for("Invalid password")
    pane.keys("Enter")
    pane.wait_gone("Invalid password")
    assert not os.path.exists(os.path.join(work, "TAVCPROG.BAT"))
    assert not os.path.exists(os.path.join(work, "SUB", "where.txt"))
    leave(pane)


def dos_window(pane, work):
    pane.wait_for("Where am I")
    pane.keys("M-d")
    pane.wait_for("Dos Command")
    pane.keys("-l", "pwd > dos.txt")
    pane.keys("Enter")
    pane.wait_for("Press any key...")
    assert pane.wait_file("dos.txt").strip() == work
    pane.keys("x")
    s = pane.wait_for("Dos Shell")
    assert BAR in s, s
    # Ctrl-C at the pause is a key like any other: the desktop comes back.
    os.remove(os.path.join(work, "dos.txt"))
    pane.keys("Enter")
    pane.wait_file("dos.txt")
    deadline = time.time() + 10
    while pane.screen().count("Press any key...") < 2 and time.time() < deadline:
        time.sleep(0.05)
    time.sleep(0.2)
    pane.keys("C-c")
    s = pane.wait_for("Dos Shell")
    assert BAR in s, s
    leave(pane)


def entry_dialog_enter_saves(pane, work):
    # Enter moves through the entry dialog's fields to OK and presses it; a
    # keypad Enter that comes as LF (C-j) does the same; F2 then saves.
    pane.wait_for("Where am I")
    pane.keys("C-e")
    pane.wait_for("Edit Menu Item", "F2 OK")
    pane.keys("C-y")
    pane.keys("-l", "Saved entry")
    # Title, command, folder, hint, password, tree, files: seven steps to OK.
    pane.keys("Enter", "Enter", "C-j", "Enter", "Enter", "Enter", "Enter")
    # On OK the dialog's own hint shows (each field has one of its own).
    wait_until(pane, lambda s: "Edit Menu Item" in s and
               hint_line(s).endswith("Edit the parameters for the selected user menu item"),
               "the dialog open with OK focused (left before OK?)")
    pane.keys("Enter")  # on OK
    s = pane.wait_for("Saved entry", "* TAV.MNU")
    assert "Edit Menu Item" not in s, s
    pane.keys("F2")
    pane.wait_for("  TAV.MNU")
    with open(os.path.join(work, "TAV.MNU"), "rb") as f:
        assert b"\x0bSaved entry" in f.read()
    leave(pane)


CASES = {
    "run_entry_swap": (config(options=0x009E | 0x0200), [WHERE]),
    "password_refused": (config(options2=0x0008), [WHERE[:1] + (b"pw",) + WHERE[2:]]),
    "dos_window": (config(), [WHERE]),
    "swap_image": (config(options=0x009E | 0x0200), [PROBE]),
    "entry_dialog_enter_saves": (config(), [WHERE]),
}


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    cfg, entries = CASES[CASE]
    work, pane = start(cfg, menu(entries))
    sys.exit(main(lambda p: globals()[CASE](p, work), work, pane))
