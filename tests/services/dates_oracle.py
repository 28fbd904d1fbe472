#!/usr/bin/env python3
"""Independent answers for the date and real tests.

dates        every day from 1 January 1 to 31 December 9999, one line each:
             "daynumber weekday month/day/year-text day/month/year-text".
             Gregorian days come from python's datetime, Julian ones (before
             15 October 1582) from the Fliegel-Van Flandern style Julian-day
             formula; weekdays are 0 = Sunday.
times        every second of the day: "seconds|12-hour text|24-hour text", from
             python's time formatting (%I:%M:%S%p).
real6 FILE   for each hex float in FILE: the 6 stored bytes in hex, or "-"
             when the value cannot be stored.
fixed FILE   for each "hexfloat decimals" line: the value with that many
             decimals, rounded half away from zero on the decimal the value
             stands for (see shortest()).
"""
import datetime
import sys
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

DAY_ONE_JDN = 2444240  # 1 January 1980


def tdiv(a, b):
    """Division cut toward zero, as the formula is written for."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def julian_calendar_jdn(y, m, d):
    return 367 * y - tdiv(7 * (y + 5001 + tdiv(m - 9, 7)), 4) + tdiv(275 * m, 9) + d + 1729777


def julian_month_length(y, m):
    if m == 2:
        return 29 if y % 4 == 0 else 28
    return 30 if m in (4, 6, 9, 11) else 31


BLANK2 = ["%2d" % i for i in range(32)]
ZERO2 = ["%02d" % i for i in range(32)]


def month_lines(n, weekday, y, m, days, first_day=1):
    """Lines for days first_day..days of month m of year y; n and weekday are
    those of first_day."""
    y4 = "/%04d" % y
    m_b, m_z = BLANK2[m], ZERO2[m]
    out = []
    for d in range(first_day, days + 1):
        out.append("%d %d %s/%s%s %s/%s%s\n" % (n, weekday, m_b, ZERO2[d], y4, BLANK2[d], m_z, y4))
        n += 1
        weekday = (weekday + 1) % 7
    return out


def dates(out):
    # Julian part: 1 January 1 to 4 October 1582, day numbers from the formula.
    lines = []
    for y in range(1, 1583):
        for m in range(1, 13):
            days = julian_month_length(y, m)
            if (y, m) == (1582, 10):
                days = 4
            jdn = julian_calendar_jdn(y, m, 1)
            lines += month_lines(jdn - DAY_ONE_JDN + 1, (jdn + 1) % 7, y, m, days)
            if (y, m) == (1582, 10):
                break
    assert julian_calendar_jdn(1582, 10, 4) == 2299160
    assert julian_calendar_jdn(1, 1, 1) == 1721424
    out.write("".join(lines))
    # Gregorian part: 15 October 1582 to 31 December 9999 from datetime.
    day_one = datetime.date(1980, 1, 1).toordinal()
    for y in range(1582, 10000):
        lines = []
        for m in range(1, 13):
            if (y, m) < (1582, 10):
                continue
            first = datetime.date(y, m, 15 if (y, m) == (1582, 10) else 1)
            if m < 12:
                last_day = (datetime.date(y, m + 1, 1) - datetime.timedelta(days=1)).day
            else:
                last_day = 31
            lines += month_lines(first.toordinal() - day_one + 1, first.isoweekday() % 7, y, m,
                                 last_day, first.day)
        out.write("".join(lines))


def times(out):
    lines = []
    for s in range(86400):
        t = datetime.time(s // 3600, s // 60 % 60, s % 60)
        twelve = t.strftime("%I:%M:%S%p").lower()
        if twelve[0] == "0":
            twelve = " " + twelve[1:]
        lines.append("%d|%s|%2d:%s\n" % (s, twelve, t.hour, t.strftime("%M:%S")))
    out.write("".join(lines))


REAL_MAX = (2 - Fraction(1, 2 ** 39)) * Fraction(2) ** 126


def real6_round(x):
    """(sign, exponent byte, 39-bit fraction) of the real nearest to x, or None."""
    if x == 0:
        return (0, 0, 0)
    sign = 1 if x < 0 else 0
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    a = a / Fraction(2) ** e
    if a >= 2:
        a /= 2
        e += 1
    elif a < 1:
        a *= 2
        e -= 1
    scaled = a * 2 ** 39  # in [2^39, 2^40)
    q, r = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * r
    if twice > scaled.denominator or (twice == scaled.denominator and q % 2 == 1):
        q += 1
    if q == 2 ** 40:
        q //= 2
        e += 1
    exponent = e + 129
    if exponent > 255:
        return None
    if exponent < 1:
        # below the smallest real 2^-128: the nearer of 0 and 2^-128
        return (sign, 1, 0) if abs(x) > Fraction(1, 2 ** 129) else (0, 0, 0)
    return (sign, exponent, q - 2 ** 39)


def real6_value(parts):
    sign, exponent, frac = parts
    if exponent == 0:
        return Fraction(0)
    v = (Fraction(2 ** 39 + frac, 2 ** 39)) * Fraction(2) ** (exponent - 129)
    return -v if sign else v


def real6(path):
    for line in open(path):
        line = line.strip()
        if not line:
            continue
        x = float.fromhex(line)
        parts = real6_round(Fraction(x))
        if parts is None:
            print("-")
            continue
        sign, exponent, frac = parts
        b = [exponent] + [(frac >> (8 * i)) & 0xFF for i in range(4)] + [((frac >> 32) & 0x7F) | (0x80 if sign else 0)]
        print("".join("%02X" % v for v in b))


def shortest(x):
    """The decimal a number stands for: for a value a real holds exactly, the
    shortest decimal that gives the same real; else python's repr."""
    f = Fraction(x)
    parts = real6_round(f)
    if parts is not None and real6_value(parts) == f:
        for p in range(1, 18):
            s = "%.*e" % (p - 1, abs(x))
            if real6_value(real6_round(Fraction(Decimal(s)))) == abs(f):
                return Decimal(s)
    return Decimal(repr(abs(x)))


def fixed(path):
    for line in open(path):
        parts = line.split()
        if not parts:
            continue
        x = float.fromhex(parts[0])
        decimals = int(parts[1])
        q = shortest(x).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
        s = "{:f}".format(q)
        if x < 0 and q != 0:
            s = "-" + s
        print(s)


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "dates":
        dates(sys.stdout)
    elif mode == "times":
        times(sys.stdout)
    elif mode == "real6":
        real6(sys.argv[2])
    elif mode == "fixed":
        fixed(sys.argv[2])
    else:
        sys.exit("unknown mode " + mode)
