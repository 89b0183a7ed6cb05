"""Sound for the end-to-end tests: a sound device that needs no sound card and records what
the game plays, a setting in which the game finds no sound at all, and reading the recording
while it grows.

Allegro 5.2 on Debian reaches a sound card through PulseAudio, OSS or OpenAL; it has no ALSA
driver of its own (OpenAL Soft talks to ALSA). OpenAL Soft's "wave" backend is a sound device
that needs no card: it mixes in real time and writes what is played to a WAV file. Allegro's
driver is chosen in ~/.allegro5rc, so each game gets a HOME of its own.
"""

import os
import struct

from waiting import wait_until


def _allegro_home(folder, driver):
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, ".allegro5rc"), "w") as config:
        config.write("[audio]\ndriver = %s\n" % driver)
    return home


def openal_wave_env(folder, output):
    """Environment that gives the game a sound device writing what it plays to output, a WAV
    file of 16-bit stereo at 44100 Hz (os.devnull to throw it away). folder holds the
    configuration files."""
    config = os.path.join(folder, "alsoft.conf")
    with open(config, "w") as conf:
        conf.write("[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                   "dither = false\n[wave]\nfile = %s\n" % output)
    return {"HOME": _allegro_home(folder, "openal"), "ALSOFT_DRIVERS": "wave",
            "ALSOFT_CONF": config}


def no_sound_server_env(folder):
    """Environment in which the game finds no sound at all: its PulseAudio driver is pointed at
    a server that does not exist and may not start one."""
    client = os.path.join(folder, "pulse-client.conf")
    with open(client, "w") as conf:
        conf.write("autospawn = no\n")
    return {"HOME": _allegro_home(folder, "pulseaudio"),
            "PULSE_SERVER": "unix:" + os.path.join(folder, "no-such-server"),
            "PULSE_CLIENTCONFIG": client, "PULSE_RUNTIME_PATH": folder}


class WaveCapture:
    """Reads the WAV file a wave device is writing, while it grows. Positions are in frames
    (one sample per channel) from the start of the recording.

    Python's wave module cannot: the device writes the extensible format (65534), which the
    module refuses, and sizes of 0xFFFFFFFF until it closes."""

    def __init__(self, path):
        self.path = path

    def _read(self):
        """(channels, rate, bits, pcm bytes so far), or None before the header is written."""
        try:
            with open(self.path, "rb") as wav:
                data = wav.read()
        except FileNotFoundError:
            return None
        if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
            return None
        position, fmt = 12, None
        while position + 8 <= len(data):
            kind = data[position:position + 4]
            size = struct.unpack("<I", data[position + 4:position + 8])[0]
            body = position + 8
            if kind == b"fmt ":
                fmt = struct.unpack("<HHIIHH", data[body:body + 16])
            elif kind == b"data" and fmt:
                # The size field is filled in only when the device closes: read to the end.
                return fmt[1], fmt[2], fmt[5], data[body:]
            position = body + size + (size & 1)
        return None

    def ready(self):
        return self._read() is not None

    @property
    def rate(self):
        return self._read()[1]

    def frames(self):
        """How many frames have been written so far."""
        found = self._read()
        if not found:
            return 0
        channels, _, bits, pcm = found
        return len(pcm) // (channels * bits // 8)

    def levels(self, start, end=None):
        """The loudest sample (0 to 1 of full scale) of each frame from start to end."""
        channels, _, bits, pcm = self._read()
        if bits != 16:
            raise ValueError("expected 16-bit samples, got %d" % bits)
        count = len(pcm) // (2 * channels)
        end = count if end is None else min(end, count)
        samples = struct.unpack("<%dh" % ((end - start) * channels),
                                pcm[2 * channels * start:2 * channels * end])
        return [max(abs(value) for value in samples[i:i + channels]) / 32768.0
                for i in range(0, len(samples), channels)]

    def wait_frames(self, frames, timeout):
        """Waits until at least frames frames have been written; true when they have."""
        return wait_until(lambda: self.frames() >= frames, timeout) is not None
