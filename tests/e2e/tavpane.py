"""Running the real tav in a tmux pane (80x25 unless told), for the end-to-end tests.

    from tavpane import Pane, config, main, menu

A Pane starts tav through a small wrapper in its start directory (drive C)
that keeps the terminal settings before and after, stderr and the exit code,
then waits, so that the pane can still be read after tav has ended. tav runs
in a UTF-8 locale unless the case's environment names another.
"""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time

SKIP = 77  # CTest's "skipped": tmux cannot run here


def config(options=0x009E, options2=0, rights=(0xFFFF,) * 4):
    """TAV.CFG: the 628-byte record, the built-in defaults unless told."""
    cfg = bytearray(628)

    def word(at, v):
        cfg[at:at + 2] = struct.pack("<H", v)

    def text(at, s):
        cfg[at] = len(s)
        cfg[at + 1:at + 1 + len(s)] = s

    word(0, options)
    word(2, options2)
    text(4, b"ABC")
    text(31, b"AB")
    text(36, b"TAV")
    word(45, 8)
    for g in range(4):
        word(108 + 6 * g, 0x0012)
        word(110 + 6 * g, 0x0008)
        word(112 + 6 * g, 0x3B8C)
    for n, r in enumerate(rights):
        word(262 + 2 * n, r)
    return bytes(cfg)


def menu(entries, shift=23, title=b"E2E"):
    """A menu file: the window, its list with the 30 entries, its names."""
    def room(s, n, sh=0):
        s = bytes((c - sh) % 256 for c in s)
        return bytes([len(s)]) + s + bytes(n - len(s))

    out = struct.pack("<7H", 61000, 3, 4, 73, 14, 3, 201) + bytes([len(title)]) + title
    out += struct.pack("<6H", 61001, 0, 61002, 30, 30, 0)
    entries = entries + [(b"", b"", b"", b"", b"")] * (30 - len(entries))
    for title, password, command, hint, folder in entries:
        out += room(title, 20) + room(password, 10, shift) + room(command, 128)
        out += room(hint, 50) + room(folder, 53)
    out += b"\0" + room(b"", 8) + room(b"TAV", 8) + struct.pack("<H", 1)
    return out


def wait_until(pane, test, what, timeout=10.0, read=None):
    """The screen (or what read() gives, such as pane.shown) once test(screen)
    holds: for what wait_for's texts cannot say (two texts on one line, a
    text gone)."""
    read = read or pane.screen
    deadline = time.time() + timeout
    while time.time() < deadline:
        s = read()
        if test(s):
            return s
        time.sleep(0.05)
    raise AssertionError("%s not on the screen:\n%s" % (what, read()))


def hint_line(screen):
    """A screen's last line, where the focused view's hint shows."""
    return screen.rstrip("\n").split("\n")[-1].rstrip()


def make_start_dir(overlay, cfg=None, prefix="tav-e2e-"):
    """A fresh start directory with TAV.OVR and, when given, TAV.CFG."""
    work = os.path.realpath(tempfile.mkdtemp(prefix=prefix))
    shutil.copy(overlay, os.path.join(work, "TAV.OVR"))
    if cfg is not None:
        with open(os.path.join(work, "TAV.CFG"), "wb") as f:
            f.write(cfg)
    return work


# The terminal's line-drawing set (what a pane shows between SO and SI, or
# after ESC ( 0) as the glyphs it stands for.
LINE_DRAWING = dict(zip("lkmjqxtuvwna0`~fg,+.-yz{}h", "┌┐└┘─│├┤┴┬┼▒█◆·°±←→↓↑≤≥π£#"))


def decode_line_drawing(text):
    """A pane captured with its escape sequences as the text it shows: the
    line-drawing set's letters as their glyphs, the other sequences dropped."""
    out, alternate, i = [], False, 0
    while i < len(text):
        c = text[i]
        if c == "\x0e":
            alternate = True
        elif c == "\x0f":
            alternate = False
        elif c == "\x1b":
            m = re.match(r"\x1b(\([0B]|\[[0-9;?]*[A-Za-z]|[=>])", text[i:])
            if m:
                if m.group(1) in ("(0", "(B"):
                    alternate = m.group(1) == "(0"
                i += len(m.group(0))
                continue
        else:
            out.append(LINE_DRAWING.get(c, c) if alternate else c)
        i += 1
    return "".join(out)


# Runs a program between two `stty -a`, the form an entry's child writes too;
# exec is not used so that the second one sees the terminal it left.
STTY_A = """\
stty -a > stty-a.before
'%s'
rc=$?
stty -a > stty-a.after
exit $rc
"""


def stty_a_wrapper(work, program):
    """The wrapper script in work that runs program between two `stty -a`."""
    wrapper = os.path.join(work, "stty-a.sh")
    with open(wrapper, "w") as f:
        f.write(STTY_A % program)
    os.chmod(wrapper, 0o755)
    return wrapper


def cell_colours(attributes):
    """The rows of a pane captured with its escape sequences (attributes()),
    each a list of cells (character, foreground, background): SGR colour
    numbers (30-37, 90-97; 40-47, 100-107, or "5;N" for 256 colours), None
    for the default. A row goes on in the colours the one before ended in."""
    rows, cells, fg, bg = [], [], None, None
    for part in re.split(r"(\x1b\[[0-9;]*m|\x1b\([0B]|\x0e|\x0f|\n)", attributes):
        if part == "\n":
            rows.append(cells)
            cells = []
        elif part.startswith("\x1b(") or part in ("\x0e", "\x0f"):
            continue
        elif not part.startswith("\x1b["):
            cells += [(ch, fg, bg) for ch in part]
        else:
            codes = (part[2:-1] or "0").split(";")
            i = 0
            while i < len(codes):
                n = int(codes[i] or 0)
                if n in (38, 48):  # 5;N or 2;R;G;B follows
                    wide = codes[i + 1:i + 3] if codes[i + 1:i + 2] == ["5"] else codes[i + 1:i + 5]
                    if n == 38:
                        fg = ";".join(wide)
                    else:
                        bg = ";".join(wide)
                    i += 1 + len(wide)
                    continue
                if n == 0:
                    fg = bg = None
                elif 30 <= n <= 37 or 90 <= n <= 97:
                    fg = n
                elif n == 39:
                    fg = None
                elif 40 <= n <= 47 or 100 <= n <= 107:
                    bg = n
                elif n == 49:
                    bg = None
                i += 1
    return rows + [cells]


class Pane:
    def __init__(self, tav, workdir, tag, env="", startdir=None, size=(80, 25), drives=""):
        """startdir: where tav runs (drive C), when not workdir, which keeps
        the wrapper's files; so two panes can share one start directory.
        drives: more entries of the drive table ("F=/path")."""
        self.socket = "tav-%s-%d" % (tag, os.getpid())
        self.workdir = workdir
        startdir = startdir or workdir
        script = os.path.join(workdir, "run.sh")
        with open(script, "w") as f:
            f.write("cd '%s'\n"
                    "stty -g > '%s/stty.before'\n"
                    "TAV_DRIVES='C=%s%s' LC_ALL=C.UTF-8 %s '%s' 2> '%s/stderr.txt'\n"
                    "echo $? > '%s/rc.txt'\n"
                    "stty -g > '%s/stty.after'\n"
                    "sleep 30\n" % (startdir, workdir, startdir, ";" + drives if drives else "", env,
                                     os.path.abspath(tav), workdir,
                                     workdir, workdir))
        self.tmux("new-session", "-d", "-x", str(size[0]), "-y", str(size[1]), "sh " + script)

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                              capture_output=True, text=True, check=check)

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "0").stdout

    def attributes(self):
        """The pane with its colours as escape sequences."""
        return self.tmux("capture-pane", "-p", "-e", "-t", "0").stdout

    def shown(self):
        """What the pane shows, the line-drawing set's cells as their glyphs."""
        return decode_line_drawing(self.attributes())

    def resize(self, columns, rows):
        self.tmux("resize-window", "-t", "0", "-x", str(columns), "-y", str(rows))

    def cursor(self):
        """The cursor's column and row."""
        x, y = self.tmux("display-message", "-p", "-t", "0", "#{cursor_x} #{cursor_y}").stdout.split()
        return int(x), int(y)

    def wait_for(self, *texts, timeout=10.0):
        """The screen once every one of the texts is on it. A screen is sent
        in pieces, so a test waits for each text it reads, not just the first."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = self.screen()
            if all(t in s for t in texts):
                return s
            time.sleep(0.05)
        raise AssertionError("%r not on the screen:\n%s" % (texts, self.screen()))

    def wait_gone(self, *texts, timeout=10.0):
        """The screen once none of the texts is on it: a box or a window
        closed, so that the next key goes to what is under it."""
        return wait_until(self, lambda s: not any(t in s for t in texts), "%r still on the screen" % (texts,),
                          timeout=timeout)

    def wait_file(self, name, timeout=10.0):
        path = os.path.join(self.workdir, name)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(path) and os.path.getsize(path) > 0:
                time.sleep(0.1)
                return self.file(name)
            time.sleep(0.05)
        raise AssertionError("%s not written:\n%s" % (name, self.screen()))

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "0", *keys)

    def ended(self, timeout=10.0):
        """tav's exit code, once it and the wrapper are done."""
        self.wait_file("stty.after", timeout)
        return int(self.file("rc.txt").strip())

    def clean_exit(self):
        """Exit code 0, nothing on stderr (the sanitizers report there) and
        the terminal as it was before."""
        rc = self.ended()
        assert rc == 0, "exit code %d" % rc
        err = self.file("stderr.txt")
        assert err == "", err
        before, after = self.file("stty.before"), self.file("stty.after")
        assert before == after, "terminal changed:\n%s\n%s" % (before, after)

    def file(self, name):
        with open(os.path.join(self.workdir, name)) as f:
            return f.read()

    def close(self):
        self.tmux("kill-server", check=False)


def tmux_usable():
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        return False
    probe = subprocess.run(["tmux", "-L", "tav-probe-%d" % os.getpid(), "-f", "/dev/null",
                            "new-session", "-d", "true"], capture_output=True)
    if probe.returncode != 0:
        print("tmux cannot start a server here: skipped")
        return False
    return True


def main(run, workdir, pane):
    """Runs one case on its pane; the exit code for CTest."""
    try:
        run(pane)
    except AssertionError as e:
        print("FAILED:", e)
        return 1
    finally:
        pane.close()
        shutil.rmtree(workdir, ignore_errors=True)
    print("1 passed, 0 failed")
    return 0
