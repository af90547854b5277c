#!/usr/bin/env python3
"""Holds our codec against Python's urllib.parse, a peer written elsewhere.

Our encoding must equal quote_plus(data, safe="") once the four marks that
Python leaves plain are escaped too; unquoting it ("+" read as a space) must
give the input back; and on well-formed escapes our decoding must agree with
Python's. Usage: compare_with_urllib.py PATH_TO_codec_hex_filter
"""
import random
import subprocess
import sys
from urllib.parse import quote_plus, unquote_to_bytes

# Python keeps these plain; we escape every byte but ASCII letters and digits.
PYTHON_PLAIN_MARKS = {"-": "%2D", "_": "%5F", ".": "%2E", "~": "%7E"}

# Bytes where encoders and decoders tend to slip: the escape and space
# characters, Python's plain marks, the zero byte and Big5/GBK-range bytes.
TRICKY_BYTES = b"%%%+++   -_.~\x00" + bytes(range(0x80, 0x100))
HEX_DIGITS = "0123456789abcdefABCDEF"
MAX_REPORTED = 5


def encode_cases():
    rng = random.Random(1)
    cases = [b"", bytes(range(256))]
    cases += [rng.randbytes(rng.randint(0, 300)) for _ in range(300)]
    rich = random.Random(2)
    cases += [bytes(rich.choices(TRICKY_BYTES, k=rich.randint(0, 300))) for _ in range(200)]
    return cases


def well_formed_encoded(rng):
    """A text in which every "%" starts two hex digits of either case."""
    parts = []
    for _ in range(rng.randint(0, 100)):
        kind = rng.random()
        if kind < 0.5:
            parts.append(("%" + rng.choice(HEX_DIGITS) + rng.choice(HEX_DIGITS)).encode("ascii"))
        elif kind < 0.6:
            parts.append(b"+")
        else:
            parts.append(bytes([rng.choice([b for b in range(256) if b != ord("%")])]))
    return b"".join(parts)


def decode_cases():
    rng = random.Random(3)
    return [b"%2B", b"%2541", b"%41%42%43"] + [well_formed_encoded(rng) for _ in range(300)]


def python_encoding(data):
    text = quote_plus(data, safe="")
    for mark, escape in PYTHON_PLAIN_MARKS.items():
        text = text.replace(mark, escape)
    return text.encode("ascii")


def python_decoding(text):
    # As unquote_plus does: "+" becomes a space before any escape is read.
    return unquote_to_bytes(text.replace(b"+", b" "))


def run_filter(filter_path, requests):
    lines = "".join(f"{operation} {data.hex()}\n" for operation, data in requests)
    done = subprocess.run([filter_path], input=lines, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{filter_path} exited with {done.returncode}: {done.stderr.strip()}")
    answers = done.stdout.splitlines()
    if len(answers) != len(requests):
        sys.exit(f"{filter_path} answered {len(answers)} of {len(requests)} requests")
    results = []
    for answer in answers:
        status, value = answer.split(" ", 1) if " " in answer else (answer, "")
        results.append(bytes.fromhex(value) if status == "ok" else f"failed at {value}")
    return results


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    encodes = encode_cases()
    decodes = decode_cases()
    requests = [("encode", data) for data in encodes] + [("decode", text) for text in decodes]
    results = run_filter(sys.argv[1], requests)
    ours_encoded, ours_decoded = results[: len(encodes)], results[len(encodes):]

    mismatches = []
    for data, ours in zip(encodes, ours_encoded):
        if ours != python_encoding(data):
            mismatches.append(f"encode {data.hex()}: ours {ours!r}, urllib {python_encoding(data)!r}")
        elif python_decoding(ours) != data:
            mismatches.append(f"unquote of our encoding of {data.hex()} gives {python_decoding(ours).hex()}")
    for text, ours in zip(decodes, ours_decoded):
        if ours != python_decoding(text):
            mismatches.append(f"decode {text!r}: ours {ours!r}, urllib {python_decoding(text)!r}")

    for line in mismatches[:MAX_REPORTED]:
        print(line)
    if mismatches:
        sys.exit(f"{len(mismatches)} of {len(requests)} cases differ from urllib.parse")
    print(f"{len(encodes)} encodings and {len(decodes)} decodings agree with urllib.parse")


if __name__ == "__main__":
    main()
