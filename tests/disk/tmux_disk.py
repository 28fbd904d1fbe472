#!/usr/bin/env python3
"""The disk editor and Format Disks on the real terminal in tmux.

    tmux_disk.py PROGRAM OVERLAY FIXTURES CASE

PROGRAM is the shell with the disk routines that opens TAV_OPEN at start,
or (filemgr) the real tav. CASE: edit (a sector changed by keys and the
mouse, written, the map and the owner), plain (the same screens with
TERM=linux in the C locale), format (a floppy image formatted, then checked
by fsck.fat where installed), filemgr (an image drive's tree and files in the
File Manager, Edit Disk, and the file map of the origin list's file),
undelete (a deleted file given back in the File Manager, then Verify Disk;
the image checked by fsck.fat and read back by mtype where installed).
Exit code 77 (skipped) when tmux cannot run here.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, tmux_usable  # noqa: E402

PROGRAM, OVERLAY, FIXTURES, CASE = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                                    os.path.abspath(sys.argv[3]), sys.argv[4])


def sector(path, n, count=16):
    with open(path, "rb") as f:
        f.seek(n * 512)
        return f.read(count)


def wait_sector(path, n, want, pane, timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if sector(path, n, len(want)) == want:
            return
        time.sleep(0.05)
    raise AssertionError("sector %d holds %r, not %r\n%s" % (n, sector(path, n), want, pane.screen()))


def click(pane, x, y):
    """A left click at the 1-based cell, as the terminal reports it (SGR)."""
    pane.tmux("send-keys", "-t", "0", "-l", "\x1b[<0;%d;%dM" % (x, y))
    pane.tmux("send-keys", "-t", "0", "-l", "\x1b[<0;%d;%dm" % (x, y))


def edit(pane, image):
    pane.wait_for("Disk Editor A:", "Sector 0 of 2880  Boot Record", "000  EB 3C 90")
    pane.keys("F8")
    pane.wait_for("Goto Sector")
    pane.keys("C-y", "1500", "Enter")
    pane.wait_for("Sector 1500 of 2880  Cluster 1469")
    pane.keys("4", "1", "Tab", "Z")
    pane.wait_for("Changed", "AZ")
    pane.keys("F2")
    pane.wait_for("Write sector 1500 to drive A:?")
    pane.keys("y")
    wait_sector(image, 1500, b"AZ", pane)
    # The pair of byte 23h (row 020, its fourth pair) under the mouse.
    click(pane, 1 + 1 + 5 + 3 * 3 + 1, 1 + 1 + 1 + 1 + 2)
    pane.wait_for("Offset 023")
    # The map from the boot sector: one column on is cell 16, clusters
    # 18-21, sector 49.
    pane.keys("C-PageUp")
    pane.wait_for("Sector 0 of 2880")
    pane.keys("F3")
    pane.wait_for("Disk Map: A:", "Cell 0", "Sector 0")
    pane.keys("Right")
    pane.wait_for("Cell 16", "Clusters", "18-21")
    pane.keys("Enter")
    pane.wait_for("Sector 49 of 2880  Cluster 18")
    pane.keys("F5")
    pane.wait_for("Sector is allocated to:", "A:\\DOS\\COMMAND.COM")
    pane.keys("Enter", "Escape")
    pane.wait_gone("Sector is allocated to:", "Disk Editor A:")
    pane.keys("M-x")
    pane.clean_exit()


def plain(pane, image):
    # Without Unicode the map's cells in use and the current one are # and @
    # (the frames and shades go through the terminal's line-drawing set).
    pane.wait_for("Disk Editor A:", "Sector 0 of 2880  Boot Record")
    pane.keys("F3")
    pane.wait_for("Disk Map: A:", "B#######", "# In use", "@ Current", "x Bad")
    pane.keys("Escape", "PageDown")
    pane.wait_for("Sector 1 of 2880  FAT #1")
    pane.keys("Escape")
    pane.wait_gone("Disk Editor A:")
    pane.keys("M-x")
    pane.clean_exit()


def format_disk(pane, image):
    pane.wait_for("Format Disks", "A:", "B:", "1.44 MB")
    pane.keys("Down")
    pane.wait_for("(\u2022) 360 KB")
    pane.keys("M-l", "Plain Disk", "Enter")
    pane.wait_for("Format drive B: as 360 KB?")
    pane.keys("y")
    pane.wait_for("Drive B: formatted as 360 KB")
    pane.keys("Enter")
    pane.wait_gone("Drive B: formatted as 360 KB")
    pane.keys("M-x")
    pane.clean_exit()
    assert os.path.getsize(image) == 368640
    if shutil.which("fsck.fat"):
        check = subprocess.run(["fsck.fat", "-n", image], capture_output=True, text=True)
        assert check.returncode == 0, check.stdout + check.stderr


def file_manager(pane, image):
    pane.wait_for("Utilities")
    pane.keys("M-t")
    pane.wait_for("File Manager", "[D:]", "DOS", "UTIL", "DEEP")
    # From C: (the start directory) down to D:\DOS\UTIL, made the origin.
    pane.keys("Down", "Down", "Down")
    time.sleep(0.2)
    pane.keys("o")
    pane.wait_for("Origin: D:\\DOS\\UTIL\\*.*", "FRAG.DAT", "KEEP.BIN")
    # The origin list's first file is focused; Edit Disk from the tree.
    pane.keys("Tab")
    time.sleep(0.2)
    pane.keys("Tab", "Tab")
    time.sleep(0.2)
    pane.keys("E")
    pane.wait_for("Disk Editor D:", "Sector 0 of 2880  Boot Record")
    pane.keys("F6")
    pane.wait_for("File Map: FRAG.DAT", "First:   457", "Total:    20", "Total:      2")
    pane.keys("Enter", "Escape")
    pane.wait_gone("File Map: FRAG.DAT", "Disk Editor D:")
    pane.keys("M-x")
    pane.clean_exit()


def undelete(pane, image):
    pane.wait_for("Utilities")
    pane.keys("M-t")
    pane.wait_for("File Manager", "[D:]", "DEEP")
    # From C: down to D:\DOS\UTIL\DEEP, made the origin.
    pane.keys("Down", "Down", "Down", "Down")
    time.sleep(0.2)
    pane.keys("o")
    pane.wait_for("Origin: D:\\DOS\\UTIL\\DEEP\\*.*", "NOTE.TXT")
    pane.keys("u")
    pane.wait_for("Deleted in D:\\DOS\\UTIL\\DEEP", "?LD.BAK")
    pane.keys("Enter")
    pane.wait_for("First letter of ?LD.BAK")
    pane.keys("o", "Enter")
    pane.wait_for("Undelete ?LD.BAK as OLD.BAK?")
    pane.keys("y")
    pane.wait_for("D:\\DOS\\UTIL\\DEEP\\OLD.BAK is", "undeleted")
    pane.keys("Enter")
    pane.wait_for("OLD.BAK         2048", "2348 bytes     2 files")
    pane.keys("v")
    pane.wait_for("Drive D: 2880 sectors read, all readable")
    pane.keys("Enter")
    pane.wait_gone("Drive D: 2880 sectors read")
    pane.keys("M-x")
    pane.clean_exit()
    if shutil.which("fsck.fat"):
        check = subprocess.run(["fsck.fat", "-n", image], capture_output=True, text=True)
        assert check.returncode == 0, check.stdout + check.stderr
    if shutil.which("mtype"):
        env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
        out = subprocess.run(["mtype", "-i", image, "::/DOS/UTIL/DEEP/OLD.BAK"], capture_output=True, env=env)
        assert out.stdout[:17] == b"OLD.BAK @00000000", out


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    work = make_start_dir(OVERLAY, config(options=0x0096), prefix="tav-disk-")
    a = os.path.join(work, "a.img")
    b = os.path.join(work, "b.img")
    shutil.copy(os.path.join(FIXTURES, "fat12-1440k.img"), a)
    shutil.copy(os.path.join(FIXTURES, "fat12-360k.img"), b)
    env = "TAV_DRIVES='C=%s;A=%s;B=%s' ASAN_OPTIONS=detect_leaks=0" % (work, a, b)
    if CASE in ("filemgr", "undelete"):  # a drive outside the floppy list: its tree is read at once
        env = "TAV_DRIVES='C=%s;D=%s' ASAN_OPTIONS=detect_leaks=0" % (work, a)
    if CASE == "plain":
        env = "LANG=C LC_ALL=C TERM=linux " + env
    if CASE == "format":
        env += " TAV_OPEN_MODE=format"
    run = {"edit": lambda p: edit(p, a), "plain": lambda p: plain(p, a),
           "format": lambda p: format_disk(p, b), "filemgr": lambda p: file_manager(p, a), "undelete": lambda p: undelete(p, a)}[CASE]
    pane = Pane(PROGRAM, work, "disk-" + CASE, env=env)
    sys.exit(main(run, work, pane))
