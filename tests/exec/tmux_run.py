#!/usr/bin/env python3
"""Running programs as a user does, in tmux at 80x25: the launcher bringing
the shell back after entries, the DOS window's lines, a drive whose folder is
missing, and the shell stopped by a signal while a program runs.

    tmux_run.py TAV OVERLAY CASE

Each case makes a start directory (drive C) with its TAV.CFG and TAV.MNU and
starts tav, or tav-launch beside it, between two `stty -a`. Exit code 77
(skipped) when tmux cannot run here.
"""
import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, menu, stty_a_wrapper, tmux_usable  # noqa: E402

TAV, OVERLAY, CASE = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
LAUNCH = os.path.join(os.path.dirname(TAV), "tav-launch")
BAR = "TAV │ ≡  File"
SWAP = 0x0200

def entry(title, command, folder=b"C:\\"):
    return (title, b"", command, b"", folder)


def start(program, cfg, entries, drives="", shell="/bin/sh"):
    work = make_start_dir(OVERLAY, cfg, prefix="tav-run-")
    os.mkdir(os.path.join(work, "PROGS"))
    with open(os.path.join(work, "PROGS", "hello"), "w") as f:
        f.write('#!/bin/sh\necho "$@" > said.txt\n')
    os.chmod(os.path.join(work, "PROGS", "hello"), 0o755)
    with open(os.path.join(work, "TAV.MNU"), "wb") as f:
        f.write(menu(entries))
    with open(os.path.join(work, "TOOLS.MNU"), "wb") as f:
        f.write(menu([entry(b"Back", b"TAV.MNU"), entry(b"Nothing", b"")], title=b"Tools"))
    env = "ASAN_OPTIONS=detect_leaks=0 SHELL=%s" % shell
    return work, Pane(stty_a_wrapper(work, program), work, "run-" + CASE, env=env, drives=drives)


def wait_path(path, timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path):
            return
        time.sleep(0.05)
    raise AssertionError("%s never appeared" % path)


def same_terminal(pane):
    before, after = pane.file("stty-a.before"), pane.file("stty-a.after")
    assert before == after, "terminal changed:\n%s\n%s" % (before, after)


def leave(pane):
    pane.keys("M-x")
    rc = pane.ended()
    assert rc == 0, rc
    same_terminal(pane)
    assert "Bad command" not in pane.screen(), pane.screen()


def launcher_entries(pane, work):
    # No swap mode: every entry ends the shell and the launcher brings it back.
    pane.wait_for("Program here")
    pane.keys("L")
    wait_path(os.path.join(work, "RAN.FLG"))
    s = pane.wait_for("Program here", BAR)
    assert "Type EXIT" not in s, s  # no prompt the entry did not ask for
    pane.keys("P")
    wait_path(os.path.join(work, "PROGS", "said.txt"))
    assert pane.file("PROGS/said.txt") == "there\n"
    pane.wait_for("Program here")
    # A host line with % runs as written.
    pane.keys("Y")
    wait_path(os.path.join(work, "year.txt"))
    assert pane.file("year.txt").strip() == time.strftime("%Y"), pane.file("year.txt")
    pane.wait_for("Program here")
    # Menus of menus: an entry naming another menu file opens it; its entry
    # naming the first one goes back.
    pane.keys("T")
    pane.wait_for("Tools", "Back", "Nothing")
    pane.keys("B")
    pane.wait_for("Program here")
    leave(pane)


def dos_window_lines(pane, work):
    pane.wait_for(BAR)
    pane.keys("M-d")
    pane.wait_for("Dos Command")
    pane.keys("-l", "ECHO one")
    pane.keys("Enter")
    pane.wait_for("Press any key...")
    pane.keys("x")
    pane.wait_for("Dos Shell")
    pane.keys("C-y")
    pane.keys("-l", "echo two; echo three")  # a line for the host shell
    pane.keys("Enter")
    s = pane.wait_for("three")
    lines = [l.rstrip() for l in s.split("\n")]
    # Each output starts a line of its own; no "Press any key..." is overwritten.
    assert "one" in lines and "two" in lines and "three" in lines, s
    assert "Press any key..." in lines, s
    pane.keys("x")
    pane.wait_for("Dos Shell")
    # A drive whose folder is missing: refused with DOS's message, the window
    # stays in its folder, and the shell runs on.
    for line, said in (("F:", "Not ready reading drive F"), ("CD E:\\", "Invalid drive")):
        pane.keys("C-y")
        pane.keys("-l", line)
        pane.keys("Enter")
        pane.wait_for(said)
        pane.keys("x")
        s = pane.wait_for("Dos Shell")
        assert "F:\\" not in s, s
    # EXIT leaves the DOS window; the Shell button's prompt takes EXIT too.
    pane.keys("C-y")
    pane.keys("-l", "exit")
    pane.keys("Enter")
    deadline = time.time() + 10
    while "Dos Command" in pane.screen() and time.time() < deadline:
        time.sleep(0.05)
    assert "Dos Command" not in pane.screen(), pane.screen()
    pane.keys("M-d")
    pane.wait_for("Dos Command")
    pane.keys("F2")
    pane.wait_for("Type EXIT to return to Tavora...")
    time.sleep(0.3)
    pane.keys("-l", "EXIT")
    pane.keys("Enter")
    pane.wait_for("Dos Shell", BAR)
    leave(pane)


def process_tree(root):
    """pid -> (name, state) of root and everything below it."""
    found, todo = {}, [str(root)]
    while todo:
        pid = todo.pop()
        try:
            with open("/proc/%s/stat" % pid) as f:
                stat = f.read()
            with open("/proc/%s/task/%s/children" % (pid, pid)) as f:
                todo += f.read().split()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        found[int(pid)] = (name, stat[stat.rindex(")") + 2])
    return found


def stop_while_running(pane, work, target, sig, how):
    """A program runs (an entry, or the interactive shell); then sig goes to
    tav or tav-launch. Everything of the run ends, none stops, TAV.SWP goes,
    the terminal is as before."""
    pane.wait_for("Program here")
    if how == "shell":
        pane.keys("M-d")
        pane.wait_for("Dos Command")
        pane.keys("F2")
        pane.wait_for("Type EXIT to return to Tavora...")
    else:
        pane.keys("S")
    pane_pid = int(pane.tmux("list-panes", "-F", "#{pane_pid}").stdout.split()[0])
    deadline = time.time() + 10
    while time.time() < deadline:
        tree = process_tree(pane_pid)
        names = [n for n, _ in tree.values()]
        if "tav" in names and ("sleep" in names or how == "shell" and names.count("sh") + names.count("bash") > 2):
            break
        time.sleep(0.1)
    time.sleep(0.5)
    tree = process_tree(pane_pid)
    victim = [p for p, (n, _) in tree.items() if n == target]
    assert victim, tree
    os.kill(victim[0], sig)
    rc = pane.ended(timeout=15)
    assert rc != 0, "the run ended as if nothing happened"
    same_terminal(pane)
    for p, (name, _) in tree.items():
        if p == pane_pid:
            continue
        try:
            with open("/proc/%d/stat" % p) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue  # gone, as it should be
        raise AssertionError("%s (%d) is still there, state %s" % (name, p, state))
    assert not os.path.exists(os.path.join(work, "TAV.SWP")), "TAV.SWP survived"


MENU = [entry(b"Low", b"echo low; touch RAN.FLG"), entry(b"Program here", b"HELLO there", b"C:\\PROGS"),
        entry(b"Tools menu", b"TOOLS.MNU"), entry(b"Sleeper", b"sleep 300"), entry(b"Year", b"date +%Y > year.txt")]

CASES = {
    "launcher_entries": (LAUNCH, config(), launcher_entries),
    "dos_window_lines": (TAV, config(options=0x0096), dos_window_lines),  # no menu kept open
    "term_tav_swapped_shell": (LAUNCH, config(options=0x009E | SWAP),
                               lambda p, w: stop_while_running(p, w, "tav", signal.SIGTERM, "shell")),
    "hup_launch_swapped_shell": (LAUNCH, config(options=0x009E | SWAP),
                                 lambda p, w: stop_while_running(p, w, "tav-launch", signal.SIGHUP, "shell")),
    "term_launch_entry": (LAUNCH, config(),
                          lambda p, w: stop_while_running(p, w, "tav-launch", signal.SIGTERM, "entry")),
    "hup_tav_swapped_entry": (LAUNCH, config(options=0x009E | SWAP),
                              lambda p, w: stop_while_running(p, w, "tav", signal.SIGHUP, "entry")),
}


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    program, cfg, run = CASES[CASE]
    shell = shutil.which("bash") or "/bin/sh"  # bash takes the terminal's foreground, as users' shells do
    work, pane = start(program, cfg, MENU, drives="F=/nonexistent/tav-run-missing", shell=shell)
    sys.exit(main(lambda p: run(p, work), work, pane))
