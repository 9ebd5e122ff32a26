"""Numbers for the independent sign-off model: the calculator's number text
(FloatToStr), rounding a text to significant digits, and the IEC 60063
resistor series, each written from its rule rather than from the C++ code.
Python floats are IEEE doubles and nothing is contracted, so the same
operations in the same grouping give the same digits."""
import functools
import math
from decimal import Decimal, ROUND_HALF_EVEN


def text(x):
    """FloatToStr: 18 digits rounded to even, then 15 by the 16th digit."""
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    d = Decimal(abs(x))
    e = d.adjusted() + 1  # x = 0.d1d2... * 10^e
    y = int((d.scaleb(18 - e)).quantize(Decimal(1), rounding=ROUND_HALF_EVEN))
    if y >= 10**18:
        y = int((Decimal(y) / 10).quantize(Decimal(1), rounding=ROUND_HALF_EVEN))
        e += 1
    fifteen = y // 1000 + (1 if (y // 100) % 10 >= 5 else 0)
    if fifteen == 10**15:
        fifteen //= 10
        e += 1
    digits = str(fifteen).rstrip("0") or "0"
    if e > 15 or e < -3:
        return sign + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(e - 1)
    if e >= 1:
        if len(digits) <= e:
            return sign + digits + "0" * (e - len(digits))
        return sign + digits[:e] + "." + digits[e:]
    return sign + "0." + "0" * (-e) + digits


def rounded(value_text, digits, up=False):
    """The number of a positive text rounded to DIGITS significant digits on
    its decimal digits: half away from zero, or towards +infinity with UP."""
    d = Decimal(value_text)
    quantum = Decimal(1).scaleb(d.adjusted() - digits + 1)
    return float(d.quantize(quantum, rounding="ROUND_CEILING" if up else "ROUND_HALF_UP"))


# The series by their rule: 10^(k/N) rounded to two digits (E24) or three
# (E48 and up), with the values the standard keeps from before the rule.
SERIES_EXCEPTIONS = {24: {"2.6": "2.7", "2.9": "3.0", "3.2": "3.3", "3.5": "3.6", "3.8": "3.9", "4.2": "4.3",
                          "4.6": "4.7", "8.3": "8.2"},
                     192: {"9.19": "9.20"}}


@functools.lru_cache(maxsize=None)
def mantissas(series):
    places = 1 if series == 24 else 2
    out = []
    for k in range(series):
        exact = Decimal(10) ** (Decimal(k) / Decimal(series))
        m = str(exact.quantize(Decimal(1).scaleb(-places), rounding="ROUND_HALF_UP"))
        out.append(SERIES_EXCEPTIONS.get(series, {}).get(m, m))
    return tuple(out)


def bracket(series, x):
    """The series values next to x (both x when x is one), or None outside 1e-30 ... 1e30."""
    if not (1e-30 <= x <= 1e30):
        return None
    decade = math.floor(math.log10(x))
    values = sorted({float(f"{m}E{e}") for e in (decade - 1, decade, decade + 1) for m in mantissas(series)})
    below = max(v for v in values if v <= x)
    above = min(v for v in values if v >= x)
    return below, above


def nearest(series, x):
    below, above = bracket(series, x)
    return below if x - below <= above - x else above
