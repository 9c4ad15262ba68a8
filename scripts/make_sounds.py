#!/usr/bin/env python3
"""Renders the game's sounds into assets/sounds/ from the recipes and scores below.

Effects are layers of sox's synthesizer mixed together; the two music loops are scores played
by a small synthesizer here (plucked strings, soft pads, bass and drums).  Every file is
normalised to a peak of -3 dBFS and checked with `sox --stat`-style statistics afterwards, so
nothing clips.  Needs python3 and sox (Debian `sox`, `libsox-fmt-base` for Ogg Vorbis).

    scripts/make_sounds.py            # everything
    scripts/make_sounds.py chop coin  # only these
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
RATE = 22050
PEAK_DB = -3  # every file peaks here; loudness between sounds is the definitions' "volume"

# ---------------------------------------------------------------- effects
# Each effect: layers (sox synthesizer arguments, rendered alone and mixed) or a sequence of
# notes played one after another ("seq": [(arguments, seconds), ...]).
EFFECTS = {
    # the axe biting into wood: a dull knock and a short woody crack
    "chop": {"layers": [
        "synth 0.16 brownnoise lowpass 1400 fade 0 0.16 0.15",
        "synth 0.12 sine 150-70 fade 0 0.12 0.11",
        "synth 0.05 pinknoise bandpass 2200 900 fade 0 0.05 0.045 gain -6"]},
    # a pick on stone: a hard click with a bright ring
    "rock_hit": {"layers": [
        "synth 0.18 whitenoise bandpass 2600 1000 fade 0 0.18 0.17",
        "synth 0.22 sine 1180 fade 0 0.22 0.21 gain -9",
        "synth 0.08 square 700-260 lowpass 2000 fade 0 0.08 0.07 gain -10"]},
    # a token reaching the hero
    "pickup": {"layers": ["synth 0.11 sine 880-1320 fade 0 0.11 0.07",
                          "synth 0.11 sine 1760-2640 fade 0 0.11 0.06 gain -12"]},
    # a coin dropping into a pad
    "coin": {"layers": ["synth 0.22 sine 1568 fade 0 0.22 0.2",
                        "synth 0.22 sine 2637 fade 0 0.18 0.16 gain -7",
                        "synth 0.02 whitenoise highpass 4000 fade 0 0.02 0.018 gain -10"]},
    # a pad paid in full: a bright rising arpeggio
    "pad_complete": {"seq": [("synth 0.09 pluck C5", 0.09), ("synth 0.09 pluck E5", 0.09),
                             ("synth 0.09 pluck G5", 0.09), ("synth 0.45 pluck C6 fade 0 0.45 0.4", 0.45)]},
    # a building rising out of the ground: rumble and dust
    "building_rise": {"layers": [
        "synth 1.1 brownnoise lowpass 260 fade 0.15 1.1 0.5",
        "synth 1.1 sine 58-42 fade 0.1 1.1 0.6 gain -4",
        "synth 1.1 pinknoise lowpass 1500 highpass 400 fade 0.3 1.1 0.7 gain -14"]},
    # the hero's level going up: a short fanfare
    "level_up": {"seq": [("synth 0.1 pluck G4", 0.1), ("synth 0.1 pluck C5", 0.1), ("synth 0.1 pluck E5", 0.1),
                         ("synth 0.7 pluck G5 synth 0.7 pluck C6 fade 0 0.7 0.6", 0.7)]},
    # the kingdom growing: a swelling major chord
    "zone_up": {"layers": [
        "synth 1.6 triangle C4 fade 0.3 1.6 0.8",
        "synth 1.6 triangle E4 fade 0.4 1.6 0.8 gain -2",
        "synth 1.6 triangle G4 fade 0.5 1.6 0.8 gain -3",
        "synth 1.6 sine C5 fade 0.6 1.6 0.8 gain -6",
        "synth 1.6 sine C3 fade 0.2 1.6 0.9 gain -4"]},
    # a sword swing landing
    "sword": {"layers": [
        "synth 0.22 whitenoise bandpass 3200 1600 fade h 0.08 0.22 0.14",
        "synth 0.2 sine 2093 fade 0 0.2 0.19 gain -12",
        "synth 0.06 brownnoise lowpass 900 fade 0 0.06 0.05 gain -4"]},
    # a crossbow or bow loosing
    "bow": {"layers": ["synth 0.28 pluck 220 fade 0 0.28 0.25",
                       "synth 0.16 pinknoise bandpass 2500 1500 fade h 0.05 0.16 0.1 gain -8"]},
    # a spell being cast: a shimmering upward sweep
    "spell": {"layers": [
        "synth 0.8 sine 300-1200 tremolo 14 50 fade 0.05 0.8 0.4",
        "synth 0.8 sine 900-3600 fade 0.1 0.8 0.5 gain -12",
        "synth 0.8 pinknoise highpass 3000 fade 0.2 0.8 0.5 gain -18"]},
    # a catapult's arm striking its stop
    "catapult": {"layers": [
        "synth 0.5 brownnoise lowpass 380 fade 0 0.5 0.45",
        "synth 0.3 sawtooth 90-50 lowpass 500 fade 0 0.3 0.28 gain -3",
        "synth 0.2 pinknoise bandpass 1200 600 fade 0 0.2 0.18 gain -9"]},
    # a ballista's heavy string
    "ballista": {"layers": ["synth 0.4 pluck 110 fade 0 0.4 0.35",
                            "synth 0.4 pluck 165 fade 0 0.4 0.35 gain -6",
                            "synth 0.2 pinknoise bandpass 1800 1200 fade h 0.06 0.2 0.12 gain -8"]},
    # a defence tower's bolt
    "tower_shot": {"layers": ["synth 0.22 pluck 330 fade 0 0.22 0.2",
                              "synth 0.14 pinknoise bandpass 2800 1500 fade h 0.04 0.14 0.1 gain -8"]},
    # a blow taken: a muffled thud
    "hit": {"layers": ["synth 0.14 brownnoise lowpass 700 fade 0 0.14 0.12",
                       "synth 0.12 sine 200-90 fade 0 0.12 0.11 gain -2"]},
    # a fighter falling: a sinking thump
    "fall": {"layers": ["synth 0.5 sine 220-55 fade 0 0.5 0.42",
                        "synth 0.35 brownnoise lowpass 500 fade 0.02 0.35 0.3 gain -4"]},
    # an enemy wave arriving: a war horn
    "wave": {"layers": [
        "synth 1.4 sawtooth 110 lowpass 800 fade 0.25 1.4 0.5",
        "synth 1.4 sawtooth 165 lowpass 700 fade 0.3 1.4 0.5 gain -6",
        "synth 1.4 sine 55 fade 0.2 1.4 0.5 gain -6"]},
    # a tap on a HUD button
    "tap": {"layers": ["synth 0.05 sine 1100 fade 0 0.05 0.045",
                       "synth 0.01 whitenoise highpass 3000 gain -12"]},
    # a story card coming up: a soft chime
    "story": {"layers": [
        "synth 1.4 sine A4 fade 0.01 1.4 1.3",
        "synth 1.4 sine C#5 fade 0.15 1.4 1.2 gain -3",
        "synth 1.4 sine E5 fade 0.3 1.4 1.1 gain -5",
        "synth 1.4 sine A5 fade 0.35 1.4 1.0 gain -10"]},
    # a chest lid creaking open, then a glitter of coins
    "chest": {"seq": [("synth 0.3 sawtooth 280-190 lowpass 1100 tremolo 30 60 fade 0.02 0.3 0.1 gain -4", 0.3),
                      ("synth 0.08 sine 1568 fade 0 0.08 0.07", 0.08), ("synth 0.08 sine 1976 fade 0 0.08 0.07", 0.08),
                      ("synth 0.3 sine 2349 fade 0 0.3 0.28", 0.3)]},
    # a fish landed: a splash and a bright blip
    "fish": {"layers": ["synth 0.4 pinknoise highpass 500 lowpass 4000 fade 0 0.4 0.36",
                        "synth 0.16 sine 520-880 fade 0 0.16 0.14 gain -4"]},
}

# ---------------------------------------------------------------- music
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'A4' -> 440 Hz; sharps as 'F#4', flats as 'Bb3'."""
    pitch = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch, rest = pitch + 1, rest[1:]
    elif rest.startswith("b"):
        pitch, rest = pitch - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + pitch
    return 440.0 * 2 ** ((midi - 69) / 12)


def parse(line):
    """'G4:1 r:0.5 G4+B4+D5:2' -> [(start beat, beats, [names])]"""
    out, beat = [], 0.0
    for token in line.split():
        name, beats = token.split(":")
        beats = float(beats)
        if name != "r":
            out.append((beat, beats, name.split("+")))
        beat += beats
    return out


def pluck(f, seconds, rng):
    """Karplus-Strong: a plucked string, a little like a lute."""
    period = max(2, int(RATE / f))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    n = int(seconds * RATE)
    out = [0.0] * n
    for i in range(n):
        j = i % period
        nxt = buf[(j + 1) % period]
        out[i] = buf[j]
        buf[j] = 0.498 * (buf[j] + nxt)
    return out


def tone(f, seconds, shape, attack, release):
    n = int(seconds * RATE)
    out = [0.0] * n
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    w = 2 * math.pi * f / RATE
    for i in range(n):
        ph = w * i
        if shape == "pad":  # soft: a sine with a little second and third harmonic
            s = math.sin(ph) + 0.25 * math.sin(2 * ph) + 0.1 * math.sin(3 * ph)
        elif shape == "bass":
            s = math.sin(ph) + 0.35 * math.sin(2 * ph)
        elif shape == "horn":  # a brassy tone, rounded off
            s = math.sin(ph) + 0.5 * math.sin(2 * ph) + 0.33 * math.sin(3 * ph) + 0.2 * math.sin(4 * ph)
        else:
            s = math.sin(ph)
        env = min(1.0, i / a, (n - i) / r)
        out[i] = s * env
    return out


def drum(kind, rng):
    if kind == "kick":
        n = int(0.25 * RATE)
        out, ph = [], 0.0
        for i in range(n):
            t = i / RATE
            ph += 2 * math.pi * (45 + 90 * math.exp(-t * 30)) / RATE
            out.append(math.sin(ph) * math.exp(-t * 14))
        return out
    if kind == "snare":
        n = int(0.18 * RATE)
        prev, out = 0.0, []
        for i in range(n):
            t = i / RATE
            x = rng.uniform(-1, 1)
            prev = 0.6 * prev + 0.4 * x
            out.append((0.7 * prev + 0.3 * math.sin(2 * math.pi * 190 * t)) * math.exp(-t * 22))
        return out
    n = int(0.05 * RATE)  # "hat"
    return [rng.uniform(-1, 1) * math.exp(-i / RATE * 90) * 0.5 for i in range(n)]


def render(score):
    rng = random.Random(7)
    spb = 60.0 / score["bpm"]
    length = int(score["beats"] * spb * RATE)
    mix = [0.0] * (length + 3 * RATE)  # room for tails, folded back onto the start below
    for part in score["parts"]:
        inst, gain = part["instrument"], part["gain"]
        total = sum(float(t.split(":")[1]) for t in part["notes"].split())
        if abs(total - score["beats"]) > 1e-6:
            sys.exit(f"make_sounds: a {inst} part lasts {total} beats, not {score['beats']}")
        for beat, beats, names in parse(part["notes"]):
            start = int(beat * spb * RATE)
            for name in names:
                if inst == "drum":
                    samples = drum(name, rng)
                elif inst == "pluck":
                    samples = pluck(freq(name), beats * spb + 0.8, rng)
                else:
                    attack, release = {"pad": (0.35, 0.6), "bass": (0.01, 0.12), "horn": (0.06, 0.15)}[inst]
                    samples = tone(freq(name), beats * spb + (release if inst == "pad" else 0.0), inst, attack, release)
                for i, s in enumerate(samples):
                    mix[start + i] += gain * s
    # A seamless loop: whatever rings past the end sounds again at the start.
    out = mix[:length]
    for i in range(length, len(mix)):
        out[i - length] += mix[i]
    return out


def bars(chords, pattern):
    """Repeats a one-bar pattern over chords: pattern tokens use 1,2,3 for the chord's notes."""
    tokens = []
    for chord in chords:
        for tok in pattern.split():
            what, beats = tok.split(":")
            tokens.append(("r" if what == "r" else "+".join(chord[int(k) - 1] for k in what.split("+"))) + ":" + beats)
    return " ".join(tokens)


CALM_CHORDS = [["G3", "B3", "D4"], ["D3", "F#3", "A3"], ["E3", "G3", "B3"], ["C3", "E3", "G3"],
               ["G3", "B3", "D4"], ["A3", "C4", "E4"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"]]
CALM = {
    "bpm": 92, "beats": 32,
    "parts": [
        {"instrument": "pluck", "gain": 0.5, "notes": bars(CALM_CHORDS, "1:0.5 2:0.5 3:0.5 2:0.5 1:0.5 2:0.5 3:0.5 2:0.5")},
        {"instrument": "pad", "gain": 0.12, "notes": bars(CALM_CHORDS, "1+2+3:4")},
        {"instrument": "bass", "gain": 0.3, "notes": " ".join(
            f"{c[0][:-1]}2:2 {c[0][:-1]}2:2" for c in CALM_CHORDS)},
        {"instrument": "pluck", "gain": 0.45, "notes":
            "r:4 D5:1 B4:1 A4:2 G4:1 A4:1 B4:2 r:2 E5:1 D5:1 B4:2 C5:1 B4:1 "
            "A4:2 G4:1 A4:1 B4:2 B4:1 A4:1 G4:1 A4:1 F#4:2"},
    ],
}

BATTLE_CHORDS = [["D3", "F3", "A3"], ["Bb2", "D3", "F3"], ["C3", "E3", "G3"], ["A2", "C#3", "E3"],
                 ["D3", "F3", "A3"], ["Bb2", "D3", "F3"], ["G2", "Bb2", "D3"], ["A2", "C#3", "E3"]]
BATTLE = {
    "bpm": 132, "beats": 32,
    "parts": [
        {"instrument": "drum", "gain": 0.55, "notes": " ".join(["kick:1 snare:1 kick:0.5 kick:0.5 snare:1"] * 8)},
        {"instrument": "drum", "gain": 0.25, "notes": " ".join(["hat:0.5"] * 64)},
        {"instrument": "bass", "gain": 0.32, "notes": " ".join(
            " ".join([f"{c[0][:-1]}{int(c[0][-1]) - 1 if c[0][-1] != '2' else 1}:0.5"] * 8) for c in BATTLE_CHORDS)},
        {"instrument": "horn", "gain": 0.09, "notes": bars(BATTLE_CHORDS, "1+2+3:1.5 1+2+3:0.5 1+2+3:2")},
        {"instrument": "horn", "gain": 0.16, "notes":
            "D4:1.5 E4:0.5 F4:1 A4:1 Bb4:2 A4:1 F4:1 G4:1.5 F4:0.5 E4:1 G4:1 A4:3 r:1 "
            "D5:1.5 C5:0.5 A4:1 F4:1 D4:2 F4:1 Bb4:1 A4:1.5 G4:0.5 F4:1 D4:1 E4:2 C#4:2"},
    ],
}
MUSIC = {"music_calm": CALM, "music_battle": BATTLE}


# ---------------------------------------------------------------- rendering and checks
# Steps in between are written as 32-bit floating point, which cannot clip; only the last
# step, normalised, goes to 16 bits.
FLOAT = ("-e", "floating-point", "-b", "32")


def sox(*args):
    subprocess.run(["sox", *args], check=True)


def layer_args(text):
    """A layer's arguments with room made before its first filter (synth renders at full scale,
    and a filter's ringing would otherwise clip)."""
    args = text.split()
    for i, a in enumerate(args):
        if a in ("lowpass", "highpass", "bandpass", "tremolo"):
            return args[:i] + ["gain", "-6"] + args[i:]
    return args


def make_effect(name, recipe, tmp):
    out = os.path.join(OUT, name + ".wav")
    if "layers" in recipe:
        parts = []
        for i, layer in enumerate(recipe["layers"]):
            p = os.path.join(tmp, f"{name}_{i}.wav")
            sox("-n", "-r", str(RATE), "-c", "1", *FLOAT, p, *layer_args(layer))
            parts.append(p)
        mixed = os.path.join(tmp, name + "_mix.wav")
        if len(parts) > 1:
            sox("-m", *parts, *FLOAT, mixed)
        else:
            mixed = parts[0]
    else:
        parts = []
        for i, (args, _) in enumerate(recipe["seq"]):
            p = os.path.join(tmp, f"{name}_{i}.wav")
            sox("-n", "-r", str(RATE), "-c", "1", *FLOAT, p, *layer_args(args))
            parts.append(p)
        mixed = os.path.join(tmp, name + "_seq.wav")
        sox(*parts, *FLOAT, mixed)
    sox(mixed, "-r", str(RATE), "-c", "1", "-b", "16", out, "gain", "-n", str(PEAK_DB))
    return out


def make_music(name, score, tmp):
    samples = render(score)
    peak = max(abs(s) for s in samples) or 1.0
    raw = os.path.join(tmp, name + ".wav")
    with wave.open(raw, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32000 * s / peak)) for s in samples))
    out = os.path.join(OUT, name + ".ogg")
    sox(raw, "-C", "3", out, "gain", "-n", str(PEAK_DB - 0.5))
    return out


def peak_of(path):
    """The largest |sample| of the file as sox reports it (1.0 is full scale)."""
    r = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True)
    hi = lo = 0.0
    for line in r.stderr.splitlines():
        if line.startswith("Maximum amplitude:"):
            hi = float(line.split(":")[1])
        if line.startswith("Minimum amplitude:"):
            lo = float(line.split(":")[1])
    return max(abs(hi), abs(lo))


def main(names):
    os.makedirs(OUT, exist_ok=True)
    wanted = set(names) if names else set(EFFECTS) | set(MUSIC)
    unknown = wanted - set(EFFECTS) - set(MUSIC)
    if unknown:
        sys.exit("make_sounds: no recipe for " + ", ".join(sorted(unknown)))
    worst = 0.0
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(wanted):
            path = make_effect(name, EFFECTS[name], tmp) if name in EFFECTS else make_music(name, MUSIC[name], tmp)
            p = peak_of(path)
            worst = max(worst, p)
            print(f"{os.path.relpath(path, ROOT)}: peak {p:.3f}, {os.path.getsize(path) // 1024} KiB")
            if p >= 0.999:
                sys.exit(f"make_sounds: {path} clips (peak {p})")
    print(f"make_sounds: {len(wanted)} sounds, loudest peak {worst:.3f} of full scale")


if __name__ == "__main__":
    main(sys.argv[1:])
