// Synthesises the game's sound effects and saves them as 16-bit mono WAV files.
// Usage: mirelock-gen-sounds [folder]   (default: assets/sounds)
// Every effect comes from oscillators, noise from our own fixed-seed generator and envelopes,
// so every run writes the same files. Each effect is shorter than half a second, fades in and
// out, so it starts and ends on silence without a click, and is scaled to a loudness of its
// own (its RMS), well below full scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Xorshift32.h"

namespace {

const int Rate = 22050;
const double Pi = 3.14159265358979323846;
// No sample of any effect may be louder than this: about -1.4 dB below full scale.
const double Ceiling = 0.85;
// Length of the raised-cosine fade at each end.
const double Fade = 0.006;

struct Random : Xorshift32 {
    // White noise in [-1, 1).
    double noise() { return (next() >> 8) * (2.0 / 16777216.0) - 1.0; }
};

using Samples = std::vector<double>;

Samples silence(double seconds) {
    return Samples((size_t)(seconds * Rate), 0.0);
}

double timeOf(size_t i) {
    return (double)i / Rate;
}

// A sine whose frequency slides exponentially from `from` to `to` Hz over the whole buffer.
void addSweep(Samples& out, double from, double to, double gain, double start = 0,
              double length = -1) {
    const size_t first = (size_t)(start * Rate);
    const size_t count = length < 0 ? out.size() - first : (size_t)(length * Rate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out.size(); i++) {
        const double t = (double)i / count;
        const double frequency = from * std::pow(to / from, t);
        phase += 2 * Pi * frequency / Rate;
        out[first + i] += gain * std::sin(phase);
    }
}

// A square-ish wave (a sine driven into soft clipping) sliding like addSweep.
void addBuzz(Samples& out, double from, double to, double gain, double drive) {
    double phase = 0;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = (double)i / out.size();
        const double frequency = from * std::pow(to / from, t);
        phase += 2 * Pi * frequency / Rate;
        out[i] += gain * std::tanh(drive * std::sin(phase)) / std::tanh(drive);
    }
}

// Noise through a one-pole low-pass (cutoff in Hz); highPass subtracts the low part instead.
void addNoise(Samples& out, Random& random, double cutoff, double gain, bool highPass = false) {
    const double a = 1 - std::exp(-2 * Pi * cutoff / Rate);
    double low = 0;
    for (double& sample : out) {
        const double white = random.noise();
        low += a * (white - low);
        sample += gain * (highPass ? white - low : low);
    }
}

// Multiplies by an attack-then-exponential-decay envelope: `attack` seconds up, then
// e^(-t / decay).
void shapeDecay(Samples& out, double attack, double decay) {
    for (size_t i = 0; i < out.size(); i++) {
        const double t = timeOf(i);
        const double rise = t < attack ? t / attack : 1.0;
        const double fall = t < attack ? 1.0 : std::exp(-(t - attack) / decay);
        out[i] *= rise * fall;
    }
}

// Multiplies by a swell: up over `attack`, flat, down over the last `release` seconds.
void shapeSwell(Samples& out, double attack, double release) {
    const double total = timeOf(out.size());
    for (size_t i = 0; i < out.size(); i++) {
        const double t = timeOf(i);
        double gain = 1.0;
        if (t < attack) {
            gain = std::sin(0.5 * Pi * t / attack);
        } else if (t > total - release) {
            gain = std::sin(0.5 * Pi * (total - t) / release);
        }
        out[i] *= gain;
    }
}

// Fades both ends to exactly zero, then scales to `loudness`: the RMS of the whole effect in
// dB of full scale. False when that would take a sample above the ceiling.
bool finish(Samples& out, double loudness) {
    const size_t fade = (size_t)(Fade * Rate);
    for (size_t i = 0; i < out.size(); i++) {
        if (i < fade) {
            out[i] *= 0.5 - 0.5 * std::cos(Pi * i / fade);
        }
        const size_t fromEnd = out.size() - 1 - i;
        if (fromEnd < fade) {
            out[i] *= 0.5 - 0.5 * std::cos(Pi * fromEnd / fade);
        }
    }
    double energy = 0;
    for (double sample : out) {
        energy += sample * sample;
    }
    const double rms = std::sqrt(energy / out.size());
    if (rms == 0) {
        return false;
    }
    const double gain = std::pow(10.0, loudness / 20) / rms;
    double loudest = 0;
    for (double& sample : out) {
        sample *= gain;
        loudest = std::max(loudest, std::fabs(sample));
    }
    return loudest <= Ceiling;
}

// The player's shot: a bright snap with a fast falling zap.
Samples playerShot(Random& random) {
    Samples out = silence(0.16);
    addSweep(out, 1400, 220, 0.8);
    addNoise(out, random, 5000, 0.5);
    shapeDecay(out, 0.002, 0.045);
    return out;
}

// A skeleton's shot: a bowstring twang, low and hollow, distinct from the player's zap.
Samples skeletonShot(Random& random) {
    Samples out = silence(0.24);
    addBuzz(out, 190, 150, 0.6, 3.0);
    addSweep(out, 380, 300, 0.3);
    addNoise(out, random, 1500, 0.15);
    shapeDecay(out, 0.003, 0.07);
    return out;
}

// A bullet striking a mob: a short dull thud.
Samples mobHit(Random& random) {
    Samples out = silence(0.14);
    addSweep(out, 180, 60, 0.9);
    addNoise(out, random, 900, 0.6);
    shapeDecay(out, 0.002, 0.035);
    return out;
}

// A bullet striking the player: a harsh buzz that drops, so it stands out from a mob's thud.
Samples playerHit(Random& random) {
    Samples out = silence(0.26);
    addBuzz(out, 320, 140, 0.7, 4.0);
    addNoise(out, random, 3000, 0.3);
    shapeDecay(out, 0.004, 0.08);
    return out;
}

// A zombie's death: a low groan with a slow wobble, falling in pitch.
Samples zombieDeath(Random& random) {
    Samples out = silence(0.45);
    double phase = 0;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = timeOf(i);
        const double frequency =
            120 * std::pow(0.45, t / 0.45) * (1 + 0.06 * std::sin(2 * Pi * 7 * t));
        phase += 2 * Pi * frequency / Rate;
        // A few odd harmonics give the groan its throat.
        out[i] = std::sin(phase) + 0.5 * std::sin(3 * phase) + 0.25 * std::sin(5 * phase);
    }
    addNoise(out, random, 400, 0.4);
    shapeSwell(out, 0.04, 0.2);
    return out;
}

// A skeleton's death: a clatter of bony clicks over a hollow knock, the bones rattling on as
// they fall. The knock and the rattle give it a body as loud as a zombie's groan.
Samples skeletonDeath(Random& random) {
    Samples out = silence(0.4);
    // The hollow knock: two wooden partials, fading over the whole fall.
    Samples knock = silence(0.4);
    addSweep(knock, 520, 380, 0.6);
    addSweep(knock, 830, 610, 0.35);
    shapeDecay(knock, 0.002, 0.35);
    // The rattle: noise through a band around 2 kHz, chopped by the bones' quick knocks.
    Samples rattle = silence(0.4);
    addNoise(rattle, random, 3500, 1.0);
    addNoise(rattle, random, 900, -1.0);
    double clickAt = 0.0;
    std::vector<double> chop(out.size(), 0.0);
    while (clickAt < 0.36) {
        const size_t first = (size_t)(clickAt * Rate);
        const double tone = 1600 + (random.next() % 1200);
        const double strength = 0.6 + (random.next() % 400) / 1000.0;
        for (size_t i = 0; i < (size_t)(0.03 * Rate) && first + i < out.size(); i++) {
            const double t = timeOf(i);
            const double ring = std::exp(-t / 0.009);
            chop[first + i] += strength * ring;
            out[first + i] += 0.6 * strength * std::sin(2 * Pi * tone * t) * ring;
        }
        clickAt += 0.018 + (random.next() % 1000) / 1000.0 * 0.022;
    }
    for (size_t i = 0; i < out.size(); i++) {
        out[i] += knock[i] + 0.6 * rattle[i] * std::min(1.0, chop[i]);
        // Bones knock hard but briefly: rounding off the tops keeps the fall as loud as the
        // start.
        out[i] = std::tanh(1.5 * out[i]);
    }
    shapeSwell(out, 0.003, 0.12);
    return out;
}

// The player's death: a long falling tone with a rough edge.
Samples playerDeath(Random& random) {
    Samples out = silence(0.48);
    addBuzz(out, 440, 90, 0.7, 2.0);
    addSweep(out, 660, 135, 0.3);
    addNoise(out, random, 1200, 0.2);
    shapeSwell(out, 0.01, 0.25);
    return out;
}

// A mob's touch hurting the player: a dull blow with a short throaty grunt, lower and softer
// than a bullet's harsh buzz.
Samples playerHurt(Random& random) {
    Samples out = silence(0.2);
    // The blow: a falling thump and a muffled burst.
    addSweep(out, 150, 60, 0.6);
    addNoise(out, random, 700, 0.6);
    // The grunt: a falling voice whose middle harmonics make an "uh".
    double phase = 0;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = (double)i / out.size();
        const double frequency = 190 * std::pow(130.0 / 190, t);
        phase += 2 * Pi * frequency / Rate;
        out[i] += 0.35 * std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.4 * std::sin(3 * phase) +
                  0.3 * std::sin(4 * phase) + 0.1 * std::sin(5 * phase);
    }
    shapeDecay(out, 0.006, 0.1);
    return out;
}

// A menu click: a short, clean blip.
Samples menuClick(Random&) {
    Samples out = silence(0.06);
    addSweep(out, 1600, 1200, 1.0);
    shapeDecay(out, 0.001, 0.012);
    return out;
}

// Lava underfoot: a soft hiss that swells and dies away.
Samples lavaHiss(Random& random) {
    Samples out = silence(0.42);
    addNoise(out, random, 2500, 1.0, true);
    addNoise(out, random, 300, 0.5);
    shapeSwell(out, 0.08, 0.25);
    return out;
}

void putLittleEndian(std::vector<unsigned char>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; i++) {
        bytes.push_back((value >> (8 * i)) & 0xff);
    }
}

bool writeWav(const std::string& path, const Samples& samples) {
    const uint32_t dataBytes = (uint32_t)samples.size() * 2;
    std::vector<unsigned char> bytes;
    auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    text("RIFF");
    putLittleEndian(bytes, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    putLittleEndian(bytes, 16, 4);       // size of the format block
    putLittleEndian(bytes, 1, 2);        // PCM
    putLittleEndian(bytes, 1, 2);        // mono
    putLittleEndian(bytes, Rate, 4);     // samples per second
    putLittleEndian(bytes, Rate * 2, 4); // bytes per second
    putLittleEndian(bytes, 2, 2);        // bytes per frame
    putLittleEndian(bytes, 16, 2);       // bits per sample
    text("data");
    putLittleEndian(bytes, dataBytes, 4);
    for (double sample : samples) {
        const long value = std::lround(sample * 32767.0);
        putLittleEndian(bytes, (uint32_t)(int16_t)std::max(-32767L, std::min(32767L, value)), 2);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "assets/sounds";
    struct Effect {
        const char* name;
        Samples (*make)(Random&);
        double loudness; // RMS in dB of full scale
    };
    // The names the game loads. The two mobs' deaths are equally loud; a skeleton's shot, heard
    // often and from afar, stays well under the player's own.
    const Effect effects[] = {
        {"player_shot.wav", playerShot, -16},   {"skeleton_shot.wav", skeletonShot, -21},
        {"mob_hit.wav", mobHit, -16.5},         {"player_hit.wav", playerHit, -14.5},
        {"zombie_death.wav", zombieDeath, -11}, {"skeleton_death.wav", skeletonDeath, -11},
        {"player_death.wav", playerDeath, -10}, {"menu_click.wav", menuClick, -18},
        {"lava_hiss.wav", lavaHiss, -14.5},     {"player_hurt.wav", playerHurt, -16},
    };
    uint32_t seed = 20240611;
    for (const Effect& effect : effects) {
        // Each effect has its own stream, so changing one leaves the others as they were.
        Random random{{seed}};
        seed += 7919;
        Samples samples = effect.make(random);
        const std::string path = folder + "/" + effect.name;
        if (!finish(samples, effect.loudness)) {
            std::fprintf(stderr, "mirelock-gen-sounds: %s would clip at %.1f dB\n", effect.name,
                         effect.loudness);
            return 1;
        }
        if (!writeWav(path, samples)) {
            std::fprintf(stderr, "mirelock-gen-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.3f s\n", path.c_str(), (double)samples.size() / Rate);
    }
    return 0;
}
