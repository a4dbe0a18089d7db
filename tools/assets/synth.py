"""Small chiptune synthesiser: oscillators, envelopes, filters, WAV output."""
import wave

import numpy as np

RATE = 22050


def seconds(n):
    return int(round(n * RATE))


def phase_of(freq):
    """Running phase (in cycles) of a frequency curve given per sample."""
    return np.cumsum(np.broadcast_to(freq, np.shape(freq)) / RATE)


def square(phase, duty=0.5):
    return np.where(phase % 1.0 < duty, 1.0, -1.0)


def saw(phase):
    return 2.0 * (phase % 1.0) - 1.0


def triangle(phase):
    return 4.0 * np.abs((phase % 1.0) - 0.5) - 1.0


def sine(phase):
    return np.sin(2 * np.pi * phase)


def noise(n, seed, steps=1):
    """White noise held for `steps` samples (coarser steps sound more 8-bit)."""
    values = np.random.RandomState(seed).uniform(-1, 1, n // steps + 1)
    return np.repeat(values, steps)[:n]


def curve(n, *points):
    """A piecewise-linear curve over n samples through (fraction, value) points."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return np.interp(np.linspace(0, 1, n, endpoint=False), xs, ys)


def adsr(n, attack, decay, sustain, release):
    """Envelope over n samples; times in seconds, the release ends the sound."""
    a, d, r = seconds(attack), seconds(decay), seconds(release)
    s = max(n - a - d - r, 0)
    env = np.concatenate([
        np.linspace(0, 1, a, endpoint=False),
        np.linspace(1, sustain, d, endpoint=False),
        np.full(s, sustain),
        np.linspace(sustain, 0, r),
    ])
    return np.pad(env, (0, max(n - len(env), 0)))[:n]


def decay(n, time):
    """Exponential fall to about -60 dB after `time` seconds."""
    return np.exp(-6.9 * np.arange(n) / max(seconds(time), 1))


def lowpass(signal, cutoff, circular=False):
    """Brick-wall-free low-pass through the FFT (a gentle Gaussian roll-off
    above `cutoff` Hz). With `circular` the signal is treated as a loop."""
    n = len(signal)
    pad = 0 if circular else min(n, RATE // 4)
    padded = np.concatenate([signal, np.zeros((pad,) + signal.shape[1:])])
    spectrum = np.fft.rfft(padded, axis=0)
    freqs = np.fft.rfftfreq(len(padded), 1 / RATE)
    gain = np.exp(-0.5 * np.maximum(freqs - cutoff, 0) ** 2 / (cutoff * 0.5) ** 2)
    if signal.ndim > 1:
        gain = gain[:, None]
    return np.fft.irfft(spectrum * gain, len(padded), axis=0)[:n]


def highpass(signal, cutoff):
    return signal - lowpass(signal, cutoff)


def fade(signal, start=0.003, end=0.008):
    """Short fades so that no sound starts or stops with a click."""
    out = signal.copy()
    a, b = seconds(start), seconds(end)
    out[:a] *= np.linspace(0, 1, a, endpoint=False)
    out[len(out) - b:] *= np.linspace(1, 0, b)
    return out


def echo(signal, delay, feedback, taps=4):
    out = np.concatenate([signal, np.zeros(seconds(delay) * taps)])
    d = seconds(delay)
    for k in range(1, taps + 1):
        out[k * d:k * d + len(signal)] += signal * feedback ** k
    return out


def peak_db(signal):
    peak = np.max(np.abs(signal))
    return 20 * np.log10(peak) if peak > 0 else -np.inf


def rms_db(signal):
    return 20 * np.log10(np.sqrt(np.mean(signal ** 2)) + 1e-12)


def to_pcm(signal):
    clipped = np.clip(signal, -1.0, 1.0)
    return np.round(clipped * 32767).astype("<i2")


def write_wav(path, signal):
    """16-bit PCM, mono for a 1-D signal, stereo for an (n, 2) one."""
    pcm = to_pcm(signal)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1 if pcm.ndim == 1 else 2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())


def _blep(t, dt):
    """PolyBLEP correction around a waveform's jump, against aliasing."""
    out = np.zeros_like(t)
    low = t < dt
    x = t[low] / dt[low]
    out[low] = x + x - x * x - 1
    high = t > 1 - dt
    x = (t[high] - 1) / dt[high]
    out[high] = x * x + x + x + 1
    return out


def pulse(freq, duty=0.5):
    """Band-limited pulse wave for a frequency curve (one value per sample)."""
    freq = np.asarray(freq, dtype=float)
    t = phase_of(freq) % 1.0
    dt = np.clip(freq / RATE, 1e-9, 0.5)
    naive = np.where(t < duty, 1.0, -1.0)
    return naive + _blep(t, dt) - _blep((t - duty) % 1.0, dt)


def sawtooth(freq):
    """Band-limited sawtooth for a frequency curve (one value per sample)."""
    freq = np.asarray(freq, dtype=float)
    t = phase_of(freq) % 1.0
    dt = np.clip(freq / RATE, 1e-9, 0.5)
    return 2.0 * t - 1.0 - _blep(t, dt)
