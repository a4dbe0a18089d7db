#!/usr/bin/python3
"""Prints length, peak and loudness of every sound and track in content/, and
for the music the loop seam: the jump from the last sample to the first,
against the largest jump between neighbouring samples inside the track."""
import pathlib
import subprocess
import sys
import tempfile
import wave

import numpy as np

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"


def read_wav(path):
    with wave.open(str(path)) as f:
        data = np.frombuffer(f.readframes(f.getnframes()), "<i2").astype(float) / 32768
        channels, rate = f.getnchannels(), f.getframerate()
    return data.reshape(-1, channels), rate


def db(x):
    return 20 * np.log10(max(x, 1e-9))


def describe(name, data, rate):
    peak = np.max(np.abs(data))
    rms = np.sqrt(np.mean(data ** 2))
    line = f"{name:16s} {len(data) / rate:6.2f} s  peak {db(peak):6.1f} dBFS  rms {db(rms):6.1f} dBFS"
    edges = np.max(np.abs(data[0])), np.max(np.abs(data[-1]))
    return line + f"  first/last |x| {edges[0]:.4f}/{edges[1]:.4f}"


def main():
    for path in sorted(CONTENT.glob("*.wav")):
        data, rate = read_wav(path)
        print(describe(path.name, data, rate))
    for path in sorted(CONTENT.glob("*.ogg")):
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp) / "x.wav"
            subprocess.run(["oggdec", "-Q", "-o", str(out), str(path)], check=True)
            data, rate = read_wav(out)
        steps = np.max(np.abs(np.diff(data, axis=0)), axis=1)
        seam = np.max(np.abs(data[0] - data[-1]))
        print(describe(path.name, data, rate))
        print(f"{'':16s} seam jump {seam:.4f} (largest inner jump {steps.max():.4f},"
              f" 99th percentile {np.percentile(steps, 99):.4f})")


if __name__ == "__main__":
    sys.exit(main())
