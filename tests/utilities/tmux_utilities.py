#!/usr/bin/env python3
"""The real tav in tmux at 80x25: the clock against `date`, the hourly chime
as the terminal receives it, and Environment acting at once.

    tmux_utilities.py TAV OVERLAY CASE

Exit code 77 (skipped) when tmux cannot run here.
"""
import datetime
import os
import re
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tavpane import SKIP, Pane, config, main, make_start_dir, menu, tmux_usable  # noqa: E402

TAV, OVERLAY, CASE = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
BAR = "TAV │ ≡  File  Edit  Utilities  Window"
CLOCK = re.compile(r"(\w{3}) ([ \d]\d/\d\d/\d{4}) ([ \d]\d:\d\d:\d\d[ap]m)\s*$")


def clock_of(screen):
    m = CLOCK.search(screen.split("\n")[0])
    return m.groups() if m else None


def seconds_of(text):
    t = datetime.datetime.strptime(text.strip().upper(), "%I:%M:%S%p")
    return t.hour * 3600 + t.minute * 60 + t.second


def case_clock_is_date(pane, work):
    pane.wait_for(BAR)
    deadline = time.time() + 10
    while time.time() < deadline:
        shown = clock_of(pane.screen())
        real = subprocess.run(["date", "+%a|%_m/%d/%Y|%l:%M:%S%P"], capture_output=True,
                              text=True, check=True).stdout.strip("\n").split("|")
        if shown and shown[1] == real[1]:  # not just across midnight
            break
        time.sleep(0.2)
    assert shown, pane.screen()
    assert (shown[0], shown[1]) == (real[0], real[1]), (shown, real)
    gap = (seconds_of(real[2]) - seconds_of(shown[2])) % 86400
    assert gap <= 2, (shown, real)
    pane.keys("M-x")
    pane.clean_exit()


def bells_after_the_hour(options):
    """Starts tav with its clock just before a full hour; the BEL bytes the
    terminal got before the hour turned and after."""
    work = make_start_dir(OVERLAY, config(options=options), prefix="tav-chime-")
    now = datetime.datetime.now()
    target = now.replace(minute=59, second=56, microsecond=0)
    with open(os.path.join(work, "TAV.CLK"), "w") as f:
        f.write("%d\r\n" % int((target - now).total_seconds() * 1000))
    pane = Pane(TAV, work, "chime-%x" % options)
    try:
        raw = os.path.join(work, "raw.out")
        pane.tmux("pipe-pane", "-o", "-t", "0", "cat >> '%s'" % raw)
        pane.wait_for(":59:5", BAR)
        before = open(raw, "rb").read().count(b"\x07") if os.path.exists(raw) else 0
        s = pane.wait_for(":00:0", timeout=15)
        # The chime's two bells reach the pipe soon after the clock shows the
        # hour, later on a loaded machine; without the chime none come.
        deadline = time.time() + 3
        while True:
            after = open(raw, "rb").read().count(b"\x07")
            if after >= 2 or time.time() > deadline:
                break
            time.sleep(0.05)
        pane.keys("M-x")
        pane.clean_exit()
        return before, after, s
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


def case_chime_on_the_hour(_pane, _work):
    before, after, s = bells_after_the_hour(0x0096)
    assert (before, after) == (0, 2), (before, after, s)
    before, after, s = bells_after_the_hour(0x0092)  # the chime option off
    assert (before, after) == (0, 0), (before, after, s)


PROBE = (b"Probe swap", b"", b"stat -c %s ../TAV.SWP > swp.txt 2>&1",
         b"Looks for the swap file", b"C:\\SUB")


def case_environment_swap_at_once(pane, work):
    pane.wait_for(BAR)
    pane.keys("M-u")
    pane.wait_for("Environment", "Color Selection")
    pane.keys("e")
    pane.wait_for("Swap mode", "Swap dir")
    pane.keys("M-w")
    pane.wait_for("[X] Swap mode")
    pane.keys("Enter")
    deadline = time.time() + 10
    while time.time() < deadline and "Swap dir" in pane.screen():
        time.sleep(0.05)
    with open(os.path.join(work, "TAV.CFG"), "rb") as f:
        options = struct.unpack("<H", f.read(2))[0]
    assert options & 0x0200, hex(options)
    # The next entry runs while the shell is swapped out to TAV.SWP, and the
    # desktop comes back (without swap mode the shell would have ended).
    pane.keys("M-m")
    pane.wait_for("Probe swap")
    pane.keys("p")
    size = int(pane.wait_file("SUB/swp.txt"))
    assert size >= 4096, size
    s = pane.wait_for("Probe swap", "TAV │ ≡  File")
    assert not os.path.exists(os.path.join(work, "rc.txt")), s
    assert not os.path.exists(os.path.join(work, "TAV.SWP"))
    pane.keys("M-x")
    # The swap engine's own lines go to standard error: only the ending is checked.
    assert pane.ended() == 0
    assert pane.file("stty.before") == pane.file("stty.after")


def start_with_menu():
    work = make_start_dir(OVERLAY, config(options=0x0096), prefix="tav-ut-")
    os.mkdir(os.path.join(work, "SUB"))
    with open(os.path.join(work, "TAV.MNU"), "wb") as f:
        f.write(menu([PROBE]))
    return work, Pane(TAV, work, "ut-" + CASE, env="ASAN_OPTIONS=detect_leaks=0")


CASES = {
    "clock_is_date": case_clock_is_date,
    "chime_on_the_hour": case_chime_on_the_hour,
    "environment_swap_at_once": case_environment_swap_at_once,
}


if __name__ == "__main__":
    if not tmux_usable():
        sys.exit(SKIP)
    work, pane = start_with_menu()
    sys.exit(main(lambda p: CASES[CASE](p, work), work, pane))
