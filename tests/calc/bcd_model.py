#!/usr/bin/env python3
"""Independent model of the calculator's decimal arithmetic, on python's
decimal module, and a generator of random operand pairs.

Prints one line per case: OP A B RESULT, where OP is one of + - * / and each
number is 0 (zero), ERR (overflow) or SIGN:E:DIGITS (sign + or -, the stored
exponent 1..127, the 18 mantissa digits, most significant first).

With a third argument "text": lines V TEXT VALUE (reading TEXT, blanks
written as _, gives VALUE or ERRn, the error position n) and F VALUE D TEXT
(the fixed-point text with D decimals).

The rules modelled: 18 significant digits rounded half up; an addend with the
smaller exponent is cut to one guard digit below the larger operand's last
digit before adding (no sticky digit); a quotient whose mantissa ratio is below
one is truncated; exponents 128 and above overflow, 0 and below give zero; a
quotient's exponent is tested before and after its rounding adjustment.
"""
import random
import sys
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal

EXACT = Context(prec=400, Emax=99999, Emin=-99999)
ROUNDED = Context(prec=18, rounding=ROUND_HALF_UP, Emax=99999, Emin=-99999)
TRUNCATED = Context(prec=18, rounding=ROUND_DOWN, Emax=99999, Emin=-99999)


def to_decimal(n):
    if n is None:
        return Decimal(0)
    neg, e, digits = n
    return Decimal('%s%sE%d' % ('-' if neg else '', digits, e - 63 - 18))


def from_decimal(v):
    """Normalised (neg, e, digits), None for zero, 'ERR' out of range."""
    if v == 0:
        return None
    sign = v.is_signed()
    digits = str(abs(v).scaleb(-v.adjusted(), context=EXACT)).replace('.', '')
    e = v.adjusted() + 1 + 63
    assert len(digits) <= 18
    if e >= 128:
        return 'ERR'
    if e <= 0:
        return None
    return (bool(sign), e, digits.ljust(18, '0'))


def add(a, b):
    if a is None:
        return b
    if b is None:
        return a
    big, small = (a, b) if a[1] >= b[1] else (b, a)
    guard = Decimal(1).scaleb(big[1] - 63 - 19)
    cut = to_decimal(small).quantize(guard, rounding=ROUND_DOWN, context=EXACT)
    total = EXACT.add(to_decimal(big), cut)
    return from_decimal(ROUNDED.plus(total))


def sub(a, b):
    if b is not None:
        b = (not b[0], b[1], b[2])
    return add(a, b)


def mul(a, b):
    if a is None or b is None:
        return None
    return from_decimal(ROUNDED.multiply(to_decimal(a), to_decimal(b)))


def div(a, b):
    if b is None:
        return 'ERR'
    if a is None:
        return None
    first = a[1] - b[1] + 64
    if first >= 128:
        return 'ERR'
    if first <= 0:
        return None
    ctx = TRUNCATED if int(a[2]) < int(b[2]) else ROUNDED
    return from_decimal(ctx.divide(to_decimal(a), to_decimal(b)))


def text(n):
    if n is None:
        return '0'
    if n == 'ERR':
        return 'ERR'
    return '%s:%d:%s' % ('-' if n[0] else '+', n[1], n[2])


def random_digits(rng, k, alphabet='0123456789'):
    if alphabet == '0123456789':
        return ('%0*d' % (k, rng.randrange(10 ** k))) if k else ''
    return ''.join(rng.choice(alphabet) for _ in range(k))


def mantissa(rng):
    kind = rng.randrange(6)
    if kind == 0:  # a few significant digits
        head = str(rng.randrange(1, 10)) + random_digits(rng, rng.randrange(0, 5))
        return head.ljust(18, '0')
    if kind == 1:  # runs of nines (carries)
        k = rng.randrange(1, 19)
        return ('9' * k + random_digits(rng, 18 - k))
    if kind == 2:  # 1 then zeros, or 1 then zeros and a tail
        k = rng.randrange(1, 19)
        return ('1' + '0' * (k - 1) + random_digits(rng, 18 - k, '0159'))[:18]
    if kind == 3:  # only 0, 4, 5, 9 (rounding ties and carries)
        return rng.choice('459') + random_digits(rng, 17, '0459')
    return str(rng.randrange(1, 10)) + random_digits(rng, 17)


def operand(rng, e):
    return (rng.random() < 0.5, max(1, min(127, e)), mantissa(rng))


def near(rng, a):
    """An operand close to a: same leading digits, for cancellation."""
    keep = rng.randrange(1, 18)
    digits = a[2][:keep] + random_digits(rng, 18 - keep)
    if digits[0] == '0':
        digits = a[2]
    return (rng.random() < 0.5, a[1], digits)


def pair(rng, op):
    spread = rng.random()
    if spread < 0.1:  # anywhere, so that overflow and underflow occur
        a = operand(rng, rng.randrange(1, 128))
        b = operand(rng, rng.randrange(1, 128))
    elif op in '+-':
        a = operand(rng, rng.randrange(1, 128))
        if spread < 0.4:
            b = near(rng, a)
        else:
            b = operand(rng, a[1] + rng.randrange(-21, 22))
    else:
        a = operand(rng, 64 + rng.randrange(-20, 21))
        b = operand(rng, 64 + rng.randrange(-20, 21))
        if spread < 0.3:  # results at the edges of the range
            a = operand(rng, rng.choice((1, 2, 126, 127)) + rng.randrange(-1, 2))
    if rng.random() < 0.02:
        b = None
    if rng.random() < 0.01:
        a = None
    return a, b


def random_text(rng):
    """A number as a user or a program might write it."""
    sign = rng.choice(('', '', '-', '+'))
    whole = random_digits(rng, rng.randrange(0, 25))
    if rng.random() < 0.3:
        whole = '0' * rng.randrange(1, 4) + whole
    frac = None
    if rng.random() < 0.6:
        frac = ('0' * rng.randrange(0, 30) if rng.random() < 0.3 else '') + random_digits(rng, rng.randrange(0, 25))
    if not whole and not frac:
        whole = str(rng.randrange(10))
    if not whole:
        whole = '0'
    text = ' ' * rng.randrange(0, 3) + sign + whole + ('' if frac is None else '.' + frac)
    if rng.random() < 0.4:
        text += rng.choice('eE') + rng.choice(('', '+', '-')) + str(rng.randrange(0, 90))
    return text


def val(text):
    """The value BcdVal reads: digits past the 18th dropped; e outside 0..127
    an error at the end of the text; e of 0 or all digits zero gives zero."""
    v = Decimal(text.strip())
    if v == 0:
        return None
    e = v.adjusted() + 1 + 63
    if e < 0 or e > 127:
        return 'ERR%d' % (len(text) + 1)
    if e == 0:
        return None
    return from_decimal(TRUNCATED.plus(v))


def fixed(n, decimals):
    """BcdStrFixed with width 0: half up to `decimals` places, "-" for every
    negative value, even when it rounds to zero."""
    v = to_decimal(n)
    q = abs(v).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP, context=EXACT)
    return ('-' if n is not None and n[0] else '') + format(q, 'f')


def text_cases(count, rng):
    out = []
    for _ in range(count):
        t = random_text(rng)
        out.append('V %s %s' % (t.replace(' ', '_'), text(val(t)) if not str(val(t)).startswith('ERR') else val(t)))
    for _ in range(count):
        n = operand(rng, 63 + rng.randrange(-25, 26))
        if rng.random() < 0.05:
            n = None
        d = rng.choice((0, 1, 2, 3, 5, 8, 14, 18, 20, 25, rng.randrange(0, 40)))
        out.append('F %s %d %s' % (text(n), d, fixed(n, d)))
    return out


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rng = random.Random(seed)
    if len(sys.argv) > 3 and sys.argv[3] == 'text':
        sys.stdout.write('\n'.join(text_cases(count, rng)) + '\n')
        return
    ops = (('+', add), ('-', sub), ('*', mul), ('/', div))
    out = []
    for sym, fn in ops:
        for _ in range(count):
            a, b = pair(rng, sym)
            out.append('%s %s %s %s' % (sym, text(a), text(b), text(fn(a, b))))
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
