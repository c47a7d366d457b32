#!/usr/bin/python3
"""Reference responses of the processor's filters, from an implementation independent of ours.

Designs every crossover family and order and peaking bands over the whole gain and Q range with
scipy.signal at the processor's sample rate, evaluates them with sosfreqz/freqz at log-spaced
frequencies from 20 Hz to 20 kHz and writes one line per point:

    kind,family,order,frequency,gain,q,hz,db,deg

kind is hp, lp or peak; a crossover has family (butterworth, bessel, linkwitz), order (1..8) and
corner frequency; a peaking band has centre frequency, gain in dB and Q. db and deg are the
magnitude (20 log10 |H|) and the phase in degrees (-180..180).

Needs Debian's python3-scipy and python3-numpy:  /usr/bin/python3 tools/reference/filter_reference.py > tests/data/filter_reference.csv
"""

import math
import sys

import numpy as np
from scipy import signal

FS = 48000.0
POINTS = np.array([20.0 * 1000.0 ** (i / 30.0) for i in range(31)])
CORNERS = [20, 150, 2500, 20000]
ORDERS = range(1, 9)
BAND_CENTRES = [20, 300, 4000, 20000]
BAND_GAINS = [-18.0, -12.0, -6.0, -1.0, 1.0, 6.0, 12.0]
BAND_QS = [0.7, 1.4, 3.0, 6.0, 9.0]


def crossover_sos(family, order, corner, btype):
    if family == "butterworth":
        return signal.butter(order, corner, btype=btype, output="sos", fs=FS)
    if family == "bessel":
        # Normalised so the magnitude is -3 dB at the corner.
        return signal.bessel(order, corner, btype=btype, output="sos", norm="mag", fs=FS)
    # Linkwitz-Riley: the Butterworth of half the order, squared. An odd order has no
    # Linkwitz-Riley filter; the tool runs the Butterworth of that order instead.
    if order % 2:
        return signal.butter(order, corner, btype=btype, output="sos", fs=FS)
    half = signal.butter(order // 2, corner, btype=btype, output="sos", fs=FS)
    return np.vstack([half, half])


def peaking_ba(gain, q, centre):
    # The analogue peaking prototype, its centre pre-warped, through the bilinear transform.
    a = 10.0 ** (gain / 40.0)
    w0 = 2.0 * FS * math.tan(math.pi * centre / FS)
    b = [1.0, a * w0 / q, w0 * w0]
    den = [1.0, w0 / (a * q), w0 * w0]
    return signal.bilinear(b, den, fs=FS)


def emit(out, head, h):
    for hz, value in zip(POINTS, h):
        db = 20.0 * math.log10(abs(value)) if abs(value) > 0 else -1000.0
        deg = math.degrees(math.atan2(value.imag, value.real))
        out.write("%s,%.6f,%.5f,%.5f\n" % (head, hz, db, deg))


def main():
    out = sys.stdout
    out.write("kind,family,order,frequency,gain,q,hz,db,deg\n")
    for btype, kind in (("highpass", "hp"), ("lowpass", "lp")):
        for family in ("butterworth", "bessel", "linkwitz"):
            for order in ORDERS:
                for corner in CORNERS:
                    sos = crossover_sos(family, order, corner, btype)
                    _, h = signal.sosfreqz(sos, worN=POINTS, fs=FS)
                    emit(out, "%s,%s,%d,%d,0,0" % (kind, family, order, corner), h)
    for centre in BAND_CENTRES:
        for gain in BAND_GAINS:
            for q in BAND_QS:
                b, a = peaking_ba(gain, q, centre)
                _, h = signal.freqz(b, a, worN=POINTS, fs=FS)
                emit(out, "peak,,0,%d,%g,%g" % (centre, gain, q), h)


if __name__ == "__main__":
    main()
