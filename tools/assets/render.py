"""SVG to PIL rendering through rsvg-convert, with a content-addressed cache.

The cache lives under build/ (ignored by git) and only speeds up re-runs;
deleting it changes nothing in the output.
"""
import hashlib
import os
import subprocess
import threading

from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CACHE = os.path.join(ROOT, "build", "asset-cache")


def svg_doc(w, h, body, defs=""):
    """A standalone SVG document of w x h units (std pixels)."""
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>')


def render(svg, scale):
    """Renders an SVG document at the given zoom into an RGBA image."""
    key = hashlib.sha1(f"{scale}|".encode() + svg.encode()).hexdigest()
    path = os.path.join(CACHE, key[:2], key + ".png")
    if not os.path.exists(path):
        out = subprocess.run(["rsvg-convert", "-z", str(scale), "-f", "png"],
                             input=svg.encode(), capture_output=True, check=True).stdout
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = f"{path}.{os.getpid()}.{threading.get_ident()}.tmp"  # parallel renders of one key
        with open(tmp, "wb") as f:
            f.write(out)
        os.replace(tmp, path)
    img = Image.open(path)
    img.load()
    return img.convert("RGBA")
