"""What an independent reading of code page 437 says each byte must become
on a terminal without Unicode: python's cp437 codec gives the glyph, its
Unicode name the shape of a box piece, and its compatibility decomposition
the plain letter under an accent.

Prints one line per byte: HEX ASCII LINE, where ASCII is the letter (or box
character) the stand-in must be and LINE the line-drawing letter, '.' where
the oracle has no opinion.
"""
import unicodedata

ARMS = {
    frozenset("DR"): "l", frozenset("DL"): "k", frozenset("UR"): "m", frozenset("UL"): "j",
    frozenset("UDR"): "t", frozenset("UDL"): "u", frozenset("LRD"): "w", frozenset("LRU"): "v",
    frozenset("LR"): "q", frozenset("UD"): "x", frozenset("UDLR"): "n",
}


def arms(name):
    words = name.replace("BOX DRAWINGS ", "").split()
    found = set()
    for w in words:
        if w == "HORIZONTAL":
            found |= set("LR")
        elif w == "VERTICAL":
            found |= set("UD")
        elif w in ("UP", "DOWN", "LEFT", "RIGHT"):
            found.add(w[0])
    return frozenset(found)


for b in range(256):
    ch = bytes([b]).decode("cp437")
    name = unicodedata.name(ch, "")
    ascii_, line = ".", "."
    if name.startswith("BOX DRAWINGS"):
        a = arms(name)
        line = ARMS.get(a, ".")
        ascii_ = "-" if a == frozenset("LR") else "|" if a == frozenset("UD") else "+"
    elif b >= 0x80:
        base = unicodedata.normalize("NFKD", ch)[0]
        if base.isascii() and base.isalpha():
            ascii_ = base
    print("%02X %s %s" % (b, ascii_, line))
