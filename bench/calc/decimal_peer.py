#!/usr/bin/env python3
"""The peer for the calculator benchmark: python's decimal module (libmpdec)
at 18 digits, half up, on the operand pairs in the file named by argv[1]
(one 'A B' pair of numbers per line). Prints 'add N', 'mul N', 'div N' with
operations per second, the best of a few rounds."""
import sys
import time
from decimal import ROUND_HALF_UP, Context, Decimal

ctx = Context(prec=18, rounding=ROUND_HALF_UP, Emax=64, Emin=-63)
xs, ys = [], []
with open(sys.argv[1]) as f:
    for line in f:
        a, b = line.split()
        xs.append(Decimal(a))
        ys.append(Decimal(b))

for name, fn in (('add', ctx.add), ('mul', ctx.multiply), ('div', ctx.divide)):
    best = None
    for _ in range(5):
        start = time.perf_counter()
        for _ in range(10):
            list(map(fn, xs, ys))
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(name, int(10 * len(xs) / best))
