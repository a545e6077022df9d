#!/usr/bin/env python3
"""Builds assets/level/NN.xml from the ASCII sources in art/levels/NN.txt.

  build_levels.py            build every source and print a one-line report per level
  build_levels.py 3 7        build only these levels

The report gives the map size and the shortest tour to the targets against the clocks,
which is what the clocks of each source are tuned by.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levelsrc  # noqa: E402
import check_levels  # noqa: E402


def build(number):
    try:
        lv = levelsrc.load_source(number)
    except (OSError, levelsrc.SourceError) as e:
        print(e if isinstance(e, levelsrc.SourceError) else f"art/levels/{number:02d}.txt: {e.strerror}",
              file=sys.stderr)
        return False
    xml = levelsrc.to_xml(lv)
    os.makedirs(levelsrc.LEVEL_DIR, exist_ok=True)
    path = levelsrc.level_path(number)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(xml)
    os.replace(tmp, path)
    errors = check_levels.check_text(xml)
    status = "ok" if not errors else "REFUSED"
    print(f"{number:02d} {status:7} {lv.theme:6} {check_levels.summary(xml)}  {lv.title}")
    for e in errors:
        print(f"     {e}")
    return not errors


def main(argv):
    numbers = [int(a) for a in argv if a.isdigit()] or levelsrc.source_numbers()
    if not numbers:
        print("no sources in art/levels", file=sys.stderr)
        return 2
    ok = True
    for n in numbers:
        ok &= build(n)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
