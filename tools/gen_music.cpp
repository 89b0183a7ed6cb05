// Composes and renders the game's music and saves it as Ogg Vorbis files.
// Usage: mirelock-gen-music [folder]   (default: assets/music)
// Every note is written below; every sound comes from oscillators, filtered noise from our own
// fixed-seed generator and envelopes, and the encoder's stream serial number is fixed, so every
// run writes the same bytes. The two themes loop: the tails of the notes that ring past the
// loop's end, and the reverb's, are folded back onto its start, so the end joins the start.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "Xorshift32.h"

namespace {

const int Rate = 44100;
const double Pi = 3.14159265358979323846;
// Every piece is mastered to this peak (-4.5 dBFS), leaving room for the encoder's overshoot
// under the -3 dBFS the game allows.
const double PeakTarget = 0.596;
// Vorbis quality (-0.1 to 1): about 52 kbit/s for this music, 2.2 MB for all of it.
const float Quality = 0.0f;

struct Random : Xorshift32 {
    // White noise in [-1, 1).
    double noise() { return (next() >> 8) * (2.0 / 16777216.0) - 1.0; }
};

// A stereo buffer; loop pieces wrap whatever is written past their end onto their start.
struct Track {
    std::vector<double> left, right;
    bool loops = false;
    explicit Track(size_t frames, bool sLoops = false)
        : left(frames, 0.0), right(frames, 0.0), loops(sLoops) {}
    size_t size() const { return left.size(); }
    void add(size_t at, double value, double pan) {
        if (at >= size()) {
            if (!loops) {
                return;
            }
            at %= size();
        }
        // Equal-power pan: -1 left, 0 centre, 1 right.
        const double angle = (pan + 1) * Pi / 4;
        left[at] += value * std::cos(angle);
        right[at] += value * std::sin(angle);
    }
    void mix(const Track& other, double gain) {
        for (size_t i = 0; i < size() && i < other.size(); i++) {
            left[i] += gain * other.left[i];
            right[i] += gain * other.right[i];
        }
    }
};

double frequencyOf(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// PolyBLEP band-limited sawtooth: a saw without the aliasing whistle of a naive one.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Saw {
    double phase = 0;
    double next(double frequency) {
        const double dt = frequency / Rate;
        const double value = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
        }
        return value;
    }
};

// A two-pole state-variable low-pass filter.
struct LowPass {
    double low = 0, band = 0;
    double next(double input, double cutoff, double resonance = 0.7) {
        // 2 sin(pi fc / rate), to within 5 % up to the clamp at a sixth of the rate.
        const double f = 2.0 * Pi * std::min(cutoff, Rate / 6.0) / Rate;
        low += f * band;
        const double high = input - low - resonance * band;
        band += f * high;
        return low;
    }
};

// Attack, hold at full, then release, in seconds; 0 outside.
double envelope(double t, double attack, double length, double release) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return std::sin(0.5 * Pi * t / attack);
    }
    if (t < length) {
        return 1;
    }
    const double after = t - length;
    return after < release ? std::cos(0.5 * Pi * after / release) : 0;
}

// ---- the instruments: each adds one note to a track ----

// A slow, dark string pad: three detuned saws through a low-pass, swelling in and out.
void pad(Track& track, double start, double length, int note, double gain, double pan) {
    const double frequency = frequencyOf(note);
    const double attack = std::min(0.9, length / 2), release = 1.2;
    Saw saws[3];
    LowPass filter;
    const size_t first = (size_t)(start * Rate);
    const size_t count = (size_t)((length + release) * Rate);
    for (size_t i = 0; i < count; i++) {
        const double t = (double)i / Rate;
        const double raw = saws[0].next(frequency * 0.996) + saws[1].next(frequency) +
                           saws[2].next(frequency * 1.004);
        const double cutoff = 700 + 250 * std::sin(2 * Pi * 0.15 * (start + t));
        const double value = filter.next(raw / 3, cutoff);
        track.add(first + i, gain * envelope(t, attack, length, release) * value, pan);
    }
}

// A glassy bell for the melody: frequency modulation whose brightness dies away.
void bell(Track& track, double start, double length, int note, double gain, double pan) {
    const double frequency = frequencyOf(note);
    const double ring = std::max(1.6, length + 0.6);
    const size_t first = (size_t)(start * Rate);
    const size_t count = (size_t)(ring * Rate);
    for (size_t i = 0; i < count; i++) {
        const double t = (double)i / Rate;
        const double index = 1.8 * std::exp(-t / 0.35);
        const double phase = 2 * Pi * frequency * t;
        const double value = std::sin(phase + index * std::sin(2.0 * phase)) +
                             0.25 * std::sin(3.01 * phase) * std::exp(-t / 0.2);
        const double shape = std::min(1.0, t / 0.004) * std::exp(-t / (0.45 + 0.25 * length)) *
                             std::min(1.0, (ring - t) / 0.05);
        track.add(first + i, gain * shape * value, pan);
    }
}

// A bowed lead with a slow vibrato: a filtered saw that swells a little into each note.
void lead(Track& track, double start, double length, int note, double gain, double pan) {
    const double frequency = frequencyOf(note);
    const double release = 0.35;
    Saw saw;
    LowPass filter;
    const size_t first = (size_t)(start * Rate);
    const size_t count = (size_t)((length + release) * Rate);
    for (size_t i = 0; i < count; i++) {
        const double t = (double)i / Rate;
        const double vibrato = 1 + 0.004 * std::sin(2 * Pi * 5.2 * t) * std::min(1.0, t / 0.4);
        const double value =
            filter.next(saw.next(frequency * vibrato), 1400 + 600 * std::min(1.0, t / 0.3));
        track.add(first + i, gain * envelope(t, 0.06, length, release) * value, pan);
    }
}

// A soft plucked arpeggio voice: a saw whose filter closes quickly.
void pluck(Track& track, double start, double length, int note, double gain, double pan) {
    const double frequency = frequencyOf(note);
    Saw saw;
    LowPass filter;
    const double ring = length + 0.25;
    const size_t first = (size_t)(start * Rate);
    const size_t count = (size_t)(ring * Rate);
    for (size_t i = 0; i < count; i++) {
        const double t = (double)i / Rate;
        const double value = filter.next(saw.next(frequency), 300 + 2200 * std::exp(-t / 0.08));
        const double shape =
            std::min(1.0, t / 0.003) * std::exp(-t / 0.22) * std::min(1.0, (ring - t) / 0.03);
        track.add(first + i, gain * shape * value, pan);
    }
}

// The bass: a sine with a filtered saw for its growl.
void bass(Track& track, double start, double length, int note, double gain) {
    const double frequency = frequencyOf(note);
    Saw saw;
    LowPass filter;
    const double release = 0.08;
    const size_t first = (size_t)(start * Rate);
    const size_t count = (size_t)((length + release) * Rate);
    for (size_t i = 0; i < count; i++) {
        const double t = (double)i / Rate;
        const double growl = filter.next(saw.next(frequency), 220 + 500 * std::exp(-t / 0.06));
        const double value = std::sin(2 * Pi * frequency * t) + 0.6 * growl;
        track.add(first + i, gain * envelope(t, 0.005, length, release) * value, 0);
    }
}

// The kick: a sine falling from 110 to 42 Hz.
void kick(Track& track, double start, double gain) {
    double phase = 0;
    const size_t first = (size_t)(start * Rate);
    for (size_t i = 0; i < (size_t)(0.35 * Rate); i++) {
        const double t = (double)i / Rate;
        phase += 2 * Pi * (42 + 68 * std::exp(-t / 0.04)) / Rate;
        track.add(first + i,
                  gain * std::exp(-t / 0.12) * std::min(1.0, t / 0.002) * std::sin(phase), 0);
    }
}

// A deep tom, for the slow themes: a sine falling an octave, with a breath of noise.
void tom(Track& track, Random& random, double start, double gain, double pan) {
    double phase = 0;
    LowPass filter;
    const size_t first = (size_t)(start * Rate);
    for (size_t i = 0; i < (size_t)(0.9 * Rate); i++) {
        const double t = (double)i / Rate;
        phase += 2 * Pi * (70 + 40 * std::exp(-t / 0.08)) / Rate;
        const double value = std::sin(phase) + 0.3 * filter.next(random.noise(), 500);
        track.add(first + i, gain * std::exp(-t / 0.3) * std::min(1.0, t / 0.003) * value, pan);
    }
}

// The snare: a short tone under a burst of band-limited noise.
void snare(Track& track, Random& random, double start, double gain) {
    LowPass low, high;
    const size_t first = (size_t)(start * Rate);
    for (size_t i = 0; i < (size_t)(0.25 * Rate); i++) {
        const double t = (double)i / Rate;
        const double noise = random.noise();
        const double band = low.next(noise, 5000) - high.next(noise, 900);
        const double value =
            0.5 * std::sin(2 * Pi * 185 * t) * std::exp(-t / 0.03) + band * std::exp(-t / 0.07);
        track.add(first + i, gain * std::min(1.0, t / 0.001) * value, 0.1);
    }
}

// A closed hat: high-passed noise, very short.
void hat(Track& track, Random& random, double start, double gain, double pan) {
    LowPass low;
    const size_t first = (size_t)(start * Rate);
    for (size_t i = 0; i < (size_t)(0.06 * Rate); i++) {
        const double t = (double)i / Rate;
        const double noise = random.noise();
        const double value = noise - low.next(noise, 7000);
        track.add(first + i, gain * std::exp(-t / 0.018) * value, pan);
    }
}

// ---- harmony and form ----

// The chords, by name: their tones from the root up, as MIDI notes in the pad's octave.
struct Chord {
    int root;     // the bass's root, MIDI note in octave 2
    int tones[3]; // the pad's voicing around middle C
};

const Chord Dm{38, {62, 65, 69}}; // D minor, the home key
const Chord Bb{34, {62, 65, 70}}; // B flat major (VI)
const Chord Gm{43, {62, 67, 70}}; // G minor (iv)
const Chord A{45, {61, 64, 69}};  // A major (V, harmonic minor's C sharp)
const Chord F{41, {60, 65, 69}};  // F major (III)
const Chord C{36, {60, 64, 67}};  // C major (VII)
const Chord Eb{39, {63, 67, 70}}; // E flat major (bII, the dark Neapolitan)
const Chord D{38, {62, 66, 69}};  // D major: the victory's bright end

// One note of a melody: its start and length in beats from the start of its bar, and its MIDI
// note.
struct Note {
    int bar;
    double beat;
    double length;
    int note;
};

struct Tempo {
    double bpm;
    double beat() const { return 60.0 / bpm; }
    double bar() const { return 4 * beat(); }
    double at(int barIndex, double beatIndex) const {
        return barIndex * bar() + beatIndex * beat();
    }
};

// Schroeder reverb (four combs, two all-passes) per channel, with different lengths on each
// side for width. A looping piece is run through it twice and the second pass kept, so its
// tail at the end carries on at the start.
void reverb(Track& track, double wet, double feedback) {
    const int combLengths[2][4] = {{1557, 1617, 1491, 1422}, {1580, 1640, 1514, 1445}};
    const int allLengths[2][2] = {{556, 441}, {579, 464}};
    for (int side = 0; side < 2; side++) {
        std::vector<double>& channel = side == 0 ? track.left : track.right;
        std::vector<std::vector<double>> combs, alls;
        for (int length : combLengths[side]) {
            combs.emplace_back(length * 2, 0.0);
        }
        for (int length : allLengths[side]) {
            alls.emplace_back(length, 0.0);
        }
        std::vector<size_t> combAt(4, 0), allAt(2, 0);
        std::vector<double> damp(4, 0.0);
        const std::vector<double> dry = channel;
        const int passes = track.loops ? 2 : 1;
        for (int pass = 0; pass < passes; pass++) {
            for (size_t i = 0; i < dry.size(); i++) {
                const double input = dry[i] * 0.25;
                double sum = 0;
                for (int c = 0; c < 4; c++) {
                    std::vector<double>& line = combs[c];
                    const double out = line[combAt[c]];
                    damp[c] = out * 0.6 + damp[c] * 0.4;
                    line[combAt[c]] = input + damp[c] * feedback;
                    combAt[c] = (combAt[c] + 1) % line.size();
                    sum += out;
                }
                for (int a = 0; a < 2; a++) {
                    std::vector<double>& line = alls[a];
                    const double delayed = line[allAt[a]];
                    line[allAt[a]] = sum + delayed * 0.5;
                    sum = delayed - sum * 0.5;
                    allAt[a] = (allAt[a] + 1) % line.size();
                }
                if (pass == passes - 1) {
                    channel[i] = dry[i] + wet * sum;
                }
            }
        }
    }
}

double peakOf(const Track& track) {
    double peak = 0;
    for (size_t i = 0; i < track.size(); i++) {
        peak = std::max({peak, std::fabs(track.left[i]), std::fabs(track.right[i])});
    }
    return peak;
}

void scale(Track& track, double gain) {
    for (size_t i = 0; i < track.size(); i++) {
        track.left[i] *= gain;
        track.right[i] *= gain;
    }
}

// A non-looping piece fades out over its last 50 ms, so it ends on silence.
void fadeEnd(Track& track) {
    const size_t fade = Rate / 20;
    for (size_t i = 0; i < fade && i < track.size(); i++) {
        const double gain = (double)i / fade;
        track.left[track.size() - 1 - i] *= gain;
        track.right[track.size() - 1 - i] *= gain;
    }
}

// ---- the pieces ----

// The pad holds each bar's chord; the bass its root.
void padChords(Track& track, const Tempo& tempo, const std::vector<Chord>& bars, double gain,
               int firstBar = 0) {
    for (size_t b = 0; b < bars.size(); b++) {
        const double pans[3] = {-0.5, 0.1, 0.5};
        for (int k = 0; k < 3; k++) {
            pad(track, tempo.at(firstBar + (int)b, 0), tempo.bar() - 0.2, bars[b].tones[k], gain,
                pans[k]);
        }
    }
}

void playMelody(Track& track, const Tempo& tempo, const std::vector<Note>& notes,
                void (*voice)(Track&, double, double, int, double, double), double gain, double pan,
                int transpose = 0, int barShift = 0) {
    for (const Note& n : notes) {
        voice(track, tempo.at(n.bar + barShift, n.beat), n.length * tempo.beat(),
              n.note + transpose, gain, pan);
    }
}

// The menu theme, "Lament of the Mire": D minor at 72 beats a minute, 32 bars (1:47). A, a
// bell's melody over the pad; B, a bowed lead's answer over a bass and a slow tom; A again an
// octave up with the lead beneath and a ticking hat; C, the melody thinned to long falling
// tones before the dominant leads back to the start.
Track menuTheme() {
    const Tempo tempo{72};
    const std::vector<Chord> chords = {Dm, Bb, Gm, A,  Dm, Bb, Eb, A,  // A
                                       Gm, Dm, Bb, F,  Gm, Dm, Eb, A,  // B
                                       Dm, Bb, Gm, A,  Dm, Bb, Eb, A,  // A'
                                       F,  C,  Dm, Bb, Gm, Eb, A,  A}; // C
    Track track((size_t)(tempo.bar() * Rate * chords.size() + 0.5), true);
    Random random{{20270103}};
    padChords(track, tempo, chords, 0.22);

    const std::vector<Note> a = {{0, 0, 2, 74}, {0, 2, 1, 72},   {0, 3, 1, 69},    {1, 0, 3, 70},
                                 {1, 3, 1, 69}, {2, 0, 1.5, 67}, {2, 1.5, .5, 69}, {2, 2, 1, 70},
                                 {2, 3, 1, 74}, {3, 0, 2, 73},   {3, 2, 2, 69},    {4, 0, 1, 74},
                                 {4, 1, 1, 76}, {4, 2, 2, 77},   {5, 0, 1.5, 77},  {5, 1.5, .5, 76},
                                 {5, 2, 2, 74}, {6, 0, 1, 70},   {6, 1, 1, 67},    {6, 2, 2, 75},
                                 {7, 0, 1, 74}, {7, 1, 1, 73},   {7, 2, 2, 69}};
    const std::vector<Note> b = {{8, 0, 2, 67},  {8, 2, 2, 70},  {9, 0, 3, 69},  {9, 3, 1, 65},
                                 {10, 0, 2, 65}, {10, 2, 1, 62}, {10, 3, 1, 65}, {11, 0, 2, 69},
                                 {11, 2, 2, 72}, {12, 0, 2, 74}, {12, 2, 1, 70}, {12, 3, 1, 67},
                                 {13, 0, 1, 65}, {13, 1, 1, 69}, {13, 2, 2, 74}, {14, 0, 2, 75},
                                 {14, 2, 1, 74}, {14, 3, 1, 70}, {15, 0, 2, 73}, {15, 2, 2, 69}};
    const std::vector<Note> c = {{24, 0, 4, 69}, {25, 0, 4, 67}, {26, 0, 4, 65}, {27, 0, 2, 65},
                                 {27, 2, 2, 62}, {28, 0, 4, 67}, {29, 0, 2, 67}, {29, 2, 2, 70},
                                 {30, 0, 4, 69}, {31, 0, 2, 73}, {31, 2, 2, 76}};
    playMelody(track, tempo, a, bell, 0.32, 0.15);
    playMelody(track, tempo, b, lead, 0.16, -0.2);
    playMelody(track, tempo, a, bell, 0.26, 0.25, 12, 16);
    playMelody(track, tempo, a, lead, 0.11, -0.3, 0, 16);
    playMelody(track, tempo, c, bell, 0.3, 0.0);

    // The bass from B on: a long root each bar, a fifth below in the last beat of C's bars.
    for (int bar = 8; bar < (int)chords.size(); bar++) {
        bass(track, tempo.at(bar, 0), tempo.bar() - 0.1, chords[bar].root, 0.2);
    }
    // The slow tom of B and A', and A''s ticking hat.
    for (int bar = 8; bar < 24; bar++) {
        tom(track, random, tempo.at(bar, 0), 0.35, -0.1);
        tom(track, random, tempo.at(bar, 2.5), 0.18, 0.2);
        for (int beat = 0; bar >= 16 && beat < 4; beat++) {
            hat(track, random, tempo.at(bar, beat + 0.5), 0.05, 0.4);
        }
    }
    reverb(track, 0.9, 0.84);
    return track;
}

// The game theme, "Into the Mire": D minor at 96 beats a minute, 40 bars (1:40), in two
// layers that loop together. The first: the pad and a plucked eighth-note arpeggio throughout,
// the bowed lead's melody in A, B and A', long high tones in the bridge. The second, which
// comes in when the mobs have seen the player: a driving eighth-note bass, kick, snare and
// hats.
struct GameTheme {
    Track first;
    Track second;
};

GameTheme gameTheme() {
    const Tempo tempo{96};
    const std::vector<Chord> chords = {Dm, Dm, Eb, Dm,                // intro
                                       Dm, Bb, Gm, A,  Dm, Bb, Eb, A, // A
                                       Gm, Eb, Bb, F,  Gm, Eb, A,  A, // B
                                       Dm, Bb, Gm, A,  Dm, Bb, Eb, A, // A'
                                       Bb, C,  Dm, Dm, Bb, C,  A,  A, // bridge
                                       Dm, Eb, Dm, A};                // outro, into the intro again
    const size_t frames = (size_t)(tempo.bar() * Rate * chords.size() + 0.5);
    GameTheme theme{Track(frames, true), Track(frames, true)};
    Random random{{20270104}};
    Track& first = theme.first;
    padChords(first, tempo, chords, 0.16);

    // The arpeggio over each bar's chord: root, third, fifth and the octave, up and back.
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (size_t bar = 0; bar < chords.size(); bar++) {
        const int* t = chords[bar].tones;
        const int tones[4] = {t[0] - 12, t[1] - 12, t[2] - 12, t[0]};
        for (int eighth = 0; eighth < 8; eighth++) {
            pluck(first, tempo.at((int)bar, eighth * 0.5), 0.45 * tempo.beat(),
                  tones[pattern[eighth]], 0.16, eighth % 2 ? 0.35 : -0.35);
        }
    }
    const std::vector<Note> a = {
        {4, 0, 1, 69},    {4, 1, 1, 74},     {4, 2, 1, 77},  {4, 3, 1, 76},  {5, 0, 2, 74},
        {5, 2, 1, 77},    {5, 3, 1, 74},     {6, 0, 1, 70},  {6, 1, 1, 74},  {6, 2, 1.5, 79},
        {6, 3.5, .5, 77}, {7, 0, 2, 76},     {7, 2, 2, 73},  {8, 0, 1, 74},  {8, 1, 1, 77},
        {8, 2, 1.5, 81},  {8, 3.5, .5, 79},  {9, 0, 2, 77},  {9, 2, 1, 74},  {9, 3, 1, 77},
        {10, 0, 1.5, 79}, {10, 1.5, .5, 77}, {10, 2, 1, 75}, {10, 3, 1, 74}, {11, 0, 2, 73},
        {11, 2, 2, 69}};
    const std::vector<Note> b = {
        {12, 0, 2, 74},   {12, 2, 2, 79},    {13, 0, 1.5, 79},  {13, 1.5, .5, 77}, {13, 2, 2, 75},
        {14, 0, 1.5, 74}, {14, 1.5, .5, 77}, {14, 2, 2, 82},    {15, 0, 2, 81},    {15, 2, 1, 77},
        {15, 3, 1, 72},   {16, 0, 1, 70},    {16, 1, 1, 74},    {16, 2, 2, 79},    {17, 0, 2, 82},
        {17, 2, 2, 79},   {18, 0, 1.5, 81},  {18, 1.5, .5, 79}, {18, 2, 1, 76},    {18, 3, 1, 73},
        {19, 0, 4, 69}};
    const std::vector<Note> bridge = {{28, 0, 4, 77}, {29, 0, 4, 76}, {30, 0, 4, 74},
                                      {31, 0, 4, 81}, {32, 0, 4, 77}, {33, 0, 4, 79},
                                      {34, 0, 4, 76}, {35, 0, 4, 73}};
    playMelody(first, tempo, a, lead, 0.2, 0.1);
    playMelody(first, tempo, b, lead, 0.2, 0.1);
    playMelody(first, tempo, a, lead, 0.18, 0.1, 0, 16);
    playMelody(first, tempo, a, bell, 0.12, -0.2, 12, 16);
    playMelody(first, tempo, bridge, bell, 0.22, 0.0);
    reverb(first, 0.8, 0.8);

    // The second layer: the bass in eighths on the root (the octave on the off-beats of
    // every second beat), and the drums.
    Track& second = theme.second;
    for (size_t bar = 0; bar < chords.size(); bar++) {
        const int root = chords[bar].root;
        for (int eighth = 0; eighth < 8; eighth++) {
            const int note = eighth == 3 || eighth == 7 ? root + 12 : root;
            bass(second, tempo.at((int)bar, eighth * 0.5), 0.4 * tempo.beat(), note, 0.22);
        }
        const bool intro = bar < 4;
        kick(second, tempo.at((int)bar, 0), 0.55);
        kick(second, tempo.at((int)bar, 2.5), intro ? 0.3 : 0.45);
        if (!intro) {
            kick(second, tempo.at((int)bar, 1.75), 0.3);
        }
        snare(second, random, tempo.at((int)bar, 1), intro ? 0.15 : 0.3);
        snare(second, random, tempo.at((int)bar, 3), intro ? 0.15 : 0.3);
        for (int eighth = 0; eighth < 8; eighth++) {
            hat(second, random, tempo.at((int)bar, eighth * 0.5), eighth % 2 ? 0.06 : 0.1, 0.3);
        }
        // A fill of snares into each section.
        if (bar % 8 == 3) {
            for (int s = 0; s < 4; s++) {
                snare(second, random, tempo.at((int)bar, 3 + s * 0.25), 0.12 + 0.04 * s);
            }
        }
    }
    reverb(second, 0.35, 0.7);
    // Loud enough beside the first layer that its coming in is heard as the music's rise.
    scale(second, 1.7);
    return theme;
}

// The victory: a rising arpeggio of D major's bells over the pad's D major, the minor key
// turned bright at last (4.5 s).
Track victory() {
    const Tempo tempo{96};
    Track track((size_t)(4.5 * Rate));
    const Chord chords[] = {Bb, C, D};
    for (int k = 0; k < 3; k++) {
        pad(track, tempo.at(0, k * 1.0), k == 2 ? 2.6 : 0.9, chords[k].tones[0], 0.16, -0.4);
        pad(track, tempo.at(0, k * 1.0), k == 2 ? 2.6 : 0.9, chords[k].tones[1], 0.16, 0.0);
        pad(track, tempo.at(0, k * 1.0), k == 2 ? 2.6 : 0.9, chords[k].tones[2], 0.16, 0.4);
    }
    const std::vector<Note> rise = {{0, 0, .5, 62},   {0, .5, .5, 65}, {0, 1, .5, 67},
                                    {0, 1.5, .5, 72}, {0, 2, .5, 74},  {0, 2.5, .5, 78},
                                    {0, 3, 3, 81}};
    playMelody(track, tempo, rise, bell, 0.3, 0.1);
    bass(track, tempo.at(0, 2), 2.2, 38, 0.22);
    reverb(track, 0.9, 0.82);
    fadeEnd(track);
    return track;
}

// The loss: the bowed lead falls A, G, F, E to D over G minor, A and a low D minor, with a
// deep tom at the end (5 s).
Track loss() {
    const Tempo tempo{72};
    Track track((size_t)(5.0 * Rate));
    Random random{{20270105}};
    const Chord chords[] = {Gm, A, Dm};
    const double at[] = {0, 1, 2}, length[] = {0.95, 0.95, 2.4};
    for (int k = 0; k < 3; k++) {
        for (int v = 0; v < 3; v++) {
            pad(track, tempo.at(0, at[k]), length[k], chords[k].tones[v] - 12, 0.2, v - 1.0);
        }
    }
    const std::vector<Note> fall = {
        {0, 0, .5, 69}, {0, .5, .5, 67}, {0, 1, .5, 65}, {0, 1.5, .5, 64}, {0, 2, 2.5, 62}};
    playMelody(track, tempo, fall, lead, 0.22, 0.0);
    bass(track, tempo.at(0, 2), 2.5, 26, 0.25);
    tom(track, random, tempo.at(0, 2), 0.45, 0.0);
    reverb(track, 1.0, 0.84);
    fadeEnd(track);
    return track;
}

// ---- encoding ----

bool writeOgg(const std::string& path, const Track& track) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = true;
    auto writePage = [&](const ogg_page& page) {
        written = written &&
                  std::fwrite(page.header, 1, page.header_len, file) == (size_t)page.header_len;
        written =
            written && std::fwrite(page.body, 1, page.body_len, file) == (size_t)page.body_len;
    };
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, Rate, Quality) != 0) {
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", path.substr(path.rfind('/') + 1).c_str());
    vorbis_comment_add_tag(&comment, "ARTIST", "Mirelock");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number: the same bytes on every run.
    ogg_stream_init(&stream, 0x4d69726c);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }
    const size_t chunk = 1024;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        const size_t count = std::min(chunk, track.size() - at);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, (int)count);
            for (size_t i = 0; i < count; i++) {
                buffer[0][i] = (float)track.left[at + i];
                buffer[1][i] = (float)track.right[at + i];
            }
            vorbis_analysis_wrote(&dsp, (int)count);
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
        if (count == 0 && !ended) {
            // Everything is in: whatever is left goes out as the last page.
            while (ogg_stream_flush(&stream, &page) != 0) {
                writePage(page);
            }
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0 && written;
}

double rmsDb(const Track& track) {
    double energy = 0;
    for (size_t i = 0; i < track.size(); i++) {
        energy += track.left[i] * track.left[i] + track.right[i] * track.right[i];
    }
    return 10 * std::log10(energy / (2.0 * track.size()));
}

bool save(const std::string& folder, const char* name, const Track& track) {
    const std::string path = folder + "/" + name;
    if (!writeOgg(path, track)) {
        std::fprintf(stderr, "mirelock-gen-music: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %.2f s, peak %.1f dBFS, %.1f dB RMS\n", path.c_str(),
                (double)track.size() / Rate, 20 * std::log10(peakOf(track)), rmsDb(track));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "assets/music";
    Track menu = menuTheme();
    scale(menu, PeakTarget / peakOf(menu));
    // The game theme's two layers share one gain, so that together they peak at the target.
    GameTheme game = gameTheme();
    Track both = game.first;
    both.mix(game.second, 1.0);
    const double gameGain = PeakTarget / peakOf(both);
    scale(game.first, gameGain);
    scale(game.second, gameGain);
    Track won = victory();
    scale(won, PeakTarget / peakOf(won));
    Track lost = loss();
    scale(lost, PeakTarget / peakOf(lost));
    const bool saved = save(folder, "menu_theme.ogg", menu) &&
                       save(folder, "game_theme.ogg", game.first) &&
                       save(folder, "game_chase.ogg", game.second) &&
                       save(folder, "victory.ogg", won) && save(folder, "loss.ogg", lost);
    return saved ? 0 : 1;
}
