"""Bitmap font font_medium.fnt (AngelCode BMFont text format) from free fonts.

White glyphs with a soft dark outline: labels can be tinted and still read on
light and dark backgrounds. Latin, Vietnamese and every character used by the
language files come from DejaVu Sans Bold; what it lacks (the Chinese texts)
from Noto Sans CJK, or WenQuanYi Micro Hei as a fallback.
"""
import glob
import os
import re
import shutil

from PIL import Image, ImageDraw, ImageFilter, ImageFont

LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CJK = ["/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"]
LIBERATION = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
LICENCES = {
    "DejaVu-LICENSE.txt": "/usr/share/doc/fonts-dejavu-core/copyright",
    "NotoSansCJK-LICENSE.txt": "/usr/share/doc/fonts-noto-cjk/copyright",
    "WenQuanYi-LICENSE.txt": "/usr/share/doc/fonts-wqy-microhei/copyright",
    "arial.ttf.LICENSE.txt": "/usr/share/doc/fonts-liberation2/copyright",
}
BASE_SIZE = 28


def charset(language_dir):
    chars = set(range(32, 127)) | set(range(0xA0, 0x100)) | set(range(0x100, 0x180))
    chars |= set(range(0x1EA0, 0x1EFA)) | {0x1A0, 0x1A1, 0x1AF, 0x1B0}
    chars |= {0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x20AC, 0x00D7}
    for path in sorted(glob.glob(os.path.join(language_dir, "*.xml"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = re.sub(r"&#x([0-9a-fA-F]+);", lambda m: chr(int(m.group(1), 16)), text)
        text = re.sub(r"&#([0-9]+);", lambda m: chr(int(m.group(1))), text)
        chars |= {ord(c) for c in text if ord(c) >= 32}
    # combining marks are drawn inside the precomposed letters
    return sorted(c for c in chars if not (0x300 <= c < 0x370) and c not in (0xAD,))


_NOTDEF = {}


def _has(font, ch):
    """True when the font draws ch itself rather than its missing-glyph box."""
    if ch.isspace():
        return True
    key = id(font)
    if key not in _NOTDEF:
        m = font.getmask("\U0010FFFD")
        _NOTDEF[key] = (m.size, bytes(m))
    m = font.getmask(ch)
    return m.getbbox() is not None and (m.size, bytes(m)) != _NOTDEF[key]


def build(folder, k, language_dir):
    size = round(BASE_SIZE * k)
    pad = max(2, round(2 * k))  # outline width
    latin = ImageFont.truetype(LATIN, size)
    cjk = None
    for p in CJK:
        if os.path.exists(p):
            cjk = ImageFont.truetype(p, size)
            break
    asc, desc = latin.getmetrics()
    line_h = asc + desc + 2
    glyphs = []
    for code in charset(language_dir):
        ch = chr(code)
        font = latin if (_has(latin, ch) or cjk is None) else cjk
        if not _has(font, ch) and not ch.isspace():
            continue
        adv = round(font.getlength(ch))
        if ch.isspace():
            glyphs.append((code, None, 0, 0, adv))
            continue
        l, t, r, b = font.getbbox(ch)
        w, h = r - l + 2 * pad + 2, b - t + 2 * pad + 2
        img = Image.new("L", (w, h), 0)
        ImageDraw.Draw(img).text((pad + 1 - l, pad + 1 - t), ch, font=font, fill=255)
        outline = img.filter(ImageFilter.MaxFilter(2 * pad + 1)).filter(ImageFilter.GaussianBlur(k * 0.6))
        rgba = Image.new("RGBA", (w, h), (40, 28, 22, 0))
        rgba.putalpha(outline.point(lambda v: min(255, int(v * 0.85))))
        white = Image.new("RGBA", (w, h), (255, 255, 255, 0))
        white.putalpha(img)
        rgba.alpha_composite(white)
        # cjk glyphs sit on the latin baseline
        dy = 0 if font is latin else (asc - font.getmetrics()[0])
        glyphs.append((code, rgba, l - pad - 1, t - pad - 1 + dy, adv))
    page_w = 1024 if k < 1.2 else 2048
    page_h = 1024
    pages, chars = [], []
    x = y = shelf = 0
    page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
    for code, img, xo, yo, adv in glyphs:
        if img is None:
            chars.append((code, 0, 0, 0, 0, 0, 0, adv, 0))
            continue
        w, h = img.size
        if x + w + 1 > page_w:
            x, y, shelf = 0, y + shelf + 1, 0
        if y + h + 1 > page_h:
            pages.append(page)
            page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
            x = y = shelf = 0
        page.paste(img, (x, y))
        chars.append((code, x, y, w, h, xo, yo, adv, len(pages)))
        x += w + 1
        shelf = max(shelf, h)
    # the last page is cut to what it uses
    last_h = min(page_h, (y + shelf + 4 + 3) // 4 * 4)
    pages.append(page.crop((0, 0, page_w, last_h)) if len(pages) == 0 else page)
    lines = [f'info face="Kestrune Medium" size={size} bold=1 italic=0 charset="" unicode=1 stretchH=100 '
             f'smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline={pad}',
             f"common lineHeight={line_h} base={asc} scaleW={page_w} scaleH={pages[0].height} pages={len(pages)} packed=0"]
    for i, pg in enumerate(pages):
        name = f"font_medium_{i}.png"
        pg.save(os.path.join(folder, name), "PNG", optimize=True)
        lines.append(f'page id={i} file="{name}"')
    for old in glob.glob(os.path.join(folder, "font_medium_*.png")):
        if int(re.findall(r"_(\d+)\.png$", old)[0]) >= len(pages):
            os.remove(old)
    lines.append(f"chars count={len(chars)}")
    for code, x, y, w, h, xo, yo, adv, pg in chars:
        lines.append(f"char id={code} x={x} y={y} width={w} height={h} xoffset={xo} yoffset={yo} "
                     f"xadvance={adv} page={pg} chnl=15")
    lines.append("kernings count=0")
    with open(os.path.join(folder, "font_medium.fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return len(chars)


def ship_fonts(folder):
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(LIBERATION, os.path.join(folder, "arial.ttf"))
    for name, src in LICENCES.items():
        if os.path.exists(src):
            shutil.copyfile(src, os.path.join(folder, name))
    with open(os.path.join(folder, "README.txt"), "w") as f:
        f.write("arial.ttf is Liberation Sans Regular (metric-compatible with Arial), "
                "shipped under that file name; licence: arial.ttf.LICENSE.txt.\n"
                "font_medium.fnt in each artwork set is drawn from DejaVu Sans Bold "
                "(DejaVu-LICENSE.txt) and, for Chinese, Noto Sans CJK (NotoSansCJK-LICENSE.txt) "
                "or WenQuanYi Micro Hei (WenQuanYi-LICENSE.txt).\n")
