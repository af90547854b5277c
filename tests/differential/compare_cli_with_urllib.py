#!/usr/bin/env python3
"""Holds wendlet-cli on inputs of several blocks against Python's urllib.parse.

Each input goes in through a pipe and from a file, whole and line by line,
and the output must equal what urllib gives: the encoding (with the four
marks Python leaves plain escaped too), the decoding, and, for a text with
a malformed escape, the input unchanged (a failing line unchanged).
Usage: compare_cli_with_urllib.py PATH_TO_wendlet-cli
"""
import os
import random
import re
import subprocess
import sys
import tempfile
from urllib.parse import unquote_to_bytes

from compare_with_urllib import python_encoding

SIZE = 3_000_000
# A "%" that does not start two hexadecimal digits, or one at the very end.
MALFORMED = re.compile(rb"%(?![0-9A-Fa-f]{2}|[0-9A-Fa-f]\Z)")
# Our decoder takes one digit for an escape that the end of the text cuts short.
CUT_SHORT = re.compile(rb"%([0-9A-Fa-f])\Z")


def python_decoding(text):
    """The decoded text, or the text itself when an escape is malformed."""
    if MALFORMED.search(text):
        return text
    cut_short = CUT_SHORT.search(text)
    tail = bytes([int(cut_short.group(1), 16)]) if cut_short else b""
    body = text[: cut_short.start()] if cut_short else text
    return unquote_to_bytes(body.replace(b"+", b" ")) + tail


def by_line(convert, data):
    """convert applied to each line's content; LF and CRLF breaks kept."""
    out = []
    for line in data.split(b"\n"):
        cr = b"\r" if line.endswith(b"\r") else b""
        out.append(convert(line[: len(line) - len(cr)]) + cr)
    return b"\n".join(out)


def inputs():
    rng = random.Random(5)
    # Bytes with line breaks, CRs and "%" among them; a "%" never meets a
    # zero byte, whose effect on an escape Python does not share.
    raw = bytes(rng.choices(b"ab z%+\r\n\x80\xff.-", k=SIZE))
    raw = raw.replace(b"%\x00", b"%1")
    encoded_lines = b"\r\n".join(python_encoding(rng.randbytes(rng.randint(0, 400))) for _ in range(SIZE // 800))
    one_bad = bytearray(encoded_lines)
    broken_at = len(one_bad) * 3 // 4
    one_bad[broken_at : broken_at + 3] = b"%zz"
    return [
        ("encode", "random bytes", raw),
        ("decode", "encoded lines", encoded_lines),
        ("decode", "encoded lines, one escape broken", bytes(one_bad)),
        ("decode", "random bytes", raw),
    ]


def run(cli, arguments, data, path):
    if path:
        done = subprocess.run([cli, *arguments, path], capture_output=True, check=False)
    else:
        done = subprocess.run([cli, *arguments], input=data, capture_output=True, check=False)
    return done.stdout


def first_difference(ours, expected):
    return next((k for k, (a, b) in enumerate(zip(ours, expected)) if a != b), min(len(ours), len(expected)))


def finish(failures, runs):
    for line in failures:
        print(line)
    if failures:
        sys.exit(f"{len(failures)} of {runs} runs differ from urllib.parse")
    print(f"all {runs} runs agree with urllib.parse")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "input")
        for mode, name, data in inputs():
            with open(path, "wb") as file:
                file.write(data)
            convert = python_encoding if mode == "encode" else python_decoding
            for lines in (False, True):
                expected = by_line(convert, data) if lines else convert(data)
                for source in ("pipe", "file"):
                    arguments = [mode, "-l"] if lines else [mode]
                    ours = run(cli, arguments, data, path if source == "file" else None)
                    if ours != expected:
                        at = first_difference(ours, expected)
                        failures.append(f"{' '.join(arguments)} of {name} by {source}: differs from byte {at} "
                                        f"(ours {len(ours)} bytes, urllib {len(expected)})")
    for line in failures:
        print(line)
    if failures:
        sys.exit(f"{len(failures)} runs differ from urllib.parse")
    print("every run agrees with urllib.parse")


if __name__ == "__main__":
    main()
