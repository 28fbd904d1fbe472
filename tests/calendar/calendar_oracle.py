#!/usr/bin/env python3
"""Independent month grids for the calendar tests.

months   every month of the years 1 to 9999, one line each:
         "year month serial d1 ... d42": the day number (1 January 1980 is
         day 1) of the grid's first cell, then the 42 cells' days of the
         month, Sunday first, six weeks, the first week always holding days
         of the month before; days of the neighbouring months are negative.

From November 1582 on the weeks come from python's calendar.Calendar(6)
(Sunday first); its weeks are widened to the grid's six, a week of the month
before put first when the month starts on a Sunday. Before, and for October
1582 itself, the cells are Julian day numbers turned into dates by the Julian
calendar (before 15 October 1582) or the Gregorian one (from it on).
"""
import calendar
import datetime
import sys

GREGORIAN_FROM_JDN = 2299161   # 15 October 1582
SERIAL_OF_ORDINAL = -722814    # serial = toordinal() - 722814
JDN_OF_ORDINAL = 1721425       # JDN = toordinal() + 1721425


def julian_jdn(y, m, d):
    """Julian day number of a Julian calendar date (astronomical years)."""
    a = (14 - m) // 12
    yy = y + 4800 - a
    mm = m + 12 * a - 3
    return d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - 32083


def julian_date(jdn):
    """The Julian calendar date of a Julian day number."""
    c = jdn + 32082
    d = (4 * c + 3) // 1461
    e = c - 1461 * d // 4
    m = (5 * e + 2) // 153
    day = e - (153 * m + 2) // 5 + 1
    month = m + 3 - 12 * (m // 10)
    year = d - 4800 + m // 10
    return year, month, day


def date_of_jdn(jdn):
    if jdn < GREGORIAN_FROM_JDN:
        return julian_date(jdn)
    g = datetime.date.fromordinal(jdn - JDN_OF_ORDINAL)
    return g.year, g.month, g.day


def julian_grid(y, m):
    first = julian_jdn(y, m, 1)
    weekday = (first + 1) % 7  # 0 = Sunday
    start = first - (weekday or 7)
    cells = []
    for j in range(start, start + 42):
        yy, mm, dd = date_of_jdn(j)
        cells.append(dd if (yy, mm) == (y, m) else -dd)
    return start - 2444239, cells


def gregorian_grid(cal, y, m):
    days = list(cal.itermonthdays3(y, m))  # whole weeks as (year, month, day)
    if days[0] == (y, m, 1):
        py, pm = (y, m - 1) if m > 1 else (y - 1, 12)
        last = calendar.monthrange(py, pm)[1]
        days = [(py, pm, d) for d in range(last - 6, last + 1)] + days
    while len(days) < 42:
        ly, lm, ld = days[-1]
        if (ly, lm) == (y, m):  # the month ends on a Saturday
            ny, nm = (y, m + 1) if m < 12 else (y + 1, 1)
            days.append((ny, nm, 1))
        else:
            days.append((ly, lm, ld + 1))
    fy, fm, fd = days[0]
    serial = datetime.date(fy, fm, fd).toordinal() + SERIAL_OF_ORDINAL
    return serial, [d if (yy, mm) == (y, m) else -d for yy, mm, d in days[:42]]


def months(out):
    cal = calendar.Calendar(6)
    for y in range(1, 10000):
        lines = []
        for m in range(1, 13):
            if (y, m) <= (1582, 10):
                serial, cells = julian_grid(y, m)
            else:
                serial, cells = gregorian_grid(cal, y, m)
            lines.append("%d %d %d %s\n" % (y, m, serial, " ".join(map(str, cells))))
        out.write("".join(lines))


if __name__ == "__main__":
    if sys.argv[1:] == ["months"]:
        months(sys.stdout)
    else:
        sys.exit("usage: calendar_oracle.py months")
