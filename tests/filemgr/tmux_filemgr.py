#!/usr/bin/env python3
"""The real tav under its launcher in tmux: the File Manager as a user meets it.

    tmux_filemgr.py TAV OVERLAY CASE

goto_dir: Alt+T, walk the tree to D:'s DEST, make it the target, tag two
files, copy them (checked with cmp), walk to DEST again and Goto Dir: tav
ends, the launcher's command shell opens in DEST after the batch file's
"Type "M" to return to Tavora", and `exit` brings the shell back; Alt+X
ends it all with the terminal as it was. Exit code 77 (skipped) when tmux
cannot run here.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, tmux_usable  # noqa: E402

TAV, OVERLAY, CASE = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
LAUNCHER = os.path.join(os.path.dirname(TAV), "tav-launch")
BAR = "TAV │ ≡  File"


def same(a, b):
    return subprocess.run(["cmp", "-s", a, b]).returncode == 0


def goto_dir(pane, work, d):
    pane.wait_for(BAR)
    pane.keys("M-t")
    pane.wait_for("File Manager", "Origin: C:\\*.*")
    # The tree: C:, SUB, D:, DEST. To DEST, and make it the target.
    pane.keys("Down", "Down", "Down", "t")
    pane.wait_for("Target: D:\\DEST\\*.*")
    # The origin list: A.TXT and B.TXT are its first two files. Shift+Down
    # tags and moves on.
    pane.keys("Right", "S-Down", "S-Down")
    pane.wait_for("2 tagged")
    pane.keys("C-c")
    for n in ("A.TXT", "B.TXT"):
        pane.wait_file(os.path.join("..", os.path.basename(d), "DEST", n))
        assert same(os.path.join(work, n), os.path.join(d, "DEST", n)), n
    pane.wait_for("Target: D:\\DEST\\*.*     ")
    # Back to the tree, down to DEST, Goto Dir.
    pane.keys("Left", "Down", "Down", "Down", "g")
    pane.wait_for('Type "M" to return to Tavora')
    pane.keys("pwd > where.txt", "Enter")
    where = pane.wait_file(os.path.join("..", os.path.basename(d), "DEST", "where.txt"))
    assert where.strip() == os.path.join(d, "DEST"), where
    assert os.path.exists(os.path.join(work, "TAV.TRE")), "the window was stored when tav ended"
    pane.keys("exit", "Enter")
    pane.wait_for(BAR)
    # Back in Tavora: the File Manager opens from TAV.TRE as it was.
    pane.keys("M-t")
    pane.wait_for("Target: D:\\DEST\\*.*")
    pane.keys("M-x")
    # Exit code 0 and the terminal as it was; stderr holds nothing but the
    # prompts of the command shell (whose errors go where the launcher's do).
    assert pane.ended() == 0
    err = pane.file("stderr.txt").replace("# ", "").replace("$ ", "").strip()
    assert err == "", err
    assert pane.file("stty.before") == pane.file("stty.after"), "terminal changed"


CASES = {"goto_dir": goto_dir}

if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    if not os.path.exists(LAUNCHER):
        print("tav-launch is not built beside tav: skipped")
        sys.exit(SKIP)
    work = make_start_dir(OVERLAY, config(options=0x009E & ~0x0008), prefix="tav-fm-")
    d = work + "-d"
    os.makedirs(os.path.join(d, "DEST"))
    os.mkdir(os.path.join(work, "SUB"))
    for n, text in (("A.TXT", "first file\n"), ("B.TXT", "second file\n" * 500)):
        with open(os.path.join(work, n), "w") as f:
            f.write(text)
    env = "TAV_DRIVES='C=%s;D=%s' SHELL=/bin/sh ASAN_OPTIONS=detect_leaks=0" % (work, d)
    pane = Pane(LAUNCHER, work, "fm-" + CASE, env=env)
    try:
        rc = main(lambda p: CASES[CASE](p, work, d), work, pane)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    sys.exit(rc)
