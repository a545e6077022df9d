"""Writes the synthesised sounds as WAV and encodes them to MP3 with lame."""
import os
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "art", "recipes"))
import sounds  # noqa: E402


def write_wav(path, samples, rate=sounds.RATE):
    peak = max(1e-9, max(abs(v) for v in samples))
    g = 0.95 / peak if peak > 0.95 else 1.0
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * g)) * 32767)) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


def encode(wav, mp3, kbps):
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(kbps), "--noreplaygain", "--id3v2-only",
                    "--tt", os.path.basename(mp3), wav, mp3], check=True)


def build(folder):
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn in list(sounds.MUSIC.items()) + list(sounds.EFFECTS.items()):
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, fn())
            encode(wav, os.path.join(folder, name), 96 if name in sounds.MUSIC else 64)
