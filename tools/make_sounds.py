#!/usr/bin/env python3
"""Writes the game's sounds into assets/sounds as 16-bit mono WAV files at 22050 Hz.

Every sound is synthesised here from sine waves, a few harmonics and filtered noise: the game takes
no recording from anywhere. The noise comes from a small generator of this file with a fixed seed,
so each run writes the same bytes. The loops (engine, tyres, ambience, garage music) hold only
frequencies that fit a whole number of times into their length, and their noise is filtered as if
the loop had already played once, so the seam cannot be heard.

    tools/make_sounds.py          write the files
    tools/make_sounds.py --check  exit 1 when a committed file differs from what this writes
"""

import io
import math
import pathlib
import struct
import sys
import wave

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sounds"
TAU = 2 * math.pi


class Noise:
    """White noise from a 32-bit linear congruential generator: the same on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0

    def samples(self, count):
        return [self.next() for _ in range(count)]


def count(seconds):
    return int(round(seconds * RATE))


def low_pass(signal, cutoff, loop=False):
    """One-pole low pass; a loop is filtered twice round so its end leads into its start."""
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    if loop:
        for x in signal:
            y += a * (x - y)
    out = []
    for x in signal:
        y += a * (x - y)
        out.append(y)
    return out


def band_pass(signal, low, high, loop=False):
    lows = low_pass(signal, high, loop)
    below = low_pass(lows, low, loop)
    return [a - b for a, b in zip(lows, below)]


def envelope(n, attack, release):
    """Linear attack and release, in seconds, over n samples."""
    a, r = max(1, count(attack)), max(1, count(release))
    return [min(1.0, i / a, (n - i) / r) for i in range(n)]


def decay(n, seconds):
    return [math.exp(-i / (seconds * RATE)) for i in range(n)]


def tone(n, freqs, harmonics=(1.0,), start=0):
    """A sum of partials of each frequency; harmonics are the partials' levels."""
    out = [0.0] * n
    for f in freqs:
        for k, level in enumerate(harmonics, start=1):
            w = TAU * f * k / RATE
            for i in range(n):
                out[i] += level * math.sin(w * (i + start))
    return out


def mix(*signals):
    return [sum(values) for values in zip(*signals)]


def scale(signal, gains):
    if isinstance(gains, (int, float)):
        return [x * gains for x in signal]
    return [x * g for x, g in zip(signal, gains)]


def normalise(signal, peak):
    top = max(abs(x) for x in signal) or 1.0
    return [x * peak / top for x in signal]


def notes(sequence, note_seconds, harmonics, peak):
    """A melody: each frequency for note_seconds, with a pluck's quick attack and decay."""
    out = []
    n = count(note_seconds)
    for f in sequence:
        pluck = scale(envelope(n, 0.005, 0.03), decay(n, note_seconds / 2.5))
        out += scale(tone(n, [f], harmonics), pluck)
    return normalise(out, peak)


# The sounds -----------------------------------------------------------------------------------


def click():
    n = count(0.06)
    body = tone(n, [2400], (1.0, 0.3))
    crack = band_pass(Noise(1).samples(n), 1500, 6000)
    return normalise(scale(mix(body, scale(crack, 3)), decay(n, 0.008)), 0.6)


def notification():
    return notes([880, 1318.5], 0.22, (1.0, 0.25, 0.1), 0.5) + [0.0] * count(0.06)


def horn():
    # An air horn: two reedy notes a minor third apart, with a breathy edge.
    n = count(0.9)
    reed = tone(n, [185, 220], (1.0, 0.7, 0.5, 0.35, 0.25, 0.15))
    air = scale(band_pass(Noise(2).samples(n), 400, 3000), 0.4)
    return normalise(scale(mix(reed, air), envelope(n, 0.03, 0.12)), 0.8)


def game_over():
    return notes([392, 329.6, 261.6, 196], 0.35, (1.0, 0.5, 0.3, 0.1), 0.7)


def level_complete():
    melody = notes([523.3, 659.3, 784, 1046.5], 0.18, (1.0, 0.4, 0.15), 0.6)
    n = count(0.6)
    chord = scale(tone(n, [523.3, 659.3, 784], (1.0, 0.3)), scale(envelope(n, 0.01, 0.3), decay(n, 0.35)))
    return melody + normalise(chord, 0.6)


def cargo_drop():
    # A heavy thud: a falling low tone and a burst of dull noise.
    n = count(0.5)
    phase, thump = 0.0, []
    for i in range(n):
        phase += TAU * (90 - 50 * i / n) / RATE
        thump.append(math.sin(phase))
    rumble = low_pass(Noise(3).samples(n), 300)
    return normalise(scale(mix(thump, scale(rumble, 4)), decay(n, 0.09)), 0.8)


def hitch_click():
    # The kingpin locking into the coupling: a metallic knock and a short ring.
    n = count(0.15)
    ring = tone(n, [1250, 1870, 2630], (1.0,))
    knock = band_pass(Noise(4).samples(n), 300, 2500)
    return normalise(scale(mix(scale(ring, 0.4), scale(knock, 3)), decay(n, 0.025)), 0.7)


def engine_loop():
    # A diesel at idle: 25 firing pulses a second and their harmonics, with a rough low rumble. The
    # game raises its pitch with the revs by playing it faster.
    n = count(1.0)
    partials = tone(n, [25], (1.0, 0.8, 0.6, 0.5, 0.25, 0.35, 0.15, 0.2, 0.1, 0.1, 0.05, 0.08))
    wobble = tone(n, [5], (1.0,))
    rumble = low_pass(Noise(5).samples(n), 180, loop=True)
    body = [p * (1 + 0.15 * w) for p, w in zip(partials, wobble)]
    # The injectors' clatter, a burst of bright noise at each firing, carries the engine on small
    # speakers that cannot sound its low notes.
    pulses = [math.exp(-((i * 25 / RATE) % 1.0) * 6) for i in range(n)]
    clatter = scale(band_pass(Noise(9).samples(n), 900, 2500, loop=True), pulses)
    return normalise(mix(body, scale(rumble, 6), scale(clatter, 5)), 0.7)


def tyre_skid():
    # Rubber sliding: a squeal that wavers around 900 Hz over a hiss. Its loudness follows the slide.
    n = count(1.0)
    phase, squeal = 0.0, []
    for i in range(n):
        # A 4 Hz vibrato, whole cycles over the loop, so the phase comes back to where it began.
        phase += TAU * (900 + 40 * math.sin(TAU * 4 * i / RATE)) / RATE
        squeal.append(math.sin(phase) + 0.3 * math.sin(2 * phase))
    hiss = band_pass(Noise(6).samples(n), 1500, 5000, loop=True)
    return normalise(mix(scale(squeal, 0.5), scale(hiss, 3)), 0.6)


def wind():
    # Wind over open ground: low noise that swells and settles twice in the loop.
    n = count(4.0)
    gust = [0.6 + 0.4 * math.sin(TAU * 0.5 * i / RATE) * math.sin(TAU * 0.25 * i / RATE) for i in range(n)]
    rush = band_pass(Noise(7).samples(n), 80, 700, loop=True)
    return normalise(scale(rush, gust), 0.5)


def yard():
    # A working yard: a distant machine's hum, and far-off clanks at a few moments of the loop.
    n = count(4.0)
    hum = scale(tone(n, [50, 100.5], (1.0, 0.3)), 0.15)
    hum = [h * (1 + 0.1 * math.sin(TAU * 0.5 * i / RATE)) for i, h in enumerate(hum)]
    bed = scale(low_pass(Noise(8).samples(n), 400, loop=True), 2)
    clanks = [0.0] * n
    for at, pitch in ((0.4, 1500), (1.7, 1100), (2.1, 1700), (3.3, 1300)):
        m = count(0.3)
        hit = scale(tone(m, [pitch, pitch * 1.48], (1.0,)), decay(m, 0.05))
        for i, v in enumerate(hit):
            clanks[count(at) + i] += 0.25 * v
    return normalise(mix(hum, bed, clanks), 0.45)


def garage_theme():
    # The garage's music: a slow eight-bar loop of plucked chords over a bass line.
    bar = 1.0
    chords = [(220, 261.6, 329.6), (174.6, 220, 261.6), (196, 246.9, 293.7), (164.8, 207.7, 246.9)] * 2
    bass = [110, 87.3, 98, 82.4] * 2
    out = []
    for chord, root in zip(chords, bass):
        n = count(bar)
        strum = []
        for m in (n // 2, n - n // 2):
            strum += scale(tone(m, chord, (1.0, 0.4, 0.2)), decay(m, 0.25))
        low = scale(tone(n, [root], (1.0, 0.5)), decay(n, 0.6))
        out += mix(scale(strum, 0.5), low)
    return normalise(scale(out, envelope(len(out), 0.005, 0.005)), 0.5)


SOUNDS = {
    "click.wav": click,
    "notification.wav": notification,
    "horn.wav": horn,
    "game_over.wav": game_over,
    "level_complete.wav": level_complete,
    "cargo_drop.wav": cargo_drop,
    "hitch_click.wav": hitch_click,
    "engine_loop.wav": engine_loop,
    "tyre_skid.wav": tyre_skid,
    "wind.wav": wind,
    "yard.wav": yard,
    "garage_theme.wav": garage_theme,
}


def wav_bytes(signal):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in signal)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return buffer.getvalue()


def main(argv):
    check = "--check" in argv
    stale = []
    for name, make in SOUNDS.items():
        data = wav_bytes(make())
        target = OUT / name
        if check:
            if not target.exists() or target.read_bytes() != data:
                stale.append(name)
            continue
        OUT.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        print("wrote assets/sounds/" + name)
    if stale:
        print("assets/sounds differ from tools/make_sounds.py (run it and commit): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
