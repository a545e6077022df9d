"""Sound recipes: every sound of the game is synthesised here (mono floats).

Music loops are rendered as a ring: note tails that run past the end are
added to the start, so the last sample leads straight into the first.
"""
import math
import random

RATE = 44100
TAU = 2 * math.pi


def buf(sec):
    return [0.0] * int(RATE * sec)


def mix_into(dst, src, at, gain=1.0, ring=False):
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not ring:
                break
            j %= n
        dst[j] += v * gain


def env(n, a, d, sus=0.0, rel=None):
    """Attack / exponential decay envelope of n samples."""
    a = max(1, int(a * RATE))
    out = []
    k = math.exp(-1.0 / max(1, d * RATE))
    lvl = 1.0
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            lvl *= k
            out.append(sus + (1 - sus) * lvl)
    if rel:
        r = int(rel * RATE)
        for i in range(max(0, n - r), n):
            out[i] *= (n - i) / r
    return out


def tone(freq, sec, harm=((1, 1.0),), a=0.005, d=0.25, sus=0.0, vib=0.0, rel=0.02, glide=None):
    n = int(sec * RATE)
    e = env(n, a, d, sus, rel)
    out = []
    ph = 0.0
    for i in range(n):
        f = freq
        if glide:
            f = freq + (glide - freq) * (i / n)
        if vib:
            f *= 1 + vib * math.sin(TAU * 5.5 * i / RATE)
        ph += TAU * f / RATE
        out.append(e[i] * sum(g * math.sin(h * ph) for h, g in harm))
    return out


def noise(sec, seed, a=0.001, d=0.03, lp=0.3):
    r = random.Random(seed)
    n = int(sec * RATE)
    e = env(n, a, d)
    out, y = [], 0.0
    for i in range(n):
        y += lp * (r.uniform(-1, 1) - y)
        out.append(y * e[i])
    return out


def bandpass(x, f, q=6.0):
    w = TAU * f / RATE
    al = math.sin(w) / (2 * q)
    b0, b2 = al, -al
    a0, a1, a2 = 1 + al, -2 * math.cos(w), 1 - al
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        y = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def lowpass(x, a):
    out, y = [], 0.0
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def note_hz(n):
    """MIDI note number to frequency."""
    return 440.0 * 2 ** ((n - 69) / 12)


MARIMBA = ((1, 1.0), (4, 0.22), (10, 0.05))
LEAD = ((1, 1.0), (2, 0.25), (3, 0.18), (5, 0.05))
BASS = ((1, 1.0), (2, 0.35), (3, 0.12))


def song(bpm, bars, melody, bass_pattern, seed=1):
    """bars: per bar (chord, perc) with chord a list of MIDI notes and perc
    0 (none), 1 (hats only) or 2 (kick and hats); melody: (beat, length, note)
    over the whole loop. The loop is rendered as a ring."""
    beat = 60.0 / bpm
    total = buf(len(bars) * 4 * beat)
    n = len(total)
    cache = {}

    def cached(key, fn):
        if key not in cache:
            cache[key] = fn()
        return cache[key]

    def at(t):
        return int(t * RATE)

    for b, (chord, perc) in enumerate(bars):
        t0 = b * 4 * beat
        for st, ln, off in bass_pattern:
            root = chord[0] - 24 + off
            s = cached(("b", root, ln), lambda: tone(note_hz(root), ln * beat, BASS, a=0.004, d=0.35, sus=0.25, rel=0.05))
            mix_into(total, s, at(t0 + st * beat), 0.30, ring=True)
        for st in (0.5, 1.5, 2.5, 3.5):
            for m in chord:
                s = cached(("c", m), lambda: tone(note_hz(m), 0.5, MARIMBA, a=0.002, d=0.12))
                mix_into(total, s, at(t0 + st * beat), 0.075, ring=True)
        if perc >= 2:
            for st in (0, 2):
                s = cached("kick", lambda: tone(110, 0.18, ((1, 1.0),), a=0.001, d=0.05, glide=45))
                mix_into(total, s, at(t0 + st * beat), 0.32, ring=True)
        if perc >= 1:
            for i in range(8):
                s = cached(("hat", i % 2), lambda: noise(0.06, 7 + i % 2, d=0.012, lp=0.9))
                mix_into(total, s, at(t0 + i * 0.5 * beat), 0.05 if i % 2 == 0 else 0.09, ring=True)
    for st, ln, m in melody:
        s = cached(("m", m, ln), lambda: tone(note_hz(m), ln * beat + 0.15, LEAD, a=0.012, d=0.5, sus=0.35, vib=0.004, rel=0.08))
        mix_into(total, s, at(st * beat), 0.17, ring=True)
    peak = max(abs(v) for v in total) or 1.0
    total = [v * 0.8 / peak for v in total]
    # an 8 ms dip at the loop point keeps the join soft even if a decoder pads it
    d = int(0.008 * RATE)
    for i in range(d):
        g = i / d
        total[i] *= g
        total[n - 1 - i] *= g
    return total


def shifted(notes, beats, semis=0):
    return [(b + beats, l, n + semis) for b, l, n in notes]


def bg_menu():
    """Four eight-bar sections (about 69 s): theme, answer, theme with a new
    ending, and a quiet bridge that climbs back into the theme."""
    C, Am, F, G = [60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]
    Em, Dm = [52, 55, 59], [50, 53, 57]
    phrase = [(0, 1, 72), (1, 0.5, 74), (1.5, 0.5, 76), (2, 1.5, 79), (3.5, 0.5, 76),
              (4, 1, 76), (5, 1, 72), (6, 2, 69),
              (8, 1, 69), (9, 0.5, 72), (9.5, 0.5, 74), (10, 1.5, 77), (11.5, 0.5, 76),
              (12, 1, 74), (13, 1, 71), (14, 1.5, 74)]
    theme = phrase + shifted(phrase[:11], 16) + [(28, 1, 76), (29, 1, 74), (30, 1.5, 72)]
    answer = [(0, 1.5, 77), (1.5, 0.5, 76), (2, 1, 74), (3, 1, 72),
              (4, 1, 74), (5, 0.5, 76), (5.5, 0.5, 77), (6, 2, 79),
              (8, 1, 76), (9, 1, 74), (10, 1, 71), (11, 1, 67),
              (12, 1.5, 69), (13.5, 0.5, 71), (14, 2, 72),
              (16, 1, 74), (17, 0.5, 76), (17.5, 0.5, 77), (18, 1.5, 81), (19.5, 0.5, 79),
              (20, 1, 79), (21, 1, 76), (22, 2, 74),
              (24, 1, 72), (25, 1, 74), (26, 1, 76), (27, 1, 79),
              (28, 3, 76)]
    ending = [(28, 1, 79), (29, 1, 77), (30, 0.5, 76), (30.5, 0.5, 74), (31, 1, 72)]
    bridge = [(0, 3, 69), (3, 1, 71), (4, 4, 67), (8, 3, 65), (11, 1, 67), (12, 4, 64),
              (16, 3, 62), (19, 1, 64), (20, 4, 69), (24, 2, 67), (26, 2, 71), (28, 2, 74), (30, 2, 79)]
    mel = theme + shifted(answer, 32) + shifted(theme[:-3], 64) + shifted(ending, 64) + shifted(bridge, 96)
    bars = ([(c, 2) for c in (C, Am, F, G, C, Am, F, G)]
            + [(c, 1) for c in (F, G, Em, Am, Dm, G, C, C)]
            + [(c, 2) for c in (C, Am, F, G, C, Am, F, G)]
            + [(c, 0) for c in (Am, Em, F, C, Dm, Am)] + [(G, 1), (G, 2)])
    return song(112, bars, mel, [(0, 1.5, 0), (2, 1, 7), (3, 1, 0)])


def bg_game():
    """Nine four-bar blocks (about 65 s): the riff, a driving answer, the riff
    higher, a breakdown and a climb that hands back to the riff."""
    Am, F, C, G = [57, 60, 64], [53, 57, 60], [55, 60, 64], [55, 59, 62]
    Dm, Em = [50, 53, 57], [52, 55, 59]
    riff = [(0, 0.5, 69), (0.5, 0.5, 72), (1, 0.5, 76), (1.5, 0.5, 72), (2, 1, 74), (3, 0.5, 72), (3.5, 0.5, 71)]

    def riff_block(b0, up=0):
        out = []
        for b in range(8):
            base = (b0 + b) * 4
            if b % 2 == 0:
                out += shifted(riff, base, [0, -4, -5, -2][(b // 2) % 4] + up)
            else:
                out += [(base, 1.5, [76, 72, 71, 74][(b // 2) % 4] + up), (base + 2, 1, [74, 69, 72, 71][(b // 2) % 4] + up)]
        return out

    drive = []
    for b in range(8):
        base = (8 + b) * 4
        top = [74, 72, 76, 74, 77, 76, 79, 76][b]
        drive += [(base + i * 0.5, 0.5, top - (0, 2, 3, 2, 0, 2, 3, 5)[i]) for i in range(8)]
    breakdown = [(96, 4, 69), (100, 4, 72), (104, 2, 71), (106, 2, 67), (108, 4, 69)]
    climb = []
    for b in range(4):
        base = (28 + b) * 4
        climb += [(base, 1, 69 + 2 * b), (base + 1, 1, 72 + 2 * b), (base + 2, 1, 76 + b), (base + 3, 1, 74 + b)]
    mel = riff_block(0) + drive + riff_block(16, 12) + breakdown + climb + shifted(riff, 128) + \
        [(132, 1.5, 76), (134, 1, 74), (136, 0.5, 72), (136.5, 0.5, 74), (137, 1, 76), (138, 2, 79), (140, 4, 81)]
    bars = ([(c, 2) for c in (Am, F, C, G, Am, F, C, G)]
            + [(c, 2) for c in (Dm, F, Am, G, Dm, F, Em, Em)]
            + [(c, 2) for c in (Am, F, C, G, Am, F, C, G)]
            + [(Am, 1), (Am, 0), (F, 1), (G, 1)]
            + [(c, 2) for c in (F, G, Em, Am)]
            + [(Am, 2), (F, 2), (G, 2), (G, 1)])
    return song(132, bars, mel, [(0, 0.5, 0), (1, 0.5, 12), (1.5, 0.5, 0), (2, 0.5, 7), (3, 0.5, 12), (3.5, 0.5, 7)], seed=2)


def fx_menu():
    a = tone(1180, 0.09, ((1, 1.0), (2, 0.3)), a=0.001, d=0.02, glide=720)
    return [v * 0.7 for v in a]


def _steps(period, hits, gain, lp, seed, tail=0.04):
    out = buf(period)
    for i, t in enumerate(hits):
        s = lowpass(noise(0.07, seed + i, d=tail, lp=0.8), lp)
        th = tone(70 + 10 * i, 0.06, ((1, 1.0),), a=0.001, d=0.02)
        mix_into(out, [a + 0.6 * b for a, b in zip(s, th)], int(t * RATE), gain, ring=True)
    return out


def fx_run0():
    return _steps(0.36, (0.02, 0.11, 0.20, 0.29), 0.55, 0.25, 11)


def fx_run1():
    rust = lowpass(noise(0.36, 31, a=0.1, d=0.5, lp=0.9), 0.5)
    base = _steps(0.36, (0.02, 0.11, 0.20, 0.29), 0.22, 0.12, 11)
    return [a + 0.08 * b * math.sin(math.pi * i / len(base)) for i, (a, b) in enumerate(zip(base, rust))]


def quack(f0=520):
    n = int(0.16 * RATE)
    e = env(n, 0.008, 0.08, 0.2, rel=0.03)
    out, ph = [], 0.0
    for i in range(n):
        f = f0 * (1.15 - 0.35 * i / n)
        ph += f / RATE
        saw = 2 * (ph % 1.0) - 1
        out.append(saw * e[i])
    return [a * 0.6 + b * 1.6 for a, b in zip(bandpass(out, 1100, 3), bandpass(out, 2400, 5))]


def fx_duck():
    out = buf(1.1)
    # the bandpassed quack is quiet next to the other runners: lift it
    mix_into(out, quack(540), int(0.05 * RATE), 1.1)
    mix_into(out, quack(500), int(0.33 * RATE), 1.0)
    mix_into(out, _steps(0.5, (0.1, 0.35), 0.5, 0.3, 5), int(0.5 * RATE), 1.0)
    return out


def fx_bear():
    out = buf(1.2)
    n = int(0.8 * RATE)
    r = random.Random(3)
    e = env(n, 0.08, 0.5, 0.3, rel=0.2)
    g, ph = [], 0.0
    for i in range(n):
        ph += (78 + 6 * math.sin(TAU * 3 * i / RATE)) / RATE
        g.append((2 * (ph % 1) - 1) * e[i] * (0.7 + 0.3 * r.uniform(-1, 1)))
    mix_into(out, lowpass(g, 0.12), int(0.05 * RATE), 0.9)
    mix_into(out, _steps(1.2, (0.1, 0.7), 0.7, 0.15, 9), 0, 1.0)
    return out


def fx_hunter_run():
    base = _steps(0.5, (0.03, 0.28), 1.0, 0.2, 21, tail=0.06)
    jing = tone(2600, 0.05, ((1, 1.0), (1.5, 0.4)), a=0.001, d=0.015)
    mix_into(base, jing, int(0.05 * RATE), 0.08)
    mix_into(base, jing, int(0.30 * RATE), 0.08)
    return base


def fx_wolf():
    sec = 2.3
    n = int(sec * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        f = 300 + 240 * math.sin(math.pi * min(1, t * 1.6)) ** 0.7 - 60 * max(0, t - 0.65)
        f *= 1 + 0.012 * math.sin(TAU * 5.2 * i / RATE)
        ph += TAU * f / RATE
        amp = min(1, t * 6) * min(1, (1 - t) * 3)
        out.append(amp * (math.sin(ph) + 0.3 * math.sin(2 * ph) + 0.08 * math.sin(3 * ph)))
    return [v * 0.55 for v in out]


def fx_fire():
    out = buf(0.7)
    crack = noise(0.25, 41, a=0.0005, d=0.05, lp=0.95)
    boom = tone(140, 0.3, ((1, 1.0), (2, 0.3)), a=0.001, d=0.08, glide=50)
    mix_into(out, crack, 0, 0.8)
    mix_into(out, boom, 0, 0.7)
    mix_into(out, lowpass(crack, 0.2), int(0.12 * RATE), 0.25)
    return out


def fx_fight():
    out = buf(0.9)
    r = random.Random(77)
    for i in range(7):
        at = int(r.uniform(0.0, 0.7) * RATE)
        mix_into(out, bandpass(noise(0.12, 50 + i, d=0.04, lp=0.9), r.uniform(500, 1500), 2), at, 1.6)
    for i, (t, f) in enumerate(((0.1, 620), (0.38, 540), (0.62, 700))):
        mix_into(out, tone(f, 0.15, ((1, 1.0), (2, 0.2)), a=0.001, d=0.05, glide=f * 0.5), int(t * RATE), 0.45)
    return out


MUSIC = {"bg.mp3": bg_menu, "bg_game.mp3": bg_game}
EFFECTS = {"menu.mp3": fx_menu, "run0.mp3": fx_run0, "run1.mp3": fx_run1, "duck.mp3": fx_duck,
           "bear.mp3": fx_bear, "hunter_run.mp3": fx_hunter_run, "wolf_howling.mp3": fx_wolf,
           "hunter_fire.mp3": fx_fire, "fight.mp3": fx_fight}
