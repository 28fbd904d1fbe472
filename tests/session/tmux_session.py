#!/usr/bin/env python3
"""Users and sessions in the real program through the launcher, in tmux.

    tmux_session.py TAV OVERLAY TAVDB

At 80x24 with TERM=linux and LANG=C, an administrator (no users yet, so no
log-in) adds two users in the User Database: boss with every right, clerk
without DOS Shell, User DB and Exit to DOS. The next start asks for a
log-in: a wrong password is refused; clerk sees no User Database, runs an
entry (no swap mode: the shell ends for it and the launcher brings it back
with clerk still logged in, as System Info says) and logs off with Alt+X;
boss logs in and leaves. With swap mode on, at 132x43 in UTF-8, the log-in
stays through Esc, Alt+X and a click on the menu bar; boss runs the entry
and leaves. The Timelog then holds a record of each run whose start and end
bracket the child's own clock readings within a second, and TAV.CFG still
holds the configured words. Exit code 77 (skipped) when tmux cannot run here.
"""
import os
import re
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, hint_line, main, make_start_dir, menu, tmux_usable, wait_until  # noqa: E402

TAV, OVERLAY, TAVDB = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
LAUNCH = os.path.join(os.path.dirname(TAV), "tav-launch")
ENV = "ASAN_OPTIONS=detect_leaks=0"
STAMP = b"date +%s > T1; sleep 2; date +%s > T2"
RESTART_SLACK = 5  # seconds between the run's record and the child's clock


def real48(b):
    if b[0] == 0:
        return 0.0
    m = int.from_bytes(b[1:6], "little")
    return (-1 if m & (1 << 39) else 1) * (1 + (m & ((1 << 39) - 1)) / 2.0 ** 39) * 2.0 ** (b[0] - 129)


def timelog(work):
    """The Timelog's records from tavdb dump: user, project, start, end, hours."""
    out = subprocess.run([TAVDB, "dump", "TAVTLOG"], cwd=work, capture_output=True, text=True).stdout
    records = []
    for line in out.splitlines():
        m = re.match(r"  record \d+ (.*)$", line)
        if not m or m.group(1) == "free":
            continue
        r = re.sub(rb"\\x([0-9A-F]{2})", lambda x: bytes([int(x.group(1), 16)]), m.group(1).encode("latin-1"))
        user = r[5:5 + r[4]].decode()
        project = r[14:14 + r[13]].decode()
        day, start, end_day, end, hours = (real48(r[o:o + 6]) for o in (141, 147, 153, 159, 165))
        records.append((user, project, day, start, end_day, end, hours))
    return records


def seconds_of_day(epoch):
    t = time.localtime(epoch)
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec


def stamps(work):
    return [int(open(os.path.join(work, n)).read()) for n in ("T1", "T2")]


def start(work, tag, size=(80, 24), env="TERM=linux LANG=C LC_ALL=C "):
    pane = Pane(LAUNCH, work, tag, env=env + ENV, size=size)
    wait_until(pane, lambda s: "File" in s.split("\n")[0], "the menu bar")
    return pane


def log_in(pane, user, password, project=""):
    pane.wait_for("Log In", "User ID")
    pane.keys(user, "Tab", password, "Tab", project, "F2")


def run_stamp(pane, work):
    for n in ("T1", "T2"):
        if os.path.exists(os.path.join(work, n)):
            os.remove(os.path.join(work, n))
    # The entry's hint on the hint line: the menu bar has let go and the user
    # menu has the focus, so S runs the entry.
    wait_until(pane, lambda s: "Exit/Logoff" not in s and hint_line(s).endswith("the clock twice"),
               "the user menu in front")
    pane.keys("S")
    deadline = time.time() + 15
    while not os.path.exists(os.path.join(work, "T2")) and time.time() < deadline:
        time.sleep(0.1)
    assert os.path.exists(os.path.join(work, "T2")), "the entry did not run:\n" + pane.screen()
    s = pane.wait_for("Stamp", "F1 Help")
    assert "Log In" not in s, "a log-in after the run:\n" + s
    return stamps(work)


def check_record(record, child, user, project):
    who, proj, day, start_s, end_day, end_s, hours = record
    t1, t2 = seconds_of_day(child[0]), seconds_of_day(child[1])
    assert (who, proj) == (user, project), record
    assert day == end_day, record
    # The record brackets the child's clock readings; the slack is the time
    # the program takes to end for the run and to start again after it,
    # which a loaded machine stretches past a second.
    assert start_s <= t1 <= start_s + RESTART_SLACK and end_s - RESTART_SLACK <= t2 <= end_s, (record, t1, t2)
    assert hours == round((end_s - start_s) / 3600, 2), record


def session(work):
    # The administrator, before there are users: no log-in.
    pane = start(work, "admin")
    pane.keys("M-f", "u")
    pane.wait_for("User Database", "Order: Sequential   0 Records")
    pane.keys("A", "boss", "Tab", "The Boss", "Tab", "Tab", "bosspw", "F2")
    pane.wait_for("1 Records")
    # clerk: DOS Shell (box 3), User DB (11) and Exit to DOS (12) unchecked.
    pane.keys("A", "clerk", "Tab", "Clara Clerk", "Tab", "Tab", "clerkpw", "Tab", "Tab")
    pane.keys("Down", "Down", "Space", *(["Down"] * 8), "Space", "Down", "Space", "F2")
    s = pane.wait_for("2 Records")
    assert "clerkpw" not in s and "bosspw" not in s, s
    pane.keys("Escape", "M-x")
    assert pane.ended() == 0
    pane.close()

    pane = start(work, "users")
    log_in(pane, "clerk", "wrong")
    pane.wait_for("Invalid user ID or password")
    pane.keys("Enter")
    # What is typed during the wait after a refusal is dropped. The wait is
    # over when the emptied password has the focus, as its hint says (the
    # project ID had it, and the screen shows neither box for a moment
    # between the message and the wait).
    wait_until(pane, lambda s: "Please wait" not in s and "Invalid" not in s and
               hint_line(s).endswith("Enter the appropriate password"), "the wait over", timeout=15)
    pane.keys("clerkpw", "M-r", "P7", "F2")
    pane.wait_for("Stamp")
    pane.keys("M-f")
    s = pane.wait_for("Timelog Database", "Exit/Logoff")
    assert "User Database" not in s, s
    pane.keys("Escape", "Escape")  # the menu, then the bar
    clerk_run = run_stamp(pane, work)
    # The session taken up after the run: System Info names its user.
    pane.keys("M-s")
    s = pane.wait_for("System Info", "Start directory")
    assert re.search(r"User +clerk", s), s
    pane.keys("Escape")
    pane.keys("M-x")  # clerk may not leave: logged off
    log_in(pane, "boss", "bosspw")
    pane.keys("M-f")
    pane.wait_for("User Database")
    pane.keys("Escape", "M-x")  # boss may
    assert pane.ended() == 0
    pane.close()

    # Swap mode on, a larger terminal in UTF-8.
    path = os.path.join(work, "TAV.CFG")
    cfg = bytearray(open(path, "rb").read())
    cfg[0:2] = struct.pack("<H", struct.unpack("<H", cfg[0:2])[0] | 0x0200)
    open(path, "wb").write(cfg)
    pane = start(work, "swap", size=(132, 43), env="LANG=C.UTF-8 ")
    pane.wait_for("Log In")
    pane.keys("Escape", "M-x", "F10")
    pane.tmux("send-keys", "-t", "0", "-l", "\x1b[<0;12;1M\x1b[<0;12;1m")
    # A letter after them lands in the user ID once they are all handled.
    pane.keys("x")
    wait_until(pane, lambda s: re.search(r"User ID +x ", s), "the letter in the user ID")
    pane.keys("BSpace")
    s = wait_until(pane, lambda s: re.search(r"User ID +x ", s) is None, "the user ID empty again")
    row = next(i for i, line in enumerate(s.split("\n")) if "Log In" in line)
    assert 15 <= row <= 17, "the log-in in the middle:\n" + s
    log_in(pane, "boss", "bosspw")
    boss_run = run_stamp(pane, work)
    pane.keys("M-x")
    assert pane.ended() == 0
    pane.close()

    records = timelog(work)
    assert len(records) == 2, records
    check_record(records[0], clerk_run, "clerk", "P7")
    check_record(records[1], boss_run, "boss", "")
    cfg = open(path, "rb").read()
    assert struct.unpack("<4H", cfg[262:270]) == (0xFFFF,) * 4, "a user's words in TAV.CFG"
    assert not os.path.exists(os.path.join(work, "TAV.SES"))
    check = subprocess.run([TAVDB, "check", "TAVUSERS"], cwd=work, capture_output=True, text=True)
    assert check.stdout.startswith("ok: 2 records"), check.stdout + check.stderr


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    work = make_start_dir(OVERLAY, config(), prefix="tav-session-")
    with open(os.path.join(work, "TAV.MNU"), "wb") as f:
        f.write(menu([(b"Stamp", b"", STAMP, b"the clock twice", b"C:\\")]))

    class Runner:
        def close(self):
            pass

    sys.exit(main(lambda _: session(work), work, Runner()))
