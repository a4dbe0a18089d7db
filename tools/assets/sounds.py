"""The sound effects: square, saw and noise voices with envelopes and slides,
in the manner of the classic effect generators. Each set's variants differ a
little in pitch and length so that repeats do not tire the ear."""
import numpy as np

from synth import (RATE, adsr, curve, decay, echo, fade, highpass, lowpass, noise,
                   phase_of, pulse, rms_db, sawtooth, seconds, triangle, write_wav)

PEAK = 10 ** (-1.5 / 20)  # every sound peaks at -1.5 dBFS at most


def level(signal, rms_target_db):
    """Scales a sound to a loudness (RMS) target, then keeps its peak in bounds."""
    signal = fade(signal)
    gain = 10 ** ((rms_target_db - rms_db(signal)) / 20)
    signal = signal * gain
    peak = np.max(np.abs(signal))
    if peak > PEAK:
        signal = signal * (PEAK / peak)
    return signal


def beep(v):
    # A typing blip: a short pulse on a pentatonic pitch.
    pitch = [784, 880, 988, 1175, 1319, 880, 1047, 1175][v]
    n = seconds(0.045 + 0.005 * (v % 3))
    freq = curve(n, (0, pitch), (1, pitch * 0.98))
    tone = pulse(freq, 0.25) * 0.7 + triangle(phase_of(freq * 2)) * 0.3
    return level(tone * adsr(n, 0.002, 0.02, 0.45, 0.015), -19)


def nope(v):
    # Two short low buzzes, the second lower: "uh-uh".
    base = 170 * (1 + (v - 3.5) * 0.02)
    parts = []
    for k, (f, length) in enumerate(((base * 1.19, 0.09), (base, 0.13 + 0.01 * (v % 3)))):
        n = seconds(length)
        tone = pulse(np.full(n, f), 0.5) * 0.6 + sawtooth(np.full(n, f * 1.007)) * 0.4
        tone = lowpass(tone, 1400)
        parts.append(tone * adsr(n, 0.004, 0.03, 0.7, 0.03))
        if k == 0:
            parts.append(np.zeros(seconds(0.035)))
    return level(np.concatenate(parts), -17)


def jetpack(v):
    # A burst of thrust: noise swept open and shut, with a low rumble under it.
    n = seconds(0.34 + 0.02 * (v % 4))
    hiss = noise(n, 100 + v, steps=2)
    bright = lowpass(hiss, 2600 + 150 * v)
    dull = lowpass(hiss, 700)
    sweep = curve(n, (0, 0.0), (0.15, 1.0), (0.6, 0.5), (1, 0.0))
    air = dull * (1 - sweep) + bright * sweep
    rumble = pulse(curve(n, (0, 70 + 3 * v), (1, 48)), 0.5)
    rumble = lowpass(rumble, 300)
    sound = air * 0.8 + rumble * 0.35
    return level(sound * adsr(n, 0.01, 0.08, 0.7, 0.18), -16)


def crystal(v):
    # A bright rising arpeggio with a shimmering tail.
    notes = [[1319, 1661, 1976, 2637], [1568, 1976, 2349, 3136]][v]
    step = 0.055
    n = seconds(step * 3 + 0.45)
    out = np.zeros(n)
    for k, f in enumerate(notes):
        start = seconds(step * k)
        m = n - start
        vib = 1 + 0.004 * np.sin(2 * np.pi * 7 * np.arange(m) / RATE)
        ph = phase_of(f * vib)
        tone = pulse(f * vib, 0.125) * 0.35 + triangle(ph) * 0.65
        out[start:] += tone * decay(m, 0.35 if k < 3 else 0.45) * (0.8 if k < 3 else 1.0)
    out = echo(out, 0.09, 0.35, taps=3)
    return level(out, -19)


def bonk(v):
    # A thud: a low tone dropping fast, with a dull knock of noise on top.
    n = seconds(0.14 + 0.01 * (v % 4))
    f0 = 190 * (1 + (v - 3.5) * 0.04)
    body = triangle(phase_of(curve(n, (0, f0), (0.3, f0 * 0.45), (1, f0 * 0.35))))
    knock = lowpass(noise(n, 200 + v), 900) * decay(n, 0.03)
    sound = body * decay(n, 0.12) + knock * 1.2
    return level(sound, -18)


def bat(v):
    # A screech: two quick chirps of a buzzy voice with fast vibrato.
    parts = []
    for k in range(2):
        n = seconds(0.075 + 0.01 * v - 0.015 * k)
        f = 2100 * (1 + 0.05 * v) * (1.12 if k else 1.0)
        freq = curve(n, (0, f * 0.8), (0.35, f * 1.15), (1, f * 0.9))
        freq = freq * (1 + 0.06 * np.sin(2 * np.pi * 45 * np.arange(n) / RATE))
        tone = sawtooth(freq) * 0.6 + pulse(freq * 1.5, 0.3) * 0.4
        tone = highpass(lowpass(tone, 5000), 600)
        parts.append(tone * adsr(n, 0.005, 0.02, 0.7, 0.03))
        parts.append(np.zeros(seconds(0.03)))
    return level(np.concatenate(parts), -20)


def teleport():
    # A shimmering rise: stacked voices sweep up an octave and a half while a
    # fast arpeggio sparkles over them; it swells, then fades.
    n = seconds(3.2)
    t = np.arange(n) / RATE
    rise = curve(n, (0, 220), (0.8, 660), (1, 700))
    out = np.zeros(n)
    for ratio, gain in ((1, 0.5), (1.5, 0.3), (2.005, 0.25)):
        out += triangle(phase_of(rise * ratio)) * gain
    steps = (t * 24).astype(int) % 4
    sparkle = rise * 2 * np.array([1, 1.26, 1.5, 2.0])[steps]
    out += pulse(sparkle, 0.25) * 0.22 * (0.6 + 0.4 * np.sin(2 * np.pi * 6 * t))
    out += lowpass(noise(n, 300), 6000) * curve(n, (0, 0), (0.7, 0.06), (1, 0))
    out *= curve(n, (0, 0), (0.15, 0.7), (0.75, 1.0), (1, 0))
    out = echo(out, 0.12, 0.3, taps=3)[:seconds(3.6)]
    return level(out, -18)


def alert():
    # A klaxon: two sweeps of a buzzy two-voice horn.
    parts = []
    for _ in range(2):
        n = seconds(0.62)
        freq = curve(n, (0, 420), (0.7, 760), (1, 760))
        tone = sawtooth(freq) * 0.5 + pulse(freq * 1.005, 0.5) * 0.5
        tone = lowpass(tone, 2600)
        parts.append(tone * adsr(n, 0.02, 0.1, 0.85, 0.12))
        parts.append(np.zeros(seconds(0.12)))
    return level(np.concatenate(parts), -15)


def all_sounds():
    sets = {"beep": (beep, 8), "nope": (nope, 8), "jetpack": (jetpack, 8),
            "crystal": (crystal, 2), "bonk": (bonk, 8), "bat": (bat, 4)}
    for name, (make, count) in sets.items():
        for v in range(count):
            yield f"{name}{v}.wav", make(v)
    yield "teleport.wav", teleport()
    yield "alert.wav", alert()


def write_all(content):
    names = []
    for name, signal in all_sounds():
        write_wav(content / name, signal)
        names.append(name)
    return names
