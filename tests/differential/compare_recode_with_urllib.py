#!/usr/bin/env python3
"""Holds wendlet-cli recode against Python's urllib.parse on log lines.

Each line is a query that quote_plus (or quote, for --rfc3986) made of
Chinese words in Big5 or GBK, which leaves a code's trail byte as it is
where it is a letter or "_~"; recode --lines to UTF-8 must give what the
same call makes in UTF-8, for every line. A log that mixes UTF-8 and GBK
lines goes through --from=utf-8,gbk, where a GBK line whose runs of escapes
all happen to be UTF-8 stays as it is, unless that UTF-8 holds a character
of the private use areas, and --stats must count the lines of each. Each log runs through a pipe and from a file.
Usage: compare_recode_with_urllib.py PATH_TO_wendlet-cli
"""
import os
import random
import re
import subprocess
import sys
import tempfile
from urllib.parse import quote, quote_plus, unquote_to_bytes

from compare_cli_with_urllib import finish, first_difference

LINES = 20_000
# Codes of Chinese characters only, where Python's codecs and the system's
# agree: Big5's two levels, and GBK's third and fourth parts and GB2312's
# characters (the fourth part's last row holds codes that the two map apart).
CODE_RANGES = {
    "big5": [(0xA4, 0xC6, range(0x40, 0x7F)), (0xA4, 0xC5, range(0xA1, 0xFF)), (0xC9, 0xF9, range(0x40, 0x7F)),
             (0xC9, 0xF8, range(0xA1, 0xFF))],
    "gbk": [(0x81, 0xA0, [*range(0x40, 0x7F), *range(0x80, 0xFF)]), (0xB0, 0xF7, range(0xA1, 0xFF)),
            (0xAA, 0xFD, [*range(0x40, 0x7F), *range(0x80, 0xA1)])],
}
ASCII = "abcXYZ019 -._~&=+%/"
RUNS_OF_ESCAPES = re.compile(rb"(?:%[0-9A-F]{2})+")


def characters(charset):
    found = []
    for first_lead, last_lead, trails in CODE_RANGES[charset]:
        for lead in range(first_lead, last_lead + 1):
            for trail in trails:
                code = bytes([lead, trail])
                try:
                    character = code.decode(charset)
                except UnicodeDecodeError:
                    continue
                if character.encode(charset) == code:
                    found.append(character)
    return found


def words(rng, pool, count):
    for _ in range(count):
        yield "".join(rng.choice(pool) if rng.random() < 0.7 else rng.choice(ASCII) for _ in range(rng.randint(1, 8)))


def log(queries):
    return b"".join(b"GET /s?wd=" + query.encode("ascii") + b"&ie=x HTTP/1.1\n" for query in queries)


def is_private_use(character):
    return 0xE000 <= ord(character) <= 0xF8FF or ord(character) >= 0xF0000


def utf8_runs_alone(line):
    """Whether every run of escapes is UTF-8 of no private-use character,
    which a later charset of the list is chosen over."""
    try:
        for run in RUNS_OF_ESCAPES.findall(line):
            if any(map(is_private_use, unquote_to_bytes(run).decode("utf-8"))):
                return False
    except UnicodeDecodeError:
        return False
    return True


def cases():
    rng = random.Random(30)
    pools = {charset: characters(charset) for charset in CODE_RANGES}
    for charset, pool in pools.items():
        texts = list(words(rng, pool, LINES))
        for options, encode in (([], quote_plus), (["--rfc3986"], lambda text, **how: quote(text, safe="", **how))):
            given = log(encode(text, encoding=charset) for text in texts)
            wanted = log(encode(text, encoding="utf-8") for text in texts)
            yield f"{charset} lines {' '.join(options)}", ["--from=" + charset, *options], given, wanted, None
    # UTF-8 and GBK in turn, as a search engine's log has them.
    texts = list(words(rng, pools["gbk"], LINES))
    given_lines, wanted_lines = [], []
    counts = [0, 0]
    for k, text in enumerate(texts):
        line = log([quote_plus(text, encoding="gbk" if k % 2 else "utf-8")])
        as_utf8 = k % 2 == 0 or utf8_runs_alone(line)
        counts[0 if as_utf8 else 1] += 1
        given_lines.append(line)
        wanted_lines.append(line if as_utf8 else log([quote_plus(text, encoding="utf-8")]))
    stats = f"wendlet-cli: {counts[0]} lines utf-8, {counts[1]} gbk, 0 unchanged\n".encode("ascii")
    yield "utf-8 and gbk lines", ["--from=utf-8,gbk", "--stats"], b"".join(given_lines), b"".join(wanted_lines), stats


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    failures = []
    runs = 0
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "access.log")
        for name, options, given, wanted, stats in cases():
            with open(path, "wb") as file:
                file.write(given)
            for source in ("pipe", "file"):
                arguments = [cli, "recode", "-l", "--to=utf-8", *options] + ([path] if source == "file" else [])
                done = subprocess.run(arguments, input=given if source == "pipe" else None, capture_output=True,
                                      check=False)
                runs += 1
                errors = stats if stats is not None else b""
                if done.stdout != wanted or done.stderr != errors or done.returncode != 0:
                    at = first_difference(done.stdout, wanted)
                    failures.append(f"{name} by {source}: status {done.returncode}, output differs from byte {at}, "
                                    f"standard error {done.stderr[:300]!r}")
    finish(failures, runs)


if __name__ == "__main__":
    main()
