"""Cut-out part drawings of the six actors, in standard pixels, facing left.

Each entry: frame name -> (width, height, svg body). Outlines are drawn last
over the fills, so shading shapes never cover the line.
"""
from style import P, INK, LW, path, fpath, ell, fell, circ, fcirc, poly, eye, closed_eye, line


def outline(d, w=LW):
    return f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"/>'


def leg(w, h, upper, lower, paw, split=0.55, pawdx=-1.0, pawry=3.2):
    """A straight leg hanging from (w/2, 3) with a paw at the bottom."""
    cx = w / 2
    r = w / 2 - 2.2
    top, bot = 2.5, h - pawry - 2.5
    d = f"M{cx - r},{top + r} A{r},{r} 0 0 1 {cx + r},{top + r} L{cx + r},{bot} L{cx - r},{bot} Z"
    ys = top + (bot - top) * split
    body = fpath(d, upper)
    if lower != upper:
        body += fpath(f"M{cx - r},{ys} L{cx + r},{ys} L{cx + r},{bot} L{cx - r},{bot} Z", lower)
    body += outline(d)
    body += ell(cx + pawdx, h - pawry - 1.5, r + 2.2, pawry, paw)
    return body


def head_fox(c=None):
    c = c or P
    d = "M40,18 C40,9 33,6 26,8 C20,10 16,14 13,18 L4,24 C2,26 3,29 6,30 C13,32 22,34 30,33 C38,32 41,26 40,18 Z"
    s = poly([(29, 12), (35, 0), (40, 14)], P["fox_dk"])
    s += fpath(d, P["fox"])
    s += fpath("M5,29 C12,32 22,34 30,33 C34,32 37,30 38,27 C30,29 22,28 14,25 C10,26 7,27 5,29 Z", P["cream"])
    s += outline(d)
    s += poly([(19, 13), (23, 0), (31, 10)], P["fox"]) + fpath("M21.5,11 L23,4.5 L27.5,10.5 Z", P["sock"])
    s += fell(4.6, 25.2, 2.6, 2.1, P["nose"]) + eye(19, 19, 3.3)
    return s


def head_wolf():
    d = "M44,18 C44,9 37,6 29,8 C22,10 17,14 14,18 L4,22 C1,24 2,28 5,29 C14,32 24,34 33,34 C41,33 45,26 44,18 Z"
    s = poly([(32, 12), (38, 0), (44, 15)], P["wolf_dk"])
    s += fpath(d, P["wolf"])
    s += fpath("M5,29 C14,32 24,34 33,34 C37,33 40,31 41,28 C32,30 22,28 14,25 C10,26 7,27 5,29 Z", P["wolf_lt"])
    s += fpath("M30,9 C36,8 42,11 43,17 C38,14 33,12 30,9 Z", P["wolf_dk"])
    s += outline(d)
    s += poly([(22, 13), (26, -0.5), (34, 10)], P["wolf"]) + fpath("M24.5,11 L26,5 L30.5,10.5 Z", P["grey"])
    s += fell(4.2, 24.2, 2.8, 2.2, P["nose"])
    s += f'<path d="M15,17.5 L24,16.5" stroke="{INK}" stroke-width="1.6" stroke-linecap="round"/>' + eye(20, 20, 3.1)
    return s


def head_bear():
    d = "M46,24 C46,12 38,6 28,6 C18,6 12,12 11,18 C6,20 3,24 3,28 C3,33 8,36 14,36 C20,40 30,41 38,38 C44,35 46,30 46,24 Z"
    s = circ(38, 8, 6, P["bear_dk"]) + fcirc(38, 8, 3, P["bear_lt"])
    s += fpath(d, P["bear"])
    s += fpath("M3,28 C3,33 8,36 14,36 C18,36 21,33 21,29 C21,24 17,21 12,21 C7,21 3,24 3,28 Z", P["bear_lt"])
    s += outline(d)
    s += circ(24, 7, 6, P["bear"]) + fcirc(24, 7, 3, P["bear_lt"])
    s += fell(5.5, 26, 3, 2.4, P["nose"]) + eye(21, 18, 3.2)
    s += f'<path d="M8,31 Q11,33 14,31" fill="none" stroke="{INK}" stroke-width="1.5" stroke-linecap="round"/>'
    return s


def head_rabbit():
    d = "M31,17 C31,8 24,4 17,5 C10,6 5,11 4,17 C3,22 5,26 9,27 C15,29 24,29 28,26 C31,24 31,21 31,17 Z"
    s = fpath(d, P["rabbit"])
    s += fpath("M4,18 C4,23 7,26 11,27 C13,23 12,19 8,17 C6,17 5,17 4,18 Z", P["rabbit_lt"])
    s += outline(d)
    s += fell(4.3, 17.5, 2.2, 1.8, P["pink"], extra=f'stroke="{INK}" stroke-width="1.2"')
    s += eye(13, 13, 3.2)
    s += f'<path d="M5,21 Q8,23 10,21" fill="none" stroke="{INK}" stroke-width="1.3" stroke-linecap="round"/>'
    return s


def head_duck():
    d = "M26,14 C26,7 21,3 15,3 C9,3 5,8 5,14 C5,20 9,24 15,24 C21,24 26,20 26,14 Z"
    s = fpath(d, P["duck"]) + outline(d)
    s += path("M7,13 C3,13 0,15 0.5,17.5 C1,20 6,20 9,18.5 Z", P["bill"])
    s += f'<path d="M1,17 Q5,17.5 8.5,16.5" fill="none" stroke="{INK}" stroke-width="1.2"/>'
    s += eye(13, 11, 2.8)
    s += fell(18, 16, 2.6, 1.6, P["pink"], op=0.5)
    return s


def head_hunter():
    # face with a round nose and moustache under a green hat with a feather
    d = "M30,22 C30,13 24,9 17,9 C10,9 6,14 6,21 C6,28 11,33 18,33 C25,33 30,29 30,22 Z"
    s = fpath(d, P["skin"]) + outline(d)
    s += path("M21,26 C24,27 28,25 30,22 L30,18 C27,22 24,23 21,23 Z", "#c98a55", w=1.4)  # hair at the back
    s += circ(6.5, 22, 3.8, P["skin_dk"], w=1.6)
    s += path("M5,26.5 C8,29 13,29 15,26 C12,25 8,25 5,26.5 Z", "#7a4e2e", w=1.4)
    s += eye(12, 19, 2.6)
    hat = "M2,12 C8,10 30,9 36,12 C37,13.5 35,15 32,14.5 C24,13.5 12,13.5 5,15 C2,15.5 0.5,13 2,12 Z"
    s += path("M8,12 C8,4 13,1 19,1 C26,1 30,5 30,12 Z", P["hat"])
    s += fpath("M8.5,9 L29.8,9 L30,12 L8,12 Z", P["hat_dk"])
    s += path(hat, P["hat"])
    s += path("M26,6 C30,0 35,-1 38,1 C34,3 30,5 27,8 Z", P["red"], w=1.4)
    return s


def fox_parts():
    c = P
    body_d = "M10,20 C8,10 18,5 32,6 C46,6 60,7 61,17 C62,27 54,33 36,32 C22,32 11,29 10,20 Z"
    body = fpath(body_d, c["fox"]) + fpath("M9,17 C9,26 16,31 27,31 C24,24 18,18 9,17 Z", c["cream"])
    body += fpath("M30,8 C42,7 54,8 58,13 C48,11 38,11 30,8 Z", c["fox_lt"]) + outline(body_d)
    tail_d = "M4,14 C14,6 30,4 44,6 C52,7 56,12 54,17 C52,22 44,22 36,21 C24,20 12,22 4,18 Z"
    tail = fpath(tail_d, c["fox"]) + fpath("M43,6.2 C52,7 56,12 54,17 C52,22 46,22 41,21 C44,16 45,11 43,6.2 Z", c["cream"])
    tail += fpath("M12,9 C22,6 32,5 40,6 C30,8 20,9 12,9 Z", c["fox_lt"]) + outline(tail_d)
    eyes = fpath("M1,0 L11,0 L11,8 L1,8 Z", c["fox"]) + closed_eye(6, 3.5, 3.3)
    return {
        "f_body.psd": (66, 38, body),
        "f_head.psd": (46, 40, head_fox()),
        "f_tail.psd": (58, 28, tail),
        "f_leg.psd": (12, 30, leg(12, 30, c["fox"], c["sock"], c["sock"])),
        "f_leg2.psd": (12, 30, leg(12, 30, c["fox_dk"], "#47301f", "#47301f")),
        "f_eyes.psd": (12, 8, eyes),
    }


def wolf_parts():
    c = P
    body_d = "M10,22 C8,11 20,5 36,6 C52,6 68,7 70,19 C71,30 62,36 42,35 C24,35 11,32 10,22 Z"
    body = fpath(body_d, c["wolf"]) + fpath("M9,19 C10,29 18,34 30,34 C27,26 20,20 9,19 Z", c["wolf_lt"])
    body += fpath("M24,7 C40,5 58,6 66,12 C52,11 38,10 24,7 Z", c["wolf_dk"]) + outline(body_d)
    tail_d = "M4,10 C12,5 26,4 40,8 C50,11 56,16 55,20 C50,22 42,20 32,18 C20,16 10,16 4,15 Z"
    tail = fpath(tail_d, c["wolf"]) + fpath("M40,8 C50,11 56,16 55,20 C50,22 44,21 38,19 C42,16 42,11 40,8 Z", c["wolf_lt"])
    tail += outline(tail_d)
    eyes = fpath("M0,0 L12,0 L12,8 L0,8 Z", c["wolf"]) + closed_eye(6, 4, 3.2)
    mouth = (path("M2,0 C6,1 12,2 16,2 C14,6 10,9 5,8 C3,7 2,4 2,0 Z", "#6b2d2d", w=1.5) +
             fpath("M5,6.5 C8,8 11,7 12,5.5 C10,5 7,5 5,6.5 Z", "#e87b86"))
    return {
        "w_body.psd": (78, 42, body),
        "w_head.psd": (50, 40, head_wolf()),
        "w_tail.psd": (58, 24, tail),
        "w_leg.psd": (14, 36, leg(14, 36, c["wolf"], c["wolf"], c["wolf_dk"], split=1)),
        "w_leg2.psd": (14, 36, leg(14, 36, c["wolf_dk"], c["wolf_dk"], c["grey"], split=1)),
        "w_eyes.psd": (12, 8, eyes),
        "w_mouth.psd": (18, 10, mouth),
    }


def bear_parts():
    c = P
    body_d = "M8,34 C6,16 22,6 46,6 C70,6 90,12 91,32 C92,48 76,56 50,56 C26,56 9,50 8,34 Z"
    body = fpath(body_d, c["bear"]) + fpath("M9,36 C10,46 20,53 34,55 C30,44 22,38 9,36 Z", c["bear_lt"])
    body += fpath("M30,9 C48,6 72,8 84,18 C68,14 50,12 30,9 Z", c["bear_lt"], op=0.6) + outline(body_d)
    eyes = fpath("M0,0 L12,0 L12,8 L0,8 Z", c["bear"]) + closed_eye(6, 3.5, 3.2)
    tail = circ(7, 6, 5, c["bear_dk"])
    return {
        "b_body.psd": (96, 60, body),
        "b_head.psd": (50, 44, head_bear()),
        "b_tail.psd": (14, 12, tail),
        "b_leg.psd": (22, 32, leg(22, 32, c["bear"], c["bear"], c["bear_dk"], split=1, pawry=4.5)),
        "b_leg2.psd": (22, 32, leg(22, 32, c["bear_dk"], c["bear_dk"], "#5e381c", split=1, pawry=4.5)),
        "b_eyes.psd": (12, 8, eyes),
    }


def rabbit_parts():
    c = P
    body_d = "M6,20 C5,10 14,4 25,5 C36,6 42,12 42,21 C42,29 34,33 24,33 C14,33 7,29 6,20 Z"
    body = fpath(body_d, c["rabbit"]) + fpath("M6,21 C7,28 13,32 21,32 C19,26 14,22 6,21 Z", c["rabbit_lt"]) + outline(body_d)
    ear = lambda col, inner: (path("M6,29 C1,22 1,8 5,2 C8,-1 11,4 11,12 C11,20 10,26 8,29 Z", col) +
                              fpath("M6,24 C4,18 4,10 6,5 C8,8 8,16 7.5,24 Z", inner))
    back = path("M4,8 C4,2 14,1 18,4 C22,8 22,14 20,16 L27,16 C30,16 30,20 27,20.5 L8,20.5 C4,20 3,14 4,8 Z", c["rabbit"])
    back2 = path("M4,8 C4,2 14,1 18,4 C22,8 22,14 20,16 L27,16 C30,16 30,20 27,20.5 L8,20.5 C4,20 3,14 4,8 Z", c["rabbit_dk"])
    eyes = fpath("M0,0 L10,0 L10,8 L0,8 Z", c["rabbit"]) + closed_eye(5, 3.5, 3.0)
    return {
        "r_body.psd": (46, 36, body),
        "r_head.psd": (34, 30, head_rabbit()),
        "r_ear.psd": (14, 30, ear(c["rabbit"], c["pink"])),
        "r_ear2.psd": (14, 30, ear(c["rabbit_dk"], "#c98487")),
        "r_leg.psd": (10, 18, leg(10, 18, c["rabbit"], c["rabbit"], c["rabbit_lt"], split=1, pawry=2.6)),
        "r_leg2.psd": (10, 18, leg(10, 18, c["rabbit_dk"], c["rabbit_dk"], c["rabbit_dk"], split=1, pawry=2.6)),
        "r_back.psd": (32, 24, back),
        "r_back2.psd": (32, 24, back2),
        "r_tail.psd": (16, 16, circ(8, 8, 6, c["white"])),
        "r_eyes.psd": (10, 8, eyes),
    }


def duck_parts():
    c = P
    body_d = "M6,18 C6,10 14,7 24,8 C32,8 38,10 43,8 C47,6 50,7 49,10 C48,13 46,15 46,18 C46,27 38,32 26,32 C14,32 6,27 6,18 Z"
    body = fpath(body_d, c["duck"]) + fpath("M8,23 C12,30 20,32 28,32 C38,32 44,27 45,21 C36,27 20,28 8,23 Z", c["duck_dk"])
    body += outline(body_d)
    wing = path("M3,6 C8,1 20,1 27,5 C29,7 28,9 25,10 C20,14 12,16 6,14 C2,12 1,8 3,6 Z", c["duck"])
    wing += f'<path d="M10,9 Q17,10 23,7 M9,12 Q15,12.5 20,10.5" fill="none" stroke="{INK}" stroke-width="1.2" stroke-opacity="0.5"/>'
    legd = lambda col: (line(6, 2, 6, 12, w=2.6, stroke=col) +
                        path("M1,12.5 C2,11 9,11 10.5,12.5 C11,14.5 8,15.5 5,15.5 C2,15.5 0,14.5 1,12.5 Z", col, w=1.4))
    eyes = fpath("M0,0 L8,0 L8,7 L0,7 Z", c["duck"]) + closed_eye(4, 3, 2.6)
    return {
        "d_body.psd": (52, 36, body),
        "d_head.psd": (30, 28, head_duck()),
        "d_wing.psd": (30, 18, wing),
        "d_leg.psd": (12, 18, legd(c["bill"])),
        "d_leg2.psd": (12, 18, legd(c["bill_dk"])),
        "d_eyes.psd": (8, 7, eyes),
    }


def hunter_parts():
    c = P
    torso_d = "M8,6 C8,3 12,1 19,1 C27,1 31,3 31,8 L33,40 C33,44 29,45 19,45 C9,45 5,44 5,40 Z"
    torso = fpath(torso_d, c["coat"]) + fpath("M19,1 L22,45 L19,45 Z", c["coat_dk"])
    torso += fpath("M5,34 L33,34 L33,38 L5,38 Z", c["wood_dk"]) + fpath("M16,33.5 L22,33.5 L22,38.5 L16,38.5 Z", c["gold"])
    torso += fpath("M9,8 C10,12 12,16 14,18 L10,24 Z", c["coat_dk"])
    torso += outline(torso_d)
    legd = lambda col, boot: (path("M4,2 L12,2 L12.5,28 L3.5,28 Z", col) +
                              path("M2.5,27 L13,27 L13.5,33 C13.5,35 12,36 10,36 L-1,36 C-3,36 -3,32 0,31.5 L2.5,31 Z", boot))
    arm = lambda col: (path("M3,4 C3,1 11,1 11,4 L11,22 L3,22 Z", col) +
                       circ(7, 25, 4.2, c["skin"], w=1.8))
    rifle = (path("M2,4 L44,4 L44,8 L2,8 Z", c["steel"], w=1.6) +
             path("M40,3 C48,3 60,4 66,5 C68,9 64,13 58,12 C52,11 46,10 40,9 Z", c["wood"]) +
             line(20, 9, 22, 12, w=2.2) + fpath("M2,4 L6,4 L6,8 L2,8 Z", "#3a4047"))
    flash = (path("M20,9 L12,2 L11,6 L3,1 L6,8 L0,9 L6,11 L2,17 L11,12 L12,16 Z", c["gold"], w=1.4) +
             fpath("M16,9 L11,6 L7,9 L11,11.5 Z", c["gold_lt"]))
    return {
        "h_body.psd": (38, 46, torso),
        "h_head.psd": (40, 36, head_hunter()),
        "h_leg.psd": (16, 38, legd(c["trousers"], c["boot"])),
        "h_leg2.psd": (16, 38, legd("#6f5538", "#382620")),
        "h_arm.psd": (14, 30, arm(c["coat"])),
        "h_arm2.psd": (14, 30, arm(c["coat_dk"])),
        "h_gun.psd": (70, 14, rifle),
        "h_flash.psd": (22, 18, flash),
        "h_hand.psd": (16, 16, path("M3,12 C1,8 3,3 7,3 L7,1.5 C7,0 9.5,0 9.5,1.5 L9.5,3.5 L11,2.2 C12.2,1.2 14,2.5 13,4 "
                                    "L12,6 C14,8 13.5,12 11,14 C8,15.5 4.5,14.5 3,12 Z", c["skin"], w=1.6)),
    }


def shadow_part():
    return {"shadow.psd": (70, 14, fell(35, 7, 33, 6, "#000000", op=0.22))}


def all_parts():
    out = {}
    for f in (fox_parts, duck_parts, rabbit_parts, wolf_parts, bear_parts, hunter_parts, shadow_part):
        out.update(f())
    return out


HEADS = {"f": head_fox, "w": head_wolf, "b": head_bear, "r": head_rabbit, "d": head_duck, "h": head_hunter}
HEAD_SIZE = {"f": (46, 40), "w": (50, 40), "b": (50, 44), "r": (34, 30), "d": (30, 28), "h": (40, 36)}
