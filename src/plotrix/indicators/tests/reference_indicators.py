#!/usr/bin/env python3
"""Independent computation of the standard indicators, for comparison with the chart engine.

Reads bars as CSV lines "open,high,low,close,volume" from the file named first and writes one line
"<catalogue>:<title> <line> <bar> <value>" per value to standard output. Written with whole-window
sums and the statistics module, in the usual textbook forms, with the chart's starting conventions
(averages seeded as the chart seeds them) where the textbooks leave the start open.
"""
import statistics
import sys


def load(path):
    bars = []
    with open(path) as f:
        for row in f:
            o, h, l, c, v = row.split(",")
            bars.append((float(o), float(h), float(l), float(c), int(v)))
    return bars


def emit(name, line, values):
    for i, v in values.items():
        print(f"{name} {line} {i} {v!r}")


def sma(xs, n, i):
    return sum(xs[i - n + 1:i + 1]) / n


def main():
    bars = load(sys.argv[1])
    O = [b[0] for b in bars]
    H = [b[1] for b in bars]
    L = [b[2] for b in bars]
    C = [b[3] for b in bars]
    V = [b[4] for b in bars]
    n_bars = len(bars)
    idx = range(n_bars)

    # Simple moving averages of the close, highs, lows.
    for line, n in enumerate((5, 10, 20, 60)):
        emit("ov:MA", line, {i: sma(C, n, i) for i in idx if i >= n - 1})
    for line, n in enumerate((6, 12, 30, 72, 144)):
        emit("ov:HMA", line, {i: sma(H, n, i) for i in idx if i >= n - 1})

    # Exponential average seeded with the first close: e += alpha * (x - e).
    for line, n in enumerate((12, 50)):
        e, out = C[0], {}
        for i in idx:
            if i:
                e += 2 / (n + 1) * (C[i] - e)
            out[i] = e
        emit("ov:EXPMA", line, out)

    # BBI: mean of four moving averages.
    emit("ov:BBI", 0, {i: statistics.fmean(sma(C, n, i) for n in (3, 6, 12, 24)) for i in idx if i >= 23})

    # Bollinger bands with the sample deviation.
    def bands(name, n, k, lines):
        mid, up, dn = {}, {}, {}
        for i in idx:
            if i >= n - 1:
                w = C[i - n + 1:i + 1]
                m = statistics.fmean(w)
                s = statistics.stdev(w)
                mid[i], up[i], dn[i] = m, m + k * s, m - k * s
        for line, values in zip(lines, (mid, up, dn)):
            emit(name, line, values)
    bands("ov:BOLL_M", 26, 2, (0, 1, 2))
    bands("sc:BOLL", 20, 2, (0, 1, 2))

    # CCI: typical price against its mean, in units of 0.015 mean absolute deviations.
    tp = [(H[i] + L[i] + C[i]) / 3 for i in idx]
    cci = {}
    for i in idx:
        if i >= 13:
            w = tp[i - 13:i + 1]
            m = statistics.fmean(w)
            md = statistics.fmean(abs(x - m) for x in w)
            cci[i] = 0.0 if md == 0 else (tp[i] - m) / (0.015 * md)
    emit("sc:CCI", 0, cci)

    # RSI: Wilder's smoothed gains and losses, seeded with the first change of the line.
    for line, n in enumerate((6, 12, 24)):
        out, g, l = {}, 0.0, 0.0
        for i in range(max(n - 1, 1), n_bars):
            d = C[i] - C[i - 1]
            if i == max(n - 1, 1):
                g, l = max(d, 0.0), max(-d, 0.0)
            else:
                g = (g * (n - 1) + max(d, 0.0)) / n
                l = (l * (n - 1) + max(-d, 0.0)) / n
            out[i] = 0.0 if g + l == 0 else 100 * g / (g + l)
        emit("sc:RSI", line, out)

    # MACD with averages that start from 0.
    es = el = dea = 0.0
    dif_l, dea_l, hist = {0: 0.0}, {0: 0.0}, {0: 0.0}
    for i in range(1, n_bars):
        es += 2 / 13 * (C[i] - es)
        el += 2 / 27 * (C[i] - el)
        dif = es - el
        dea += 2 / 10 * (dif - dea)
        dif_l[i], dea_l[i], hist[i] = dif, dea, 2 * (dif - dea)
    emit("sc:MACD", 0, dif_l)
    emit("sc:MACD", 1, dea_l)
    emit("sc:MACD", 2, hist)

    # KDJ (9, 3, 3): K and D smooth the raw stochastic value from 50.
    k = d = 50.0
    ks, ds, js = {}, {}, {}
    for i in range(8, n_bars):
        hh, ll = max(H[i - 8:i + 1]), min(L[i - 8:i + 1])
        rsv = 0.0 if hh == ll else (C[i] - ll) / (hh - ll) * 100
        k = (2 * k + rsv) / 3
        d = (2 * d + k) / 3
        ks[i], ds[i], js[i] = k, d, 3 * k - 2 * d
    emit("sc:KDJ", 0, ks)
    emit("sc:KDJ", 1, ds)
    emit("sc:KDJ", 2, js)

    # Williams %R (positive form), periods 10 and 6.
    for line, n in enumerate((10, 6)):
        out = {}
        for i in range(n - 1, n_bars):
            hh, ll = max(H[i - n + 1:i + 1]), min(L[i - n + 1:i + 1])
            out[i] = 0.0 if hh == ll else (hh - C[i]) / (hh - ll) * 100
        emit("sc:WR", line, out)

    # Momentum (12) and its 6-bar average.
    emit("sc:MTM", 0, {i: C[i] - C[i - 12] for i in idx if i >= 12})
    emit("sc:MTM", 1, {i: statistics.fmean(C[j] - C[j - 12] for j in range(i - 5, i + 1)) for i in idx if i >= 17})

    # Psychological line (12) and its 6-bar average.
    psy = {i: sum(1 for j in range(i - 11, i + 1) if j > 0 and C[j] > C[j - 1]) / 12 * 100 for i in idx if i >= 11}
    emit("sc:PSY", 0, psy)
    emit("sc:PSY", 1, {i: statistics.fmean(psy[j] for j in range(i - 5, i + 1)) for i in idx if i >= 17})

    # DMA (10, 50, 10).
    dif = {i: sma(C, 10, i) - sma(C, 50, i) for i in idx if i >= 49}
    emit("sc:DMA", 0, dif)
    emit("sc:DMA", 1, {i: statistics.fmean(dif[j] for j in range(i - 9, i + 1)) for i in idx if i >= 59})

    # TRIX (12, 9): triple exponential average seeded at bar 1, its rate of change in percent.
    a = 2 / 13
    trix = {1: 0.0}
    e1 = e2 = e3 = C[1]
    for i in range(2, n_bars):
        prev = e3
        e1 += a * (C[i] - e1)
        e2 += a * (e1 - e2)
        e3 += a * (e2 - e3)
        trix[i] = (e3 - prev) / prev * 100
    emit("sc:TRIX", 0, trix)
    emit("sc:TRIX", 1, {i: statistics.fmean(trix[j] for j in range(i - 8, i + 1)) for i in idx if i >= 20})

    # On-balance volume and its 30-bar average.
    obv, total = {0: 0.0}, 0
    for i in range(1, n_bars):
        total += V[i] if C[i] > C[i - 1] else -V[i] if C[i] < C[i - 1] else 0
        obv[i] = float(total)
    emit("sc:OBV", 0, obv)
    emit("sc:OBV", 1, {i: statistics.fmean(obv[j] for j in range(i - 29, i + 1)) for i in idx if i >= 30})

    # Volume ratio (26, 6): rising volume plus half the unchanged against falling plus half.
    vr = {}
    for i in range(26, n_bars):
        up = sum(V[j] for j in range(i - 25, i + 1) if C[j] > C[j - 1])
        dn = sum(V[j] for j in range(i - 25, i + 1) if C[j] < C[j - 1])
        eq = sum(V[j] for j in range(i - 25, i + 1) if C[j] == C[j - 1])
        vr[i] = 100.0 if dn + eq / 2 == 0 else (up + eq / 2) / (dn + eq / 2) * 100
    emit("sc:VR", 0, vr)
    emit("sc:VR", 1, {i: statistics.fmean(vr[j] for j in range(i - 5, i + 1)) for i in idx if i >= 31})

    # Parabolic stop-and-reverse (0.02, 0.02, 0.2), written as the usual trend-and-extreme loop.
    sar = {0: L[0]}
    rising, af, ep_hi, ep_lo = True, 0.02, H[0], L[0]
    for i in range(1, n_bars):
        prev = sar[i - 1]
        if rising and L[i] <= prev:
            rising, af, s = False, 0.02, max(ep_hi, H[i])
            ep_hi, ep_lo = H[i], L[i]
        elif not rising and H[i] >= prev:
            rising, af, s = True, 0.02, min(ep_lo, L[i])
            ep_hi, ep_lo = H[i], L[i]
        elif rising:
            new_high = H[i] > ep_hi
            ep_hi = max(ep_hi, H[i])
            ep_lo = min(ep_lo, L[i])
            s = prev + af * (ep_hi - prev)
            if new_high:
                af = min(af + 0.02, 0.2)
        else:
            new_low = L[i] < ep_lo
            ep_hi = max(ep_hi, H[i])
            ep_lo = min(ep_lo, L[i])
            s = prev + af * (ep_lo - prev)
            if new_low:
                af = min(af + 0.02, 0.2)
        sar[i] = min(s, L[i - 1], L[i]) if rising else max(s, H[i - 1], H[i])
    emit("ov:SAR", 0, sar)
    emit("sc:SAR", 0, sar)


if __name__ == "__main__":
    main()
