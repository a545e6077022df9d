"""Rigs and key frames of every animation document.

Poses are plain dicts: part -> {rot, dx, dy, sx, sy, op}. Angles turn
clockwise on screen; the art faces left, so a leg with a positive angle
reaches forward and a head with a positive angle lifts its nose.
"""
import math
import sys, os
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "assets"))
from anim import Part  # noqa: E402

TAU = 2 * math.pi
GROUND = 130


def s(t, ph=0.0):
    return math.sin(TAU * (t + ph))


def ease(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3 - 2 * x)


def mix(a, b, f):
    """Blends two poses (missing values take their defaults)."""
    out = {}
    for k in set(a) | set(b):
        pa, pb = a.get(k, {}), b.get(k, {})
        q = {}
        for f_ in set(pa) | set(pb):
            d = 1.0 if f_ in ("sx", "sy") else (100.0 if f_ == "op" else 0.0)
            q[f_] = pa.get(f_, d) * (1 - f) + pb.get(f_, d) * f
        out[k] = q
    return out


def add(*poses):
    out = {}
    for p in poses:
        for k, q in p.items():
            o = out.setdefault(k, {})
            for f, v in q.items():
                if f in ("sx", "sy"):
                    o[f] = o.get(f, 1.0) * v
                elif f == "op":
                    o[f] = v
                else:
                    o[f] = o.get(f, 0.0) + v
    return out


# ---------------------------------------------------------------- rigs

def quad_rig(k, body, head, legs, tail, eyes, body_at, extra_head=()):
    """legs: (front joint, back joint, far front, far back, leg anchor)."""
    fn, bn, ff, bf, la = legs
    parts = [Part(f"{k}_eyes.psd", "head", eyes[0], eyes[1], "eyes")]
    for img, joint, anchor, name in extra_head:
        parts.append(Part(img, "head", joint, anchor, name))
    parts += [
        Part(f"{k}_head.psd", "body", head[0], head[1], "head"),
        Part(f"{k}_leg.psd", "body", fn, la, "fn"),
        Part(f"{k}_leg.psd", "body", bn, la, "bn"),
        Part(f"{k}_body.psd", None, body_at, body, "body"),
        Part(f"{k}_tail.psd", "body", tail[0], tail[1], "tail"),
        Part(f"{k}_leg2.psd", "body", ff, la, "ff"),
        Part(f"{k}_leg2.psd", "body", bf, la, "bf"),
        Part("shadow.psd", None, (90, GROUND), (35, 7), "shadow"),
    ]
    return parts


FOX = quad_rig("f", (33, 19), ((14, 12), (32, 28)),
               ((17, 26), (50, 24), (22, 24), (54, 22), (6, 4)),
               ((59, 13), (5, 15)), ((19, 19), (6, 4)), (92, 98))
WOLF = quad_rig("w", (39, 21), ((13, 13), (36, 28)),
                ((19, 27), (60, 25), (25, 25), (65, 23), (7, 4)),
                ((70, 12), (5, 12)), ((20, 20), (6, 4)), (92, 95),
                extra_head=[("w_mouth.psd", (5, 27), (2, 1), "mouth")])
BEAR = quad_rig("b", (48, 30), ((14, 26), (38, 30)),
                ((24, 46), (72, 46), (30, 44), (78, 44), (11, 5)),
                ((90, 24), (7, 6)), ((21, 18), (6, 4)), (94, 88),
                extra_head=[("b_z.psd", (40, 2), (4, 20), "zz")])

RABBIT = [
    Part("r_eyes.psd", "head", (13, 13), (5, 4), "eyes"),
    Part("r_ear.psd", "head", (20, 7), (7, 28), "ear"),
    Part("r_head.psd", "body", (10, 11), (24, 24), "head"),
    Part("r_leg.psd", "body", (13, 26), (5, 3), "fn"),
    Part("r_back.psd", "body", (31, 24), (19, 8), "bn"),
    Part("r_body.psd", None, (92, 109), (23, 18), "body"),
    Part("r_tail.psd", "body", (42, 16), (8, 8), "tail"),
    Part("r_ear2.psd", "head", (24, 6), (7, 28), "ear2"),
    Part("r_leg2.psd", "body", (18, 25), (5, 3), "ff"),
    Part("r_back2.psd", "body", (35, 22), (19, 8), "bf"),
    Part("shadow.psd", None, (90, GROUND), (35, 7), "shadow"),
]

DUCK = [
    Part("d_eyes.psd", "head", (13, 11), (4, 3), "eyes"),
    Part("d_head.psd", "body", (13, 11), (16, 22), "head"),
    Part("d_wing.psd", "body", (20, 14), (7, 5), "wing"),
    Part("d_leg.psd", "body", (23, 29), (6, 2), "fn"),
    Part("d_body.psd", None, (94, 106), (26, 20), "body"),
    Part("d_leg2.psd", "body", (30, 28), (6, 2), "ff"),
    Part("shadow.psd", None, (92, GROUND), (35, 7), "shadow"),
]

HUNTER = [
    Part("h_hand.psd", "head", (24, 8), (8, 12), "hand"),
    Part("h_flash.psd", "gun", (2, 6), (20, 9), "flash"),
    Part("h_gun.psd", "arm", (7, 25), (38, 7), "gun"),
    Part("h_arm.psd", "body", (13, 9), (7, 4), "arm"),
    Part("h_head.psd", "body", (18, 4), (18, 32), "head"),
    Part("h_leg.psd", "body", (14, 40), (8, 3), "fn"),
    Part("h_body.psd", None, (92, 80), (19, 23), "body"),
    Part("h_leg2.psd", "body", (23, 40), (8, 3), "ff"),
    Part("h_arm2.psd", "body", (25, 9), (7, 4), "arm2"),
    Part("shadow.psd", None, (90, GROUND), (35, 7), "shadow"),
]

REST = {"eyes": {"op": 0}, "mouth": {"op": 0}, "zz": {"op": 0}, "flash": {"op": 0}, "hand": {"op": 0}}


def frames(n, fn, closed=False):
    """n key frames of fn(t) for t in [0, 1): a loop (closed) or 0..1 (open)."""
    out = []
    for i in range(n):
        t = i / n if closed else (i / (n - 1) if n > 1 else 0)
        out.append(add(REST, fn(t)))
    return out


# ---------------------------------------------------------------- quadrupeds

def q_idle(a=1.0):
    return lambda t: {"body": {"sy": 1 + 0.03 * t, "dy": -0.4 * t},
                      "head": {"rot": -5 * t * a, "dy": -0.5 * t},
                      "tail": {"rot": 12 * t - 4},
                      "shadow": {"sx": 1 - 0.02 * t}}


def q_gait(amp, bob, pitch, tail, head, gallop):
    def f(t):
        if gallop:
            ph = {"fn": 0.0, "ff": 0.1, "bn": 0.5, "bf": 0.6}
        else:
            ph = {"fn": 0.0, "bf": 0.0, "ff": 0.5, "bn": 0.5}
        p = {leg: {"rot": amp * s(t, v)} for leg, v in ph.items()}
        lift = abs(s(t)) if not gallop else 0.5 + 0.5 * s(t, 0.15)
        p["body"] = {"dy": -bob * lift, "rot": pitch * s(t, 0.25)}
        p["head"] = {"rot": head * s(t, 0.4), "dy": 0.6 * bob * s(t, 0.1)}
        p["tail"] = {"rot": tail[0] + tail[1] * s(t, 0.3)}
        p["shadow"] = {"sx": 1 - 0.05 * lift}
        return p
    return f


def q_sit(body_rot, drop, fold, front_stretch, tail_rot=-12, head_up=-4):
    return {"body": {"rot": body_rot, "dy": drop, "dx": 3},
            "fn": {"rot": -body_rot, "sy": front_stretch},
            "ff": {"rot": -body_rot, "sy": front_stretch, "dx": 2},
            "bn": {"rot": fold, "sy": 0.75}, "bf": {"rot": fold, "sy": 0.75},
            "head": {"rot": -body_rot - head_up},
            "tail": {"rot": tail_rot}, "shadow": {"sx": 0.85}}


def q_lie(drop, head_drop, tail_rot=28):
    return {"body": {"dy": drop},
            "fn": {"rot": 80, "sy": 0.75}, "ff": {"rot": 76, "sy": 0.75},
            "bn": {"rot": 72, "sy": 0.65}, "bf": {"rot": 70, "sy": 0.65},
            "head": {"rot": 10, "dy": head_drop}, "tail": {"rot": tail_rot},
            "shadow": {"sx": 1.1}}


def settle(pose, into=0.45, breathe=0.03, eyes_at=None):
    """Goes from standing into pose, then breathes there (for reduce runs)."""
    def f(t):
        e = ease(t / into)
        p = mix({}, pose, e)
        b = max(0.0, (t - into) / (1 - into))
        p = add(p, {"body": {"sy": 1 + breathe * b}})
        if eyes_at is not None:
            p = add(p, {"eyes": {"op": 100 if t >= eyes_at else 0}})
        return p
    return f


def hold(pose, breathe=0.035, eyes=True, extra=None):
    """A held pose that loops: breathing over one cycle."""
    def f(t):
        p = add(pose, {"body": {"sy": 1 + breathe * (0.5 - 0.5 * math.cos(TAU * t))}})
        if eyes:
            p = add(p, {"eyes": {"op": 100}})
        if extra:
            p = add(p, extra(t))
        return p
    return f


FOX_SIT = q_sit(28, 3, 42, 1.12)
FOX_LIE = q_lie(17, 8)


def fox_docs():
    def scratch(t):
        # Settles into the scratch, then four quick strokes behind the ear;
        # played forward and back, so the strokes run through both halves.
        into = ease(t / 0.22)
        stroke = s(4 * t) * ease((t - 0.12) / 0.2)
        p = add(FOX_SIT, {"eyes": {"op": 100}})
        return add(p, {"body": {"rot": 5 * into, "dy": 1 * into},
                       "bn": {"rot": into * (78 + 9 * stroke), "sy": 1 + 0.42 * into,
                              "dx": -3 * into, "dy": -3 * into},
                       "bf": {"rot": 6 * into},
                       "head": {"rot": into * (16 - 4 * stroke), "dy": 1.5 * into, "dx": 1 * into},
                       "fn": {"rot": -3 * into}, "ff": {"rot": -3 * into},
                       "tail": {"rot": 10 * s(t, 0.25) * into}})
    return {
        "f_dung": frames(8, q_idle()),
        "f_chay": frames(8, q_gait(44, 4, 4, (-8, 10), 4, True), closed=True),
        "f_gai": frames(24, scratch),
        "f_nam": frames(10, settle(FOX_LIE, 0.5, eyes_at=0.6)),
        "f_ngoi": frames(10, settle(FOX_SIT, 0.5)),
    }


WOLF_SIT = q_sit(30, 4, 44, 1.1, tail_rot=-8)


def wolf_docs():
    def howl(t):
        # Sits, draws a breath with the nose down, lifts the muzzle and
        # howls in two swells, then stands again.
        up = ease(t / 0.15) * (1 - ease((t - 0.88) / 0.12))
        breath = ease((t - 0.08) / 0.1) * (1 - ease((t - 0.2) / 0.08))
        lift = ease((t - 0.2) / 0.12) * (1 - ease((t - 0.84) / 0.08))
        swell = max(0.0, math.sin(math.pi * (t - 0.24) / 0.3)) if 0.24 <= t <= 0.54 else \
            max(0.0, math.sin(math.pi * (t - 0.56) / 0.28)) if 0.56 <= t <= 0.84 else 0.0
        p = mix({}, WOLF_SIT, up)
        return add(p, {"head": {"rot": -10 * breath + lift * (48 + 8 * swell + 1.5 * s(t * 14)),
                                "dy": -3 * lift, "dx": 1 * lift},
                       "body": {"rot": 6 * lift, "sy": 1 + 0.05 * breath - 0.02 * swell, "dy": -1 * lift},
                       "fn": {"sy": 1 + 0.06 * lift}, "ff": {"sy": 1 + 0.06 * lift},
                       "tail": {"rot": -10 * lift + 4 * swell},
                       "mouth": {"op": 100 if lift > 0.5 and swell > 0.12 else 0},
                       "eyes": {"op": 100 if lift > 0.3 else 0}})

    def sniff(t):
        down = ease(t / 0.12) * (1 - ease((t - 0.85) / 0.15))
        return {"head": {"rot": -26 * down + 3 * down * s(t * 9), "dy": 7 * down, "dx": -2 * down},
                "body": {"rot": -4 * down},
                "fn": {"rot": 4 * down}, "ff": {"rot": 4 * down},
                "tail": {"rot": -6 + 14 * s(t * 6)}}
    return {
        "w_dung": frames(8, q_idle()),
        "w_chay": frames(8, q_gait(46, 4, 4, (-14, 8), 4, True), closed=True),
        "w_di": frames(12, q_gait(24, 1.5, 1.5, (6, 6), 3, False), closed=True),
        "w_hu": frames(36, howl),
        "w_wc": frames(36, sniff),
    }


BEAR_LIE = q_lie(16, 10, tail_rot=0)
BEAR_SIT = q_sit(34, 6, 40, 1.1, tail_rot=0, head_up=-2)


def bear_docs():
    def zz(t):
        return {"zz": {"op": 100 * math.sin(math.pi * t), "dy": -10 * t, "dx": 4 * t,
                       "sx": 0.7 + 0.5 * t, "sy": 0.7 + 0.5 * t}}
    look = lambda t: add(BEAR_SIT, {"head": {"rot": 6 * t}, "fn": {"rot": -20 * t}})
    return {
        "b_dung": frames(8, q_idle(0.6)),
        "b_di": frames(10, q_gait(30, 3, 2.5, (0, 20), 3, False), closed=True),
        "b_bo": frames(12, q_gait(18, 1.5, 2, (0, 14), 4, False), closed=True),
        "b_ngu": frames(20, hold(BEAR_LIE, 0.045, extra=zz), closed=True),
        "b_ngoi": frames(8, look),
    }


# ---------------------------------------------------------------- rabbit

def r_hop(height, amp):
    def f(t):
        up = max(0.0, s(t))
        return {"body": {"dy": -height * up, "rot": -8 * s(t, 0.1) * amp},
                "bn": {"rot": -35 * amp * up + 10 * amp}, "bf": {"rot": -35 * amp * up + 10 * amp},
                "fn": {"rot": 30 * amp * s(t, 0.05)}, "ff": {"rot": 30 * amp * s(t, 0.1)},
                "ear": {"rot": 12 * s(t, 0.3)}, "ear2": {"rot": 12 * s(t, 0.35)},
                "head": {"rot": 4 * s(t, 0.2)}, "shadow": {"sx": 1 - 0.25 * up}}
    return f


RABBIT_LIE = {"body": {"dy": 6, "sx": 1.08, "sy": 0.92}, "fn": {"rot": 78, "sy": 0.7}, "ff": {"rot": 74, "sy": 0.7},
              "bn": {"dy": -3}, "bf": {"dy": -3},
              "head": {"rot": 6, "dy": 5}, "ear": {"rot": 62}, "ear2": {"rot": 58}}


def rabbit_docs():
    idle = lambda t: {"head": {"rot": 3 * t}, "ear": {"rot": -6 * t}, "ear2": {"rot": 5 * t},
                      "body": {"sy": 1 + 0.03 * t}, "tail": {"dx": 0.5 * t}}
    return {
        "r_dung": frames(8, idle),
        "r_di": frames(10, r_hop(5, 0.6), closed=True),
        "r_chay": frames(8, r_hop(12, 1.0), closed=True),
        "r_nam": frames(8, settle(RABBIT_LIE, 0.01, 0.04, eyes_at=0.0)),
    }


# ---------------------------------------------------------------- duck

def d_walk(amp, flap, lean):
    def f(t):
        return {"fn": {"rot": amp * s(t)}, "ff": {"rot": -amp * s(t)},
                "body": {"rot": lean + 4 * s(t, 0.25), "dy": -1.5 * abs(s(t))},
                "head": {"rot": 4 * s(t, 0.5), "dx": -1.5 * s(t, 0.5)},
                "wing": {"rot": flap * (0.5 + 0.5 * s(t * 2)) - flap * 0.3}}
    return f


DUCK_LIE = {"body": {"dy": 11, "sy": 0.95}, "fn": {"op": 0}, "ff": {"op": 0},
            "head": {"rot": 8, "dy": 4, "dx": 2}, "wing": {"rot": -4}, "shadow": {"sx": 0.95}}


def duck_docs():
    idle = lambda t: {"head": {"rot": 5 * t, "dy": -0.5 * t}, "body": {"rot": -2 * t, "sy": 1 + 0.02 * t},
                      "wing": {"rot": -3 * t}}
    peck = lambda t: {"head": {"rot": -55 * ease(t), "dy": 14 * ease(t), "dx": -4 * ease(t)},
                      "body": {"rot": -14 * ease(t)}, "wing": {"rot": -6 * ease(t)}}
    return {
        "d_dung": frames(8, idle),
        "d_di": frames(12, d_walk(26, 6, 0), closed=True),
        "d_chay": frames(8, d_walk(40, -45, -8), closed=True),
        "d_an": frames(6, peck),
        "d_nam": frames(8, settle(DUCK_LIE, 0.01, 0.04, eyes_at=0.0)),
    }


# ---------------------------------------------------------------- hunter

def h_walk(amp, arm, lean, bob):
    def f(t):
        return {"fn": {"rot": amp * s(t)}, "ff": {"rot": -amp * s(t)},
                "arm2": {"rot": -arm * s(t)}, "arm": {"rot": 10 + 0.4 * arm * s(t)},
                "gun": {"rot": -10 - 0.4 * arm * s(t)},
                "body": {"rot": lean, "dy": -bob * abs(s(t))},
                "head": {"rot": -lean * 0.6 + 2 * s(t, 0.5)}}
    return f


def hunter_docs():
    idle = lambda t: {"body": {"sy": 1 + 0.02 * t}, "head": {"rot": 3 * t},
                      "arm": {"rot": 10 + 3 * t}, "gun": {"rot": -10 - 3 * t}, "arm2": {"rot": -4 * t}}

    def shoot(t):
        up = ease(t / 0.3) * (1 - ease((t - 0.75) / 0.25))
        kick = 1.0 if 0.34 <= t < 0.5 else 0.0
        return {"arm": {"rot": 10 + 78 * up - 8 * kick}, "gun": {"rot": -10 - 78 * up + 8 * kick},
                "arm2": {"rot": 70 * up}, "body": {"dx": 2.5 * kick, "rot": -2 * up},
                "head": {"rot": 4 * up}, "flash": {"op": 100 if 0.34 <= t < 0.46 else 0,
                                                    "sx": 1.2 if t < 0.42 else 0.9}}

    def scratch(t):
        up = ease(t / 0.2) * (1 - ease((t - 0.8) / 0.2))
        scr = 1.0 if 0.18 <= t <= 0.82 else 0.0
        return {"arm2": {"rot": 175 * up}, "head": {"rot": -8 * up, "dy": 1 * up},
                "hand": {"op": 100 * scr, "rot": 18 * s(t * 7), "dx": 2 * s(t * 7)},
                "arm": {"rot": 10}, "gun": {"rot": -10}, "body": {"sy": 1 + 0.01 * s(t)}}
    return {
        "h_dung": frames(8, idle),
        "h_di": frames(12, h_walk(22, 18, 0, 1.5), closed=True),
        "h_chay": frames(8, h_walk(40, 34, -7, 3.5), closed=True),
        "h_ban": frames(12, shoot),
        "h_gai": frames(24, scratch),
    }


# ---------------------------------------------------------------- effects

SMOKE = [Part("fx_star.psd", None, (60, 70), (11, 11), "star1"),
         Part("fx_star.psd", None, (124, 78), (11, 11), "star2")]
for _i in range(6):
    SMOKE.append(Part("fx_puff.psd", None, (90, 100), (24, 20), f"puff{_i}"))
SMOKE.append(Part("fx_cloud.psd", None, (90, 100), (40, 30), "core"))


def smoke_frames(n=10):
    out = []
    for i in range(n):
        t = i / n
        p = {"core": {"rot": 360 * t / 6, "sx": 1 + 0.06 * s(t * 2), "sy": 1 - 0.05 * s(t * 2)}}
        for j in range(6):
            a = TAU * (j / 6 + t / 6)
            r = 30 + 4 * s(t * 2, j / 6)
            p[f"puff{j}"] = {"dx": r * math.cos(a), "dy": 0.62 * r * math.sin(a) - 2,
                             "rot": 360 * (t / 6 + j / 6), "sx": 0.9 + 0.15 * s(t, j / 3),
                             "sy": 0.9 + 0.15 * s(t, j / 3)}
        p["star1"] = {"op": 100 * max(0.0, s(t)), "rot": 90 * t, "sx": 0.6 + 0.6 * max(0.0, s(t)),
                      "sy": 0.6 + 0.6 * max(0.0, s(t))}
        p["star2"] = {"op": 100 * max(0.0, -s(t)), "rot": -90 * t, "sx": 0.6 + 0.6 * max(0.0, -s(t)),
                      "sy": 0.6 + 0.6 * max(0.0, -s(t))}
        out.append(p)
    return out


FLIES = [Part("fx_fly.psd", None, (90, 78), (8, 8), f"fly{i}") for i in range(3)]


def flies_frames(n=8):
    out = []
    for i in range(n):
        t = i / n
        p = {}
        for j, (rx, ry, ph) in enumerate(((16, 7, 0.0), (11, 9, 0.37), (19, 6, 0.7))):
            a = TAU * (t + ph) * (1 if j != 1 else -1)
            p[f"fly{j}"] = {"dx": rx * math.cos(a), "dy": ry * math.sin(2 * a) * 0.8 - 4 * j,
                            "sy": 1.0 if i % 2 == 0 else 0.7, "sx": 1 if math.sin(a) > 0 else -1}
        out.append(p)
    return out


def all_docs():
    """file stem -> (rig, key frames)."""
    docs = {}
    for rig, fn in ((FOX, fox_docs), (WOLF, wolf_docs), (BEAR, bear_docs),
                    (RABBIT, rabbit_docs), (DUCK, duck_docs), (HUNTER, hunter_docs)):
        for name, fr in fn().items():
            docs[name] = (rig, fr)
    docs["smoke"] = (SMOKE, smoke_frames())
    docs["flies"] = (FLIES, flies_frames())
    return docs
