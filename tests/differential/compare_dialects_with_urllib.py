#!/usr/bin/env python3
"""Holds wendlet-cli's dialects against Python's urllib.parse on bytes.

--rfc3986 encodes as quote(data, safe=""), with --keep=/ as quote(data,
safe="/"); --keep alone as quote_plus with the kept marks safe (and the
four marks Python always leaves plain escaped unless kept); --lenient
decodes as unquote_plus, with --rfc3986 as unquote; --rfc3986 alone decodes
as unquote, or leaves a text with a "%" not before two hexadecimal digits
unchanged. Each runs through a pipe and from a file, whole and line by
line, over inputs of several blocks.
Usage: compare_dialects_with_urllib.py PATH_TO_wendlet-cli
"""
import os
import random
import re
import sys
import tempfile
from urllib.parse import quote, quote_plus, unquote_to_bytes

from compare_cli_with_urllib import by_line, finish, first_difference, run

SIZE = 400_000
PYTHON_PLAIN_MARKS = "-_.~"
# A "%" that does not start two hexadecimal digits, the end of the text included.
MALFORMED = re.compile(rb"%(?![0-9A-Fa-f]{2})")


def form_encoding(safe):
    def encode(data):
        text = quote_plus(data, safe=safe)
        for mark in PYTHON_PLAIN_MARKS:
            if mark not in safe:
                text = text.replace(mark, "%%%02X" % ord(mark))
        return text.encode("ascii")
    return encode


def rfc3986_encoding(safe):
    return lambda data: quote(data, safe=safe).encode("ascii")


def strict_rfc3986_decoding(text):
    return text if MALFORMED.search(text) else unquote_to_bytes(text)


def lenient_decoding(text):
    return unquote_to_bytes(text.replace(b"+", b" "))


# Each option set, with the urllib call that gives what it must.
RUNS = [
    ("encode", ["--rfc3986"], rfc3986_encoding("")),
    ("encode", ["--rfc3986", "--keep=/"], rfc3986_encoding("/")),
    ("encode", ["--keep==&/"], form_encoding("=&/")),
    ("encode", ["--keep=~!*'()"], form_encoding("~!*'()")),
    ("decode", ["--rfc3986"], strict_rfc3986_decoding),
    ("decode", ["--lenient"], lenient_decoding),
    ("decode", ["--lenient", "--rfc3986"], unquote_to_bytes),
]


def inputs():
    rng = random.Random(29)
    raw = bytes(rng.choices(b"ab z%+/=&~\r\n\x00\x80\xff.-4F", k=SIZE))
    lines = [quote(rng.randbytes(rng.randint(0, 300)), safe="/").encode("ascii") for _ in range(SIZE // 600)]
    encoded = b"\r\n".join(lines)
    one_bad = bytearray(encoded)
    one_bad[len(one_bad) // 2 : len(one_bad) // 2 + 3] = b"%4\n"
    return [("random bytes", raw), ("encoded lines", encoded), ("encoded lines, one escape cut short", bytes(one_bad))]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    failures = []
    runs = 0
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "input")
        for name, data in inputs():
            with open(path, "wb") as file:
                file.write(data)
            for mode, options, convert in RUNS:
                for lines in (False, True):
                    expected = by_line(convert, data) if lines else convert(data)
                    for source in ("pipe", "file"):
                        arguments = [mode, *options] + (["-l"] if lines else [])
                        ours = run(cli, arguments, data, path if source == "file" else None)
                        runs += 1
                        if ours != expected:
                            at = first_difference(ours, expected)
                            failures.append(f"{' '.join(arguments)} of {name} by {source}: differs from byte {at} "
                                            f"(ours {len(ours)} bytes, urllib {len(expected)})")
    finish(failures, runs)


if __name__ == "__main__":
    main()
