"""The two music loops, written out as chords, bass lines, arpeggios and tunes
and rendered with chiptune voices. Every note, echo and reverb tail that runs
past the end of a loop is wrapped around to its start, so the loop is seamless;
SDL_mixer loops the tracks by their LOOPSTART/LOOPLENGTH tags."""
import pathlib
import subprocess
import tempfile

import numpy as np

from synth import (RATE, adsr, decay, lowpass, noise, phase_of, pulse, sawtooth, sine,
                   triangle, write_wav)

NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
         "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def freq(note):
    name, octave = note[:-1], int(note[-1])
    return 440.0 * 2 ** ((NAMES[name] + 12 * (octave + 1) - 69) / 12)


def parse(line):
    """'D5:1 r:0.5 E5:0.5' -> [(beat offset, note or None, beats)]."""
    events, t = [], 0.0
    for item in line.split():
        note, beats = item.split(":")
        beats = float(beats)
        events.append((t, None if note == "r" else note, beats))
        t += beats
    return events


# --- voices: each returns a mono signal for one note --------------------------

def pad_voice(f, length):
    n = int(length * RATE)
    out = sum(sawtooth(np.full(n, f * d)) for d in (0.996, 1.0, 1.005)) / 3
    return out * adsr(n, 0.6, 0.5, 0.75, min(1.2, length * 0.4))


def arp_voice(f, length, duty=0.25):
    n = int(length * RATE)
    return pulse(np.full(n, f), duty) * decay(n, 0.5) * adsr(n, 0.004, 0.0, 1.0, 0.03)


def bell_voice(f, length):
    n = int(length * RATE)
    t = np.arange(n) / RATE
    mod = sine(phase_of(np.full(n, f * 3.5))) * 1.4 * np.exp(-t * 5)
    carrier = np.sin(2 * np.pi * (f * t) + mod)
    return carrier * decay(n, 1.8) * adsr(n, 0.003, 0.0, 1.0, 0.05)


def bass_voice(f, length):
    n = int(length * RATE)
    ph = phase_of(np.full(n, f))
    out = triangle(ph) * 0.8 + pulse(np.full(n, f), 0.5) * 0.12
    return out * adsr(n, 0.006, 0.15, 0.7, 0.06)


def lead_voice(f, length):
    n = int(length * RATE)
    t = np.arange(n) / RATE
    depth = np.clip((t - 0.25) * 2, 0, 1) * 0.007
    curve_ = f * (1 + depth * np.sin(2 * np.pi * 5.2 * t))
    out = pulse(curve_, 0.5) * 0.45 + triangle(phase_of(curve_)) * 0.55
    return out * adsr(n, 0.02, 0.2, 0.7, min(0.25, length * 0.3))


def kick(length=0.3):
    n = int(length * RATE)
    f = 45 + 85 * np.exp(-np.arange(n) / (0.03 * RATE))
    return sine(phase_of(f)) * decay(n, 0.28)


def hat(seed, length=0.06):
    n = int(length * RATE)
    hiss = noise(n, seed)
    return (hiss - lowpass(hiss, 6000)) * decay(n, 0.05)


def rim(seed, length=0.12):
    n = int(length * RATE)
    body = lowpass(noise(n, seed), 2500) * decay(n, 0.06)
    return body + triangle(phase_of(np.full(n, 330.0))) * decay(n, 0.03) * 0.5


# --- the mixing desk ----------------------------------------------------------

class Loop:
    """A stereo loop of whole bars with a dry and an effects send bus."""

    def __init__(self, bpm, bars):
        self.beat = RATE * 60 / bpm
        self.length = int(round(bars * 4 * self.beat))
        self.dry = np.zeros((self.length, 2))
        self.pad = np.zeros((self.length, 2))
        self.send = np.zeros((self.length, 2))

    def add(self, beat, signal, gain=1.0, pan=0.0, send=0.3, bus=None):
        """Mixes a mono signal at a beat; whatever runs past the end wraps."""
        start = int(round(beat * self.beat)) % self.length
        idx = (start + np.arange(len(signal))) % self.length
        left, right = gain * np.sqrt(0.5 * (1 - pan)), gain * np.sqrt(0.5 * (1 + pan))
        target = self.pad if bus == "pad" else self.dry
        np.add.at(target, (idx, 0), signal * left)
        np.add.at(target, (idx, 1), signal * right)
        if send:
            np.add.at(self.send, (idx, 0), signal * left * send)
            np.add.at(self.send, (idx, 1), signal * right * send)

    def seconds(self, beats):
        return beats * self.beat / RATE

    def render(self, pad_cutoff, echo_beats, echo_feedback, reverb_time):
        # Pads are soft: their saw voices go through a circular low-pass.
        out = self.dry + lowpass(self.pad, pad_cutoff, circular=True)
        wet = np.zeros_like(self.send)
        # Ping-pong echo: the taps alternate sides and wrap around the loop.
        d = int(round(echo_beats * self.beat))
        gain = 1.0
        for k in range(1, 9):
            gain *= echo_feedback
            side = k % 2
            wet[:, side] += np.roll(lowpass(self.send[:, side], 3500, circular=True), k * d) * gain
        # Reverb: a cloud of decaying taps, also wrapped around the loop.
        rng = np.random.RandomState(7)
        taps = np.sort(rng.uniform(0.03, reverb_time, 48))
        bright = lowpass(self.send, 2800, circular=True)
        for t in taps:
            g = 0.16 * np.exp(-3.0 * t / reverb_time)
            for side in (0, 1):
                shift = int((t + rng.uniform(0, 0.011)) * RATE)
                wet[:, side] += np.roll(bright[:, side], shift) * g
        out = out + wet
        # Gentle saturation keeps the peaks round; then a fixed head-room.
        out = np.tanh(out * 0.9) / 0.9
        return out * (10 ** (-2.0 / 20) / np.max(np.abs(out)))


def chord_notes(spec):
    return [freq(n) for n in spec.split()]


# --- "captain": calm and spacious, for the title and the ship -----------------

def captain():
    loop = Loop(84, 24)
    # Two bars per chord: Dmaj7, Bm7, Gmaj7, Asus4 resolving to A.
    chords = [("D3 A3 C#4 F#4", "D2", "F#4 A4 C#5 E5"),
              ("B2 F#3 A3 D4", "B1", "D4 F#4 A4 C#5"),
              ("G2 D3 F#3 B3", "G1", "B3 D4 F#4 A4"),
              ("A2 E3 A3 D4", "A1", "C#4 E4 A4 B4")]
    tune = [
        "F#5:2 E5:1 A4:1 D5:3 C#5:1 B4:2 D5:1 F#5:1 E5:4 "
        "D5:2 B4:1 G5:1 F#5:3 A5:1 E5:2 C#5:1 D5:1 E5:4",
        "A5:2 F#5:1 E5:1 F#5:3 C#5:1 D5:2 F#5:1 B5:1 A5:4 "
        "G5:2 F#5:1 D5:1 B4:3 D5:1 C#5:2 E5:1 A4:1 D5:4",
    ]
    for section in range(3):
        for c, (pad, root, arp) in enumerate(chords):
            bar = section * 8 + c * 2
            beat = bar * 4
            for f in chord_notes(pad):
                loop.add(beat, pad_voice(f, loop.seconds(8)), 0.16, pan=0.0, send=0.5, bus="pad")
            if c == 3:
                # The suspension resolves halfway through the last chord.
                loop.add(beat + 4, pad_voice(freq("C#4"), loop.seconds(4)), 0.14, send=0.5, bus="pad")
            r = freq(root)
            for k, (offset, mult) in enumerate(((0, 1), (3, 1.5), (4, 1), (6, 2), (7, 1.5))):
                loop.add(beat + offset, bass_voice(r * mult, loop.seconds(1.5 if k != 1 else 1)), 0.42, send=0.05)
            notes = chord_notes(arp)
            order = [0, 1, 2, 3, 2, 1, 2, 3] if c % 2 == 0 else [0, 2, 1, 3, 0, 2, 1, 3]
            for i in range(16):
                f = notes[order[i % 8]] * (2 if i >= 8 and section == 2 else 1)
                loop.add(beat + i * 0.5, arp_voice(f, loop.seconds(0.45), 0.125), 0.09,
                         pan=-0.5 if i % 2 else 0.5, send=0.7)
        if section >= 1:
            for offset, note, beats in parse(tune[section - 1]):
                if note:
                    loop.add(section * 32 + offset, lead_voice(freq(note), loop.seconds(beats * 0.95)),
                             0.2, pan=0.1, send=0.45)
        if section == 2:
            for b in range(32):
                beat = section * 32 + b
                if b % 4 == 0:
                    loop.add(beat, kick(), 0.34, send=0.05)
                if b % 4 == 2:
                    loop.add(beat, rim(900 + b), 0.12, pan=-0.2, send=0.3)
                loop.add(beat + 0.5, hat(1000 + b), 0.05, pan=0.4, send=0.1)
    return loop.length, loop.render(pad_cutoff=1500, echo_beats=0.75, echo_feedback=0.42,
                                    reverb_time=2.4)


# --- "depths": mysterious, for long exploration ---------------------------------

def depths():
    loop = Loop(90, 32)
    # Two bars per chord: Am9, Fmaj7#11, Dm9, then E7sus4 turning to E7.
    chords = [("A2 E3 G3 B3 C4", "A1", "A4 C5 E5 B5"),
              ("F2 C3 E3 A3 B3", "F1", "A4 C5 E5 B5"),
              ("D3 A3 C4 E4 F4", "D2", "F4 A4 C5 E5"),
              ("E2 B2 D3 A3 B3", "E1", "E4 G#4 B4 D5")]
    bells = ["E5:3 r:1 B4:2 C5:2 r:4 G5:2 E5:2",
             "r:2 A5:1 G5:1 E5:4 r:4 D5:2 B4:2"]
    tune = ("A4:2 B4:1 C5:1 E5:3 D5:1 C5:2 B4:1 A4:1 B4:4 "
            "C5:2 D5:1 E5:1 A5:3 G5:1 F5:2 E5:1 D5:1 E5:4 "
            "A5:2 G5:1 E5:1 G5:3 F5:1 E5:2 D5:1 C5:1 D5:4 "
            "E5:2 C5:1 A4:1 B4:3 C5:1 B4:2 G#4:2 A4:4")
    for section in range(4):
        for c, (pad, root, arp) in enumerate(chords):
            bar = section * 8 + c * 2
            beat = bar * 4
            for f in chord_notes(pad):
                loop.add(beat, pad_voice(f, loop.seconds(8)), 0.13, send=0.6, bus="pad")
            if c == 3:
                loop.add(beat + 4, pad_voice(freq("G#3"), loop.seconds(4)), 0.12, send=0.6, bus="pad")
            r = freq(root)
            if section != 3 or c < 2:
                # A muted pulse of eighths, leaping the octave on the off-beats.
                for i in range(16):
                    mult = 2 if i % 4 == 3 else 1
                    loop.add(beat + i * 0.5, bass_voice(r * mult, loop.seconds(0.4)),
                             0.36 if i % 2 == 0 else 0.26, send=0.05)
            else:
                loop.add(beat, bass_voice(r, loop.seconds(7.5)), 0.4, send=0.1)
            if section in (1, 2):
                notes = chord_notes(arp)
                for i in range(32):
                    f = notes[(i * 3) % 4] * (2 if i % 8 == 7 else 1)
                    loop.add(beat + i * 0.25, arp_voice(f, loop.seconds(0.2), 0.25), 0.045,
                             pan=0.6 if i % 2 else -0.6, send=0.8)
            for offset, note, beats in parse(bells[c % 2]):
                if note and (section != 2 or c % 2):
                    loop.add(beat + offset, bell_voice(freq(note), loop.seconds(beats + 2)), 0.16,
                             pan=-0.3 + 0.6 * (c % 2), send=0.7)
        if section == 2:
            for offset, note, beats in parse(tune):
                if note:
                    loop.add(section * 32 + offset, lead_voice(freq(note), loop.seconds(beats * 0.95)),
                             0.17, pan=-0.1, send=0.5)
        if section >= 2:
            for b in range(32):
                beat = section * 32 + b
                if b % 4 == 0 or (b % 8 == 6 and section == 2):
                    loop.add(beat, kick(), 0.32, send=0.05)
                if b % 4 == 2:
                    loop.add(beat, rim(2000 + b), 0.09, pan=0.25, send=0.5)
                for h in (0.25, 0.75):
                    loop.add(beat + h, hat(3000 + b * 2 + int(h * 2)), 0.035 if h == 0.25 else 0.05,
                             pan=-0.4, send=0.1)
    return loop.length, loop.render(pad_cutoff=1100, echo_beats=1.5, echo_feedback=0.45,
                                    reverb_time=3.0)


TRACKS = {"captain.ogg": captain, "depths.ogg": depths}


def write_all(content, quality=4):
    names = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in TRACKS.items():
            length, signal = make()
            wav = pathlib.Path(tmp) / (name[:-4] + ".wav")
            write_wav(wav, signal)
            # A fixed serial number keeps the Ogg stream the same from run to run.
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "1",
                            "-c", "LOOPSTART=0", "-c", f"LOOPLENGTH={length}",
                            "-o", str(content / name), str(wav)], check=True)
            names.append(name)
    return names
