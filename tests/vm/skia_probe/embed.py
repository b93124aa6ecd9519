#!/usr/bin/python3
"""Writes an assembly file that links files into an image as ProbeBlob
records (a pointer and a size each).

usage: embed.py OUTPUT.S NAME=FILE...
"""

import sys


def main():
    output, pairs = sys.argv[1], sys.argv[2:]
    lines = []
    for pair in pairs:
        name, path = pair.split("=", 1)
        escaped = path.replace("\\", "\\\\").replace('"', '\\"')
        lines += [
            '.section .rodata.%s_bytes, "a"' % name,
            ".balign 16",
            "%s_bytes:" % name,
            '.incbin "%s"' % escaped,
            "%s_end:" % name,
            '.section .data.rel.ro.%s, "aw"' % name,
            ".balign 8",
            ".globl %s" % name,
            ".hidden %s" % name,
            "%s:" % name,
            ".quad %s_bytes" % name,
            ".quad %s_end - %s_bytes" % (name, name),
        ]
    lines.append('.section .note.GNU-stack, "", @progbits')
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
