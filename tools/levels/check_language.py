#!/usr/bin/env python3
"""Checks the language files in assets/language/.

  check_language.py             self-test, then the eight files
  check_language.py --charset   prints every character the files use (for the bitmap font)

Refuses: a file that is missing or not XML; an empty or duplicated entry; an en.xml without
a key that tools/levels/required_keys.txt lists, that the C++ sources ask for (createKey,
getItem, createItem, createInfo, ...) or that assets/tutorial.xml shows; another language
without a key en.xml has (or with one it lacks); a "giftcode_succ" text that does not hold
exactly one integer placeholder.
"""

import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
LANG_DIR = os.path.join(ROOT, "assets", "language")
SRC_DIR = os.path.join(ROOT, "src")
TUTORIAL = os.path.join(ROOT, "assets", "tutorial.xml")
REQUIRED = os.path.join(HERE, "required_keys.txt")
CODES = ["en", "cn", "fi", "id", "it", "pt", "es", "vi"]

# printf conversions as the game's formatter sees them; "%%" is a literal percent sign
CONVERSION = re.compile(r"%(?:%|[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|j|z|t)?([diouxXcsfeEgGpaA]))")
INTEGER = set("diouxX")
# texts shown through formatString with one integer
FORMAT_INT_KEYS = ["giftcode_succ"]

# Calls whose string argument is a language key; group 1 is the argument list.
KEY_CALLS = [
    (re.compile(r"\bcreateKey\(\s*\"([^\"]*)\""), 0),
    (re.compile(r"\bgetItem\(\s*\"([^\"]*)\"\s*\)"), 0),        # one argument: not the tutorial lookup
    (re.compile(r"\bgetText\(\s*\"([^\"]*)\"\s*\)"), 0),
    (re.compile(r"\bcreateInfo\(\s*\"([^\"]*)\""), 0),
    (re.compile(r"\bsetInfo\(\s*\"([^\"]*)\""), 0),
    (re.compile(r"\bcreateItem\(\s*\"[^\"]*\"\s*,\s*\"([^\"]*)\""), 0),
    (re.compile(r"\bcreateGoodItem\(\s*\"[^\"]*\"\s*,\s*\"([^\"]*)\""), 0),
]
ROW_HEADER = re.compile(r"\bcreateRowHeader\(([^;]*)\)")


def read_language(path):
    """(entries as an ordered list of (key, text), errors)."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        return [], [f"not well-formed XML: {e}"]
    except OSError as e:
        return [], [f"cannot read: {e.strerror}"]
    entries, errors = [], []
    for node in root:
        if len(node):
            errors.append(f"<{node.tag}> holds nested elements; only its own text would show")
        entries.append((node.tag, (node.text or "")))
    return entries, errors


def entry_errors(entries):
    errors, seen = [], set()
    for key, text in entries:
        if key in seen:
            errors.append(f"{key} given twice (the first wins)")
        seen.add(key)
        if not text.strip():
            errors.append(f"{key} is empty")
    texts = dict(reversed(entries))
    for key in FORMAT_INT_KEYS:
        if key in texts:
            conv = [m.group(1) for m in CONVERSION.finditer(texts[key]) if m.group(0) != "%%"]
            if len(conv) != 1 or conv[0] not in INTEGER:
                errors.append(f"{key} must hold exactly one integer placeholder such as %d, has {conv or 'none'}")
    return errors


def required_keys(path=REQUIRED):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def keys_in_source(text):
    keys = set()
    for pattern, _ in KEY_CALLS:
        keys.update(m.group(1) for m in pattern.finditer(text))
    for m in ROW_HEADER.finditer(text):
        keys.update(re.findall(r"\"([^\"]+)\"", m.group(1)))
    return keys


def source_keys(src_dir=SRC_DIR):
    keys = set()
    for path in glob.glob(os.path.join(src_dir, "**", "*.*"), recursive=True):
        if path.endswith((".cpp", ".h", ".hpp", ".cc")):
            with open(path, encoding="utf-8", errors="replace") as f:
                keys |= keys_in_source(f.read())
    return keys


def tutorial_keys(path=TUTORIAL):
    if not os.path.exists(path):
        return set()
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return set()  # check_tutorial.py reports it
    return {node.get("text") for node in root.iter() if node.get("text")}


def missing(keys, have):
    """Keys not in have; a key with %d stands for any key it formats to."""
    out = []
    for key in sorted(keys):
        if "%" in key:
            pattern = re.compile("^" + re.sub(r"%[-0-9]*d", r"\\d+", re.escape(key).replace("\\%", "%")) + "$")
            if not any(pattern.match(h) for h in have):
                out.append(key)
        elif key not in have:
            out.append(key)
    return out


def check(lang_dir=LANG_DIR, needed=None):
    """Errors as 'file: reason' lines."""
    errors = []
    files = {}
    for code in CODES:
        path = os.path.join(lang_dir, f"{code}.xml")
        entries, errs = read_language(path)
        errs += entry_errors(entries)
        errors += [f"{code}.xml: {e}" for e in errs]
        files[code] = {k for k, _ in entries}
    en = files["en"]
    for key in missing(needed if needed is not None else set(), en):
        errors.append(f"en.xml: lacks {key}, which the game asks for")
    for code in CODES[1:]:
        for key in sorted(en - files[code]):
            errors.append(f"{code}.xml: lacks {key}")
        for key in sorted(files[code] - en):
            errors.append(f"{code}.xml: has {key}, which en.xml lacks")
    return errors


def all_needed():
    return set(required_keys()) | source_keys() | tutorial_keys()


# ---------------------------------------------------------------- self-test

def _write(folder, code, body):
    with open(os.path.join(folder, f"{code}.xml"), "w", encoding="utf-8") as f:
        f.write(f"<language>{body}</language>")


def self_test():
    import tempfile
    good = "<a>A</a><giftcode_succ>Got %d coins, 100%% yours</giftcode_succ>"
    cases = [
        # (name, en body, body of the others, keys needed, expected refusal or None)
        ("complete set passes", good, good, {"a"}, None),
        ("key missing in a translation", good, "<giftcode_succ>%d</giftcode_succ>", set(), "lacks a"),
        ("key only in a translation", good, good + "<b>B</b>", set(), "has b, which en.xml lacks"),
        ("key the game needs missing in en", good, good, {"zz"}, "en.xml: lacks zz"),
        ("formatted key resolves", good + "<help_step1>x</help_step1>", good + "<help_step1>x</help_step1>",
         {"help_step%d"}, None),
        ("no placeholder", "<a>A</a><giftcode_succ>Got coins</giftcode_succ>", good, set(), "exactly one integer"),
        ("two placeholders", "<a>A</a><giftcode_succ>%d of %d</giftcode_succ>", good, set(), "exactly one integer"),
        ("string placeholder", "<a>A</a><giftcode_succ>%s coins</giftcode_succ>", good, set(), "exactly one integer"),
        ("empty text", good + "<c> </c>", good + "<c>C</c>", set(), "c is empty"),
        ("duplicate key", good + "<a>again</a>", good, set(), "a given twice"),
        ("broken file", good + "<a>", good, set(), "not well-formed"),
    ]
    failures = []
    for name, en, other, needed, expected in cases:
        with tempfile.TemporaryDirectory() as d:
            _write(d, "en", en)
            for code in CODES[1:]:
                _write(d, code, other)
            errors = check(d, needed)
        if expected is None and errors:
            failures.append(f"{name}: expected to pass, refused with {errors[:3]}")
        elif expected is not None and not any(expected in e for e in errors):
            failures.append(f"{name}: expected a refusal mentioning {expected!r}, got {errors[:3]}")
    src = ('label = LabelBmEx::createKey("home_play");\n'
           'auto t = AppCore::Tutorials.getItem("game", "open", level);\n'
           'msg = AppCore::Language.getItem("giftcode_succ");\n'
           'createItem("icon_gift.psd", "iap_redeem", 0);\n'
           'createRowHeader(content, y, "highscore_name", "highscore_level", "highscore_score");\n')
    found = keys_in_source(src)
    want = {"home_play", "giftcode_succ", "iap_redeem", "highscore_name", "highscore_level", "highscore_score"}
    if found != want:
        failures.append(f"source scan: expected {sorted(want)}, got {sorted(found)}")
    for f in failures:
        print(f"self-test FAILED: {f}")
    total = len(cases) + 1
    print(f"self-test: {total - len(failures)} passed, {len(failures)} failed")
    return not failures


def charset():
    chars = set()
    for code in CODES:
        entries, _ = read_language(os.path.join(LANG_DIR, f"{code}.xml"))
        for _, text in entries:
            chars.update(text)
    return "".join(sorted(c for c in chars if c >= " "))


def main(argv):
    if argv == ["--charset"]:
        print(charset())
        return 0
    if argv == ["--self-test"]:
        return 0 if self_test() else 1
    ok = self_test()
    errors = check(LANG_DIR, all_needed())
    for e in errors:
        print(e)
    print(f"language files: {'all' if not errors else 'NOT all'} {len(CODES)} pass")
    return 0 if ok and not errors else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
