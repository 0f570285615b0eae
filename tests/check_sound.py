#!/usr/bin/env python3
"""Checks what the game sent to its sound device, as SDL's disk driver writes it to a file.

usage: check_sound.py FILE CHECK...
The file holds 16-bit stereo frames at 44.1 kHz from the moment the device opened. Times are
seconds of the recording; a negative one counts back from its end, and "end" is its end.
  heard FROM TO LEVEL   the loudness (root mean square, 0 to 1) from FROM to TO is at least LEVEL
  silent FROM TO        every sample from FROM to TO is zero
Every failed check is named; the exit status is 1 when any failed.
"""
import math
import struct
import sys

RATE = 44100
FRAME_BYTES = 4


def seconds(text, data):
    length = len(data) / (RATE * FRAME_BYTES)
    if text == "end":
        return length
    value = float(text)
    return length + value if value < 0 else value


def samples(data, start, end):
    first = int(start * RATE) * FRAME_BYTES
    last = min(len(data), int(end * RATE) * FRAME_BYTES)
    if last <= first:
        return None
    return struct.unpack("<%dh" % ((last - first) // 2), data[first:last])


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    path, checks = argv[0], argv[1:]
    with open(path, "rb") as f:
        data = f.read()
    failed = 0
    while checks:
        kind = checks[0]
        if kind == "heard":
            start, end, level = seconds(checks[1], data), seconds(checks[2], data), float(checks[3])
            checks = checks[4:]
            part = samples(data, start, end)
            rms = math.sqrt(sum(x * x for x in part) / len(part)) / 32768 if part else 0
            if rms < level:
                print("FAIL: %s from %gs to %gs is at %.4f, not at least %g" % (path, start, end, rms, level))
                failed += 1
        elif kind == "silent":
            start, end = seconds(checks[1], data), seconds(checks[2], data)
            checks = checks[3:]
            part = samples(data, start, end)
            if part is None or any(part):
                print("FAIL: %s from %gs to %gs is not silent" % (path, start, end))
                failed += 1
        else:
            raise SystemExit("unknown check " + kind)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
