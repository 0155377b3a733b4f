#!/usr/bin/env python3
"""Synthesizes the game's sound effects and music loops into assets/audio/.

Everything is made here from oscillators, noise and envelopes (standard library only), so
the sounds are the project's own and can be remade or tweaked at will. Output: 22050 Hz,
mono, 16-bit WAV. The same input always gives the same files (noise is seeded).

    python3 tools/make_sounds.py            # writes assets/audio/*.wav
    python3 tools/make_sounds.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi

# ---------------------------------------------------------------- building blocks


def seconds(n):
    return int(round(n * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def note_freq(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semitone = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def sine(phase):
    return math.sin(TAU * phase)


def tone(duration, freq_start, freq_end=None, wave_fn=square, duty=0.5, attack=0.005,
         decay=None, volume=1.0, vibrato=0.0, vibrato_rate=0.0, curve=1.0):
    """One voice gliding from freq_start to freq_end (exponentially), with an attack and an
    exponential-ish fall (decay = the time to fade to silence; None = hold until the end)."""
    freq_end = freq_start if freq_end is None else freq_end
    n = seconds(duration)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        k = (i / max(1, n - 1)) ** curve
        freq = freq_start * (freq_end / freq_start) ** k
        if vibrato:
            freq *= 1 + vibrato * math.sin(TAU * vibrato_rate * t)
        phase += freq / RATE
        if wave_fn is square:
            s = square(phase, duty)
        else:
            s = wave_fn(phase)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= max(0.0, 1 - t / decay) ** 2
        else:
            # A short release so a held note does not click at its end.
            env *= min(1.0, (duration - t) / 0.01)
        out.append(s * env * volume)
    return out


def noise(duration, seed, attack=0.002, decay=None, volume=1.0, smooth=0.0):
    """White noise, optionally smoothed by a one-pole low-pass (smooth 0..1: more = darker)."""
    rng = random.Random(seed)
    n = seconds(duration)
    out = []
    last = 0.0
    for i in range(n):
        t = i / RATE
        s = rng.uniform(-1, 1)
        last = last + (1 - smooth) * (s - last)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= max(0.0, 1 - t / decay) ** 2
        out.append(last * env * volume)
    return out


def sweep_noise(duration, seed, smooth_start, smooth_end, volume=1.0):
    """Noise whose brightness glides: a whoosh."""
    rng = random.Random(seed)
    n = seconds(duration)
    out = []
    last = 0.0
    for i in range(n):
        k = i / max(1, n - 1)
        smooth = smooth_start + (smooth_end - smooth_start) * k
        last = last + (1 - smooth) * (rng.uniform(-1, 1) - last)
        env = math.sin(math.pi * k)  # swells and fades
        out.append(last * env * volume)
    return out


def mix(*parts, length=None):
    """Sums (offset_seconds, samples) pairs into one track."""
    end = 0
    for offset, samples in parts:
        end = max(end, seconds(offset) + len(samples))
    out = [0.0] * (length if length is not None else end)
    for offset, samples in parts:
        start = seconds(offset)
        for i, s in enumerate(samples):
            j = start + i
            if j < len(out):
                out[j] += s
    return out


def low_pass(samples, smooth, circular=False):
    """A one-pole low-pass; circular starts it from the loop's end, so a loop stays seamless."""
    out = []
    last = 0.0
    if circular:
        for s in samples[-2000:]:
            last = last + (1 - smooth) * (s - last)
    for s in samples:
        last = last + (1 - smooth) * (s - last)
        out.append(last)
    return out


def normalize(samples, peak):
    top = max((abs(s) for s in samples), default=0.0)
    if top == 0:
        return samples
    return [s * peak / top for s in samples]


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# ---------------------------------------------------------------- effects


def jump():
    # A rising blip: a thin square gliding up an octave and a half.
    return mix((0, tone(0.18, 260, 780, square, duty=0.25, decay=0.2, curve=0.6)),
               (0, tone(0.18, 520, 1560, sine, decay=0.16, volume=0.25, curve=0.6)))


def land():
    # A soft thud: a low sine falling away with a puff of dark noise.
    return mix((0, tone(0.14, 140, 55, sine, decay=0.14)),
               (0, noise(0.08, 11, decay=0.08, volume=0.35, smooth=0.92)))


def coin():
    # Two-note chime: a short B5 then a ringing E6, each with a bell-like overtone.
    first = mix((0, tone(0.08, note_freq("B5"), None, square, duty=0.5, decay=0.1, volume=0.6)),
                (0, tone(0.08, note_freq("B6"), None, sine, decay=0.08, volume=0.2)))
    second = mix((0, tone(0.35, note_freq("E6"), None, square, duty=0.5, decay=0.36, volume=0.6)),
                 (0, tone(0.35, note_freq("E7"), None, sine, decay=0.25, volume=0.2)))
    return mix((0, first), (0.075, second))


def hit():
    # A whoosh of noise getting brighter, then a thud.
    return mix((0, sweep_noise(0.12, 21, 0.95, 0.5, volume=0.6)),
               (0.09, tone(0.12, 170, 60, sine, decay=0.12)),
               (0.09, noise(0.05, 22, decay=0.05, volume=0.4, smooth=0.7)))


def hurt():
    # A falling, wobbling square: something went wrong.
    return mix((0, tone(0.32, 620, 180, square, duty=0.5, decay=0.34, vibrato=0.06, vibrato_rate=28,
                        volume=0.8)),
               (0, noise(0.06, 31, decay=0.06, volume=0.3, smooth=0.5)))


def enemy_pop():
    # A pop: a quick upward blip over a burst of bright noise.
    return mix((0, tone(0.09, 380, 1300, sine, decay=0.1, curve=0.5)),
               (0, noise(0.05, 41, decay=0.05, volume=0.5, smooth=0.3)),
               (0.05, tone(0.08, 1100, 1500, triangle, decay=0.08, volume=0.4)))


def gate():
    # A rising arpeggio, C major up to the octave, the last note ringing.
    notes = ["C5", "E5", "G5", "C6", "E6"]
    parts = []
    for i, name in enumerate(notes):
        last = i == len(notes) - 1
        length = 0.45 if last else 0.12
        f = note_freq(name)
        parts.append((i * 0.075, tone(length, f, None, square, duty=0.25, decay=length, volume=0.5)))
        parts.append((i * 0.075, tone(length, f * 2, None, sine, decay=length * 0.8, volume=0.25)))
    return mix(*parts)


def cage():
    # A latch: two metallic clicks, then a bright two-note release.
    click_a = mix((0, noise(0.03, 51, decay=0.03, volume=0.8, smooth=0.2)),
                  (0, tone(0.04, 2400, 1800, square, decay=0.04, volume=0.3)))
    click_b = mix((0, noise(0.03, 52, decay=0.03, volume=0.8, smooth=0.2)),
                  (0, tone(0.04, 2000, 1500, square, decay=0.04, volume=0.3)))
    release = mix((0, tone(0.12, note_freq("G5"), None, triangle, decay=0.14, volume=0.8)),
                  (0.1, tone(0.3, note_freq("D6"), None, triangle, decay=0.3, volume=0.8)))
    return mix((0, click_a), (0.07, click_b), (0.16, release))


def click():
    # The interface tick: very short and crisp.
    return mix((0, tone(0.035, 1200, 900, square, duty=0.5, attack=0.001, decay=0.035, volume=0.7)),
               (0, noise(0.015, 61, attack=0.001, decay=0.015, volume=0.3, smooth=0.4)))


def wheel_tick():
    # A peg flicking the wheel's pointer: a dry wooden tock, shorter than the interface click.
    return mix((0, tone(0.025, 1800, 1100, triangle, attack=0.001, decay=0.025, volume=0.6)),
               (0, noise(0.012, 83, attack=0.0005, decay=0.012, volume=0.35, smooth=0.6)))


def reward():
    # A sparkle: a quick high arpeggio with scattered glints over a soft shimmer.
    rng = random.Random(71)
    parts = []
    for i, name in enumerate(["C6", "E6", "G6", "C7", "E7", "G7"]):
        parts.append((i * 0.05, tone(0.3, note_freq(name), None, sine, decay=0.3, volume=0.5)))
        parts.append((i * 0.05, tone(0.2, note_freq(name), None, square, duty=0.125, decay=0.15, volume=0.15)))
    for _ in range(10):
        at = 0.2 + rng.uniform(0, 0.5)
        f = rng.choice([note_freq(n) for n in ("E7", "G7", "B7", "D8")])
        parts.append((at, tone(0.12, f, None, sine, decay=0.12, volume=0.25)))
    return mix(*parts)


def chest_open():
    # A wooden creak as the lid lifts, a latch knock, then a bright rising sparkle.
    creak = tone(0.22, 180, 260, square, duty=0.3, decay=0.24, vibrato=0.08, vibrato_rate=34, volume=0.35)
    knock = mix((0, tone(0.08, 150, 70, sine, decay=0.08)),
                (0, noise(0.05, 81, decay=0.05, volume=0.45, smooth=0.8)))
    parts = [(0, creak), (0.2, knock)]
    for i, name in enumerate(["G5", "C6", "E6", "G6", "C7"]):
        parts.append((0.26 + i * 0.045, tone(0.28, note_freq(name), None, sine, decay=0.28, volume=0.45)))
        parts.append((0.26 + i * 0.045, tone(0.16, note_freq(name), None, square, duty=0.125, decay=0.12,
                                             volume=0.12)))
    return mix(*parts)


# ---------------------------------------------------------------- music


def render_loop(bpm, beats, voices):
    """Renders note lists into one seamless loop: tails that run past the end wrap around
    to the start, so the loop never clicks or gaps.

    voices: list of (notes, instrument) where notes are (start_beat, length_beats, name).
    instrument(duration, freq) gives the samples of one note."""
    beat = 60.0 / bpm
    total = seconds(beats * beat)
    out = [0.0] * total
    for notes, instrument in voices:
        for start, length, name in notes:
            samples = instrument(length * beat, note_freq(name) if name else 0)
            first = seconds(start * beat)
            for i, s in enumerate(samples):
                out[(first + i) % total] += s
    return out


def lead(duration, freq):
    return tone(duration * 0.9, freq, None, square, duty=0.25, attack=0.004, decay=duration * 1.4,
                volume=0.32, vibrato=0.004, vibrato_rate=5.5)


def bell(duration, freq):
    return tone(duration, freq, None, triangle, attack=0.003, decay=duration * 1.2, volume=0.4)


def bass(duration, freq):
    return tone(duration * 0.85, freq, None, triangle, attack=0.004, volume=0.5)


def kick(duration, _freq):
    return tone(min(duration, 0.12), 150, 45, sine, attack=0.001, decay=0.12, volume=0.6)


def hat(duration, _freq):
    return noise(min(duration, 0.04), 91, attack=0.001, decay=0.04, volume=0.12, smooth=0.1)


def snare(duration, _freq):
    return mix((0, noise(min(duration, 0.1), 92, attack=0.001, decay=0.1, volume=0.28, smooth=0.35)),
               (0, tone(min(duration, 0.06), 240, 180, triangle, decay=0.06, volume=0.2)))


def seq(pattern, start=0.0):
    """'C5:1 E5:0.5 -:0.5 ...' -> notes; '-' is a rest; lengths in beats."""
    notes = []
    t = start
    for item in pattern.split():
        name, length = item.split(":")
        length = float(length)
        if name != "-":
            notes.append((t, length, name))
        t += length
    return notes


def bass_line(chords, beats_per_chord, octave=2):
    """Root and fifth in eighth notes under each chord."""
    notes = []
    t = 0.0
    for root, fifth in chords:
        for i in range(int(beats_per_chord * 2)):
            notes.append((t + i * 0.5, 0.5, (root if i % 4 != 2 else fifth) + str(octave)))
        t += beats_per_chord
    return notes


def drums(beats, kick_on, snare_on):
    kicks = [(b, 0.5, "C1") for b in range(beats) if b % 4 in kick_on]
    snares = [(b, 0.5, "C1") for b in range(beats) if b % 4 in snare_on]
    hats = [(b * 0.5, 0.25, "C1") for b in range(beats * 2)]
    return [(kicks, kick), (snares, snare), (hats, hat)]


def music_menu():
    # Relaxed and sunny: C – Am – F – G, a bar each, 112 beats a minute, twice around.
    melody = seq("E5:1 G5:0.5 A5:0.5 G5:1 E5:1 "
                 "C5:1 E5:0.5 D5:0.5 C5:1 A4:1 "
                 "F5:1 A5:0.5 G5:0.5 F5:1 C5:1 "
                 "D5:1 E5:0.5 F5:0.5 G5:2 "
                 "E5:1 G5:0.5 C6:0.5 B5:1 G5:1 "
                 "A5:1 G5:0.5 E5:0.5 C5:1 E5:1 "
                 "F5:0.5 G5:0.5 A5:1 C6:1 A5:1 "
                 "G5:1 F5:0.5 D5:0.5 C5:2")
    sparkle = seq("-:3 C6:1 -:3 A5:1 -:3 C6:1 -:3 B5:1 -:3 E6:1 -:3 C6:1 -:3 F6:1 -:3 D6:1")
    chords = [("C", "G"), ("A", "E"), ("F", "C"), ("G", "D")] * 2
    voices = [(melody, lead), (sparkle, bell), (bass_line(chords, 4), bass)]
    voices += drums(32, kick_on={0, 2}, snare_on={1, 3})
    return render_loop(112, 32, voices)


def music_level():
    # Bouncier and faster for running and jumping: C – G – Am – F, 140 beats a minute.
    melody = seq("C5:0.5 D5:0.5 E5:0.5 G5:0.5 E5:0.5 D5:0.5 C5:1 "
                 "G4:0.5 A4:0.5 C5:0.5 D5:0.5 E5:1 D5:1 "
                 "A4:0.5 C5:0.5 D5:0.5 E5:0.5 G5:0.5 E5:0.5 D5:1 "
                 "F5:0.5 E5:0.5 D5:0.5 C5:0.5 D5:2 "
                 "C5:0.5 D5:0.5 E5:0.5 G5:0.5 A5:0.5 G5:0.5 E5:1 "
                 "G5:0.5 A5:0.5 C6:0.5 A5:0.5 G5:1 E5:1 "
                 "F5:0.5 G5:0.5 A5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:1 "
                 "E5:0.5 D5:0.5 B4:0.5 D5:0.5 C5:2")
    counter = seq("-:2 G5:0.5 -:1.5 " * 8)
    chords = [("C", "G"), ("G", "D"), ("A", "E"), ("F", "C")] * 2
    voices = [(melody, lead), (counter, bell), (bass_line(chords, 4), bass)]
    voices += drums(32, kick_on={0, 1, 2, 3}, snare_on={1, 3})
    return render_loop(140, 32, voices)


# ---------------------------------------------------------------- main

EFFECTS = {
    "jump": jump,
    "land": land,
    "coin": coin,
    "hit": hit,
    "hurt": hurt,
    "enemy_pop": enemy_pop,
    "gate": gate,
    "cage": cage,
    "click": click,
    "reward": reward,
    "chest_open": chest_open,
    "wheel_tick": wheel_tick,
}
MUSIC = {
    "music_menu": music_menu,
    "music_level": music_level,
}

LICENSE = """Sounds in this folder: the Vonk project's own work

{names}

These were synthesized from scratch by tools/make_sounds.py in this repository
(oscillators, noise and envelopes; no recordings, samples or third-party material of
any kind). They belong to the Vonk project, which ships, changes and redistributes them
with the game freely. Run `python3 tools/make_sounds.py` to make them again.
"""


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "audio"), help="output folder")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    total = 0
    for name, make in list(EFFECTS.items()) + list(MUSIC.items()):
        peak = 0.7 if name in MUSIC else 0.85
        samples = normalize(low_pass(make(), 0.15, circular=name in MUSIC), peak)
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        size = os.path.getsize(path)
        total += size
        print(f"{name}.wav  {len(samples) / RATE:5.2f} s  {size // 1024:4d} KiB")
    names = "\n".join(f"  {n}.wav" for n in list(EFFECTS) + list(MUSIC))
    with open(os.path.join(args.out, "LICENSE.txt"), "w", encoding="utf-8") as f:
        f.write(LICENSE.format(names=names))
    print(f"total {total / 1024 / 1024:.2f} MiB")


if __name__ == "__main__":
    main()
