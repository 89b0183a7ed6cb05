"""Sound for the end-to-end tests: a sound device that needs no sound card and records what
the game plays, a setting in which the game finds no sound at all, and reading the recording
while it grows.

Allegro 5.2 on Debian reaches a sound card through PulseAudio, OSS or OpenAL; it has no ALSA
driver of its own (OpenAL Soft talks to ALSA). OpenAL Soft's "wave" backend is a sound device
that needs no card: it mixes in real time and writes what is played to a WAV file. Allegro's
driver is chosen in ~/.allegro5rc, so each game gets a HOME of its own.
"""

import math
import operator
import os
import struct
import wave

from waiting import wait_until

# Quieter than this is silence: a sixteenth of a 16-bit step above nothing.
SILENCE = 2.0 / 32768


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

    def samples(self, start, end, channel=0):
        """The samples of one channel from frame start to end, as values from -1 to 1."""
        channels, _, bits, pcm = self._read()
        if bits != 16:
            raise ValueError("expected 16-bit samples, got %d" % bits)
        count = len(pcm) // (2 * channels)
        end = min(end, count)
        values = struct.unpack("<%dh" % ((end - start) * channels),
                               pcm[2 * channels * start:2 * channels * end])
        return [value / 32768.0 for value in values[channel::channels]]

    def wait_frames(self, frames, timeout):
        """Waits until at least frames frames have been written; true when they have."""
        return wait_until(lambda: self.frames() >= frames, timeout) is not None


def read_effect(path, rate):
    """The samples of one of the game's effect files (16-bit mono WAV) as values from -1 to 1,
    resampled to rate by linear interpolation."""
    with wave.open(path) as effect:
        own_rate = effect.getframerate()
        count = effect.getnframes()
        values = [v / 32768.0 for v in struct.unpack("<%dh" % count, effect.readframes(count))]
    out = []
    for i in range(int(count * rate / own_rate)):
        position = i * own_rate / rate
        left = int(position)
        right = min(left + 1, count - 1)
        share = position - left
        out.append(values[left] * (1 - share) + values[right] * share)
    return out


def similarity(a, b):
    """Normalised correlation of two equally long lists of samples: 1 for the same shape at
    any loudness, near 0 for unrelated sounds."""
    energy = math.sqrt(sum(map(operator.mul, a, a)) * sum(map(operator.mul, b, b)))
    return sum(map(operator.mul, a, b)) / energy if energy else 0.0


def onsets(values, audible, quiet_before):
    """Indices where values (one channel) rise above audible after at least quiet_before
    samples that were not."""
    found, last_loud = [], -quiet_before - 1
    for i, value in enumerate(values):
        if abs(value) > audible:
            if i - last_loud > quiet_before:
                found.append(i)
            last_loud = i
    return found


def find_effect(capture, effect, start, end, audible=0.02, lead=0.015, compared=0.1):
    """[(seconds from start, similarity)] for every sound that begins, after a quiet moment,
    between frames start and end of the recording, compared with effect (its samples at the
    recording's rate, see read_effect): its first `compared` seconds against the recording,
    the effect started up to `lead` seconds before the sound became audible (its fade-in and
    attack), the best alignment kept."""
    rate = capture.rate
    values = capture.samples(start, end)
    template = effect[:int(compared * rate)]
    result = []
    for onset in onsets(values, audible, int(0.05 * rate)):
        def shape(shift):
            begin = onset - shift
            if begin < 0 or begin + len(template) > len(values):
                return 0.0
            return similarity(values[begin:begin + len(template)], template)
        # Every third alignment, then the neighbours of the best: the effects' sounds are far
        # lower than a third of the rate.
        coarse = max(range(0, int(lead * rate), 3), key=shape)
        best = max(shape(shift) for shift in range(max(0, coarse - 2), coarse + 3))
        result.append((onset / rate, best))
    return result
