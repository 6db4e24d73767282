#!/usr/bin/env python3
"""Prints the characters the game can draw, for the browser build's font subset: printable ASCII,
Latin-1 and every other character the sources under the given folders hold (texts are written in
the code; names and numbers from the store or a feed stay within Latin-1)."""
import pathlib
import sys

chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
for root in sys.argv[1:]:
    for path in sorted(pathlib.Path(root).rglob("*")):
        if path.suffix in (".cpp", ".h", ".json", ".xml", ".txt"):
            chars |= {c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7E}
print("".join(sorted(chars)))
