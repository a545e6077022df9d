"""Packs frames into one texture and writes the sheet as .plist + .png."""
import os

from PIL import Image

PAD = 2  # edge pixels repeated around every frame so filtering never bleeds


def _extrude(img, pad):
    w, h = img.size
    out = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    out.paste(img, (pad, pad))
    for i in range(pad):
        out.paste(img.crop((0, 0, w, 1)), (pad, i))
        out.paste(img.crop((0, h - 1, w, h)), (pad, pad + h + i))
    for i in range(pad):
        out.paste(out.crop((pad, 0, pad + 1, h + 2 * pad)), (i, 0))
        out.paste(out.crop((pad + w - 1, 0, pad + w, h + 2 * pad)), (pad + w + i, 0))
    return out


def pack(frames, rotate_tall=False):
    """frames: list of (name, PIL image). Returns (texture, placements).

    placements: name -> (x, y, w, h, rotated) with w, h of the upright frame.
    A shelf packer, tallest first; deterministic for the same input.
    """
    items = []
    for name, img in frames:
        w, h = img.size
        rot = rotate_tall and h >= 2 * w and h >= 24
        stored = img.rotate(-90, expand=True) if rot else img
        items.append((name, img.size, rot, _extrude(stored, PAD)))
    area = sum(i[3].size[0] * i[3].size[1] for i in items)
    widest = max(i[3].size[0] for i in items)
    width = max(widest, int((area * 1.15) ** 0.5) // 4 * 4 + 4)
    order = sorted(items, key=lambda i: (-i[3].size[1], -i[3].size[0], i[0]))
    x = y = shelf = 0
    spots = []
    for it in order:
        bw, bh = it[3].size
        if x + bw > width:
            x, y, shelf = 0, y + shelf, 0
        spots.append((it, x, y))
        x += bw
        shelf = max(shelf, bh)
    height = (y + shelf + 3) // 4 * 4
    tex = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    places = {}
    for (name, size, rot, block), bx, by in spots:
        tex.paste(block, (bx, by))
        places[name] = (bx + PAD, by + PAD, size[0], size[1], rot)
    return tex, places


def plist_text(places, texture_name, tex_size):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name in sorted(places):
        x, y, w, h, rot = places[name]
        out += [f'        <key>{name}</key>', '        <dict>',
                '            <key>frame</key>', f'            <string>{{{{{x},{y}}},{{{w},{h}}}}}</string>',
                '            <key>offset</key>', '            <string>{0,0}</string>',
                '            <key>rotated</key>', f'            <{"true" if rot else "false"}/>',
                '            <key>sourceColorRect</key>', f'            <string>{{{{0,0}},{{{w},{h}}}}}</string>',
                '            <key>sourceSize</key>', f'            <string>{{{w},{h}}}</string>',
                '        </dict>']
    out += ['    </dict>', '    <key>metadata</key>', '    <dict>',
            '        <key>format</key>', '        <integer>2</integer>',
            '        <key>size</key>', f'        <string>{{{tex_size[0]},{tex_size[1]}}}</string>',
            '        <key>textureFileName</key>', f'        <string>{texture_name}</string>',
            '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(out)


def write_sheet(folder, base, frames, rotate_tall=False):
    tex, places = pack(frames, rotate_tall)
    os.makedirs(folder, exist_ok=True)
    save_png(tex, os.path.join(folder, base + ".png"))
    with open(os.path.join(folder, base + ".plist"), "w", encoding="utf-8") as f:
        f.write(plist_text(places, base + ".png", tex.size))
    return tex, places


def save_png(img, path, optimize=True):
    img.save(path, "PNG", optimize=optimize)
