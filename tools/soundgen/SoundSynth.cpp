/*
 * Renders named sounds from formulas into float samples, then turns them into WAV files. A music
 * name picks a Song, whose chords and seeded random melody are mixed into wrapping buffers;
 * another name picks a cue, a function of time sampled over a fixed length and faded. Both paths
 * end by scaling to a set peak, and writeAllClips runs the renders in parallel, then converts and
 * stores the results one after another. Renders share only constant tables, since each makes its
 * own buffers and generators. Random values depend on the order of draws, so an added or moved
 * draw changes what follows it.
 */
#include "soundgen/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <future>
#include <system_error>

namespace tb::soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz and 81 gives 880 Hz.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Small deterministic generator: the same sounds on every build.
class Rng {
  public:
    // A xorshift state of zero would stay zero for good, so a zero seed is swapped for a fixed
    // nonzero one.
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Keeps the top 24 bits and divides by 2^24, so the result can be 0 but stays below 1; noise()
    // therefore covers -1 up to just under 1.
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    double noise() { return unit() * 2.0 - 1.0; }

  private:
    std::uint32_t state_;
};

// Linear attack, then exponential decay with time constant tau.
double pluckEnv(double t, double attack, double tau) {
    // Silence before zero lets callers delay a sound by passing t minus its start time.
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Attack, hold at one until length, then a release ramp to zero.
double sustainEnv(double t, double attack, double length, double release) {
    if (t < 0.0) return 0.0;
    // With an attack of zero the division is not reached, because t is already known to be at
    // least zero; leadVoice relies on this.
    double a = t < attack ? t / attack : 1.0;
    // The level reaches zero at length + release and max holds it there. Callers use that sum to
    // decide how many seconds to render.
    if (t > length) a *= std::max(0.0, 1.0 - (t - length) / release);
    return a;
}

// Scales in place so the largest absolute sample equals peak, which raises quiet sounds as well as
// lowering loud ones. Empty or silent input is left alone, avoiding a division by zero.
void normalise(std::vector<float>& s, double peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0.0f) return;
    const float k = static_cast<float>(peak / top);
    for (float& v : s) v *= k;
}

// ---------------------------------------------------------------- music

// Everything the loop renders goes through here: indices wrap, so a tail that runs past the
// end sounds at the start and the loop joins without a seam.
class LoopBuffer {
  public:
    // n must be at least one, since add() takes remainders by it.
    explicit LoopBuffer(std::size_t n) : data_(n, 0.0f) {}
    // Renders f(t) for t in seconds from start for duration seconds.
    template <typename F>
    void add(std::int64_t start, double duration, F&& f) {
        const auto n = static_cast<std::int64_t>(data_.size());
        const auto count = static_cast<std::int64_t>(duration * kSampleRate);
        // The second remainder brings a negative start into 0..n-1, because % keeps the sign of
        // its left operand.
        std::int64_t i = ((start % n) + n) % n;
        // f is called once per sample in rising time order, with t counted from the sound's own
        // start and not from the loop's. The noise lambdas keep state between calls and depend on
        // this.
        for (std::int64_t k = 0; k < count; ++k) {
            data_[static_cast<std::size_t>(i)] += static_cast<float>(f(static_cast<double>(k) / kSampleRate));
            if (++i == n) i = 0;
        }
    }
    std::vector<float>& data() { return data_; }
    std::size_t size() const { return data_.size(); }

  private:
    std::vector<float> data_;
};

enum class Lead { Pluck, Bell, Flute };

struct Chord {
    int root;  // pitch class 0..11
    bool minor;
};

// songFor fills these fields by position, so a change in their order must be matched in its
// tables.
struct Song {
    int bpm;
    int tonic;                    // pitch class of the key (major)
    std::array<Chord, 4> verse;   // bars 1-4, 5-8 and 13-16
    std::array<Chord, 4> bridge;  // bars 9-12
    Lead lead;
    bool snare;
    bool kickOnThree;
    double padLevel;
    std::uint32_t seed;
    // Both ends are inclusive. The range has to be wide enough to hold a tonic, because renderSong
    // starts the melody on one.
    int leadLow;  // melody range, MIDI
    int leadHigh;
};

constexpr int kBars = 16;
constexpr int kBeatsPerBar = 4;

bool inScale(int note, int tonic) {
    static constexpr std::array<bool, 12> major{true,  false, true,  false, true,  true,
                                                false, true,  false, true,  false, true};
    // The double remainder gives the distance above the tonic as 0..11 even for a note below it.
    // Note 66 in G (tonic 7) gives 59 % 12 = 11, the seventh degree, so it belongs.
    return major[static_cast<std::size_t>(((note - tonic) % 12 + 12) % 12)];
}

bool inChord(int note, const Chord& c) {
    // Octaves drop out here, leaving the interval above the root: 0 is the root, 3 or 4 the minor
    // or major third, 7 the fifth.
    int d = ((note - c.root) % 12 + 12) % 12;
    return d == 0 || d == (c.minor ? 3 : 4) || d == 7;
}

std::array<int, 3> triad(const Chord& c) {
    return {0, c.minor ? 3 : 4, 7};
}

struct Note {
    int slot;    // eighth within the bar
    int length;  // in eighths
    int pitch;   // MIDI
};

// Rhythms for one bar on the eighth grid; the last is the phrase ending.
const std::vector<std::vector<std::pair<int, int>>>& rhythms() {
    // Each pair is a start slot and a length in eighths, and no row runs past the eight slots of a
    // bar. The fifth row starts at slot 1, leaving a rest on the downbeat.
    static const std::vector<std::vector<std::pair<int, int>>> r{
        {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
        {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
        {{0, 3}, {3, 1}, {4, 4}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 1}},
        {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
        {{0, 2}, {2, 2}, {4, 4}},
    };
    return r;
}

// A four-bar phrase of melody over chords, walking mostly by step and landing on chord tones
// on the strong eighths; the final note of an ending settles on the tonic.
std::vector<std::vector<Note>> makePhrase(const Song& song, const std::array<Chord, 4>& chords, Rng& rng,
                                          int& previous, bool ending, int lift, int firstBar = 0) {
    // previous is both input and output: it holds the pitch to walk from and is updated after each
    // note, so the caller gets back the last pitch of the phrase.
    std::vector<std::vector<Note>> bars;
    const auto& rs = rhythms();
    // The lift moves only the allowed range. Pitches are still tested against the song's scale, so
    // a lifted phrase stays in key.
    const int low = song.leadLow + lift;
    const int high = song.leadHigh + lift;
    // With firstBar at 3 only the closing bar is made, and it sits at index 0 of the result.
    for (int b = firstBar; b < 4; ++b) {
        // The bound of size - 1 keeps the ending rhythm out of the random choice. The closing bar
        // takes that rhythm directly and uses no draw for it.
        const bool last = b == 3;
        const auto& rhythm =
            last ? rs.back() : rs[static_cast<std::size_t>(rng.below(static_cast<int>(rs.size()) - 1))];
        std::vector<Note> notes;
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            auto [slot, len] = rhythm[k];
            const bool strong = slot == 0 || slot == 4;
            const bool final = last && k + 1 == rhythm.size();
            std::vector<int> options;
            for (int p = low; p <= high; ++p) {
                if (!inScale(p, song.tonic)) continue;
                int leap = std::abs(p - previous);
                if (final) {
                    // An ending accepts only a tonic, up to seven semitones away. Otherwise the
                    // tonic must also belong to the last chord, or a chord tone within four
                    // semitones will do. In the F major song the fourth verse chord is C major,
                    // which lacks F, so phrase A closes on C, E or G. Unlike the other cases, a
                    // final note may repeat the previous pitch.
                    if (((p - song.tonic) % 12 + 12) % 12 == 0 && leap <= 7 &&
                        (ending || inChord(p, chords[3])))
                        options.push_back(p);
                    else if (!ending && inChord(p, chords[3]) && leap <= 4)
                        options.push_back(p);
                } else if (strong) {
                    // Strong slots need a tone of this bar's chord within five semitones; the weak
                    // ones below take scale notes within three. Both demand a move, so leap must
                    // be above zero.
                    if (inChord(p, chords[static_cast<std::size_t>(b)]) && leap <= 5 && leap > 0)
                        options.push_back(p);
                } else if (leap <= 3 && leap > 0) {
                    options.push_back(p);
                }
            }
            // When no pitch qualifies, the previous one is repeated and no random number is drawn.
            int pitch = previous;
            if (!options.empty()) {
                // Prefer the nearer options: pick twice and keep the smaller step.
                int a = options[static_cast<std::size_t>(rng.below(static_cast<int>(options.size())))];
                int c = options[static_cast<std::size_t>(rng.below(static_cast<int>(options.size())))];
                // A tie goes to the first draw. From 72, draws of 67 and 74 give 74, a step of two
                // against five.
                pitch = std::abs(a - previous) <= std::abs(c - previous) ? a : c;
            }
            notes.push_back({slot, len, pitch});
            previous = pitch;
        }
        bars.push_back(std::move(notes));
    }
    return bars;
}

// length is in seconds. Each voice multiplies in a sustainEnv that reaches zero at most 0.27 s
// after length, for Bell (0.15 + 0.12), so the 0.6 s tail rendered by renderSong holds the whole
// release.
double leadVoice(Lead lead, double f, double t, double length) {
    const double vib = 1.0 + 0.003 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 4.0);
    const double ph = kTwoPi * f * vib * t;
    switch (lead) {
        case Lead::Pluck: {
            double e = pluckEnv(t, 0.006, 0.28) * sustainEnv(t, 0.0, length, 0.08);
            return e * (std::sin(ph) + 0.35 * std::sin(2 * ph) * std::exp(-t * 6) +
                        0.15 * std::sin(3 * ph) * std::exp(-t * 9));
        }
        case Lead::Bell: {
            double e = pluckEnv(t, 0.004, 0.45) * sustainEnv(t, 0.0, length + 0.15, 0.12);
            // The modulation depth fades from 1.6 towards zero, so the strike is rich in overtones
            // and the ring ends close to a plain sine.
            double index = 1.6 * std::exp(-t * 5.0);
            return e * std::sin(ph + index * std::sin(2 * ph));
        }
        case Lead::Flute: {
            double e = sustainEnv(t, 0.04, length, 0.1) * (0.75 + 0.25 * std::exp(-t * 3));
            return e * (std::sin(ph) + 0.18 * std::sin(2 * ph) + 0.06 * std::sin(3 * ph));
        }
    }
    return 0.0;
}

std::vector<float> renderSong(const Song& song, int& samplesPerBar) {
    // Integer division: 120, 100 and 105 bpm give exactly 22050, 26460 and 25200 samples. A tempo
    // such as 110 would be cut from 24054.5 to 24054, and the grid would then differ slightly from
    // the times in seconds below.
    const int samplesPerBeat = kSampleRate * 60 / song.bpm;
    samplesPerBar = samplesPerBeat * kBeatsPerBar;
    const double beat = 60.0 / song.bpm;
    const double eighth = beat / 2.0;
    const std::int64_t eighthSamples = samplesPerBeat / 2;
    const std::size_t total = static_cast<std::size_t>(samplesPerBar) * kBars;

    // Melody and accompaniment are kept apart because only the melody gets the echo.
    LoopBuffer bed(total);
    LoopBuffer lead(total);
    Rng rng(song.seed);

    // Chords for every bar: verse, verse, bridge, verse.
    std::vector<Chord> chords;
    // Yields 16 chords, one per bar, as the bar loop indexes them directly.
    for (int section = 0; section < 4; ++section)
        for (const auto& c : section == 2 ? song.bridge : song.verse) chords.push_back(c);

    // Melody: phrase A, A with a new ending, B lifted, A again.
    int previous = (song.leadLow + song.leadHigh) / 2;
    // Lowers the middle of the range to a tonic, then lifts it an octave if that falls out of
    // range. For the F major song, (69 + 84) / 2 = 76 drops to 65, below 69, so the walk starts at
    // 77.
    previous -= ((previous - song.tonic) % 12 + 12) % 12;
    if (previous < song.leadLow) previous += 12;
    auto phraseA = makePhrase(song, song.verse, rng, previous, false, 0);
    // A generator of its own means the new ending takes no draws from rng, so phrase B does not
    // depend on it.
    Rng endRng(song.seed * 7 + 1);
    // The new ending replaces bar four, so it walks on from the last note of bar three.
    int p2 = phraseA[2].back().pitch;
    auto endA = makePhrase(song, song.verse, endRng, p2, true, 0, 3);
    int p3 = previous;
    auto phraseB = makePhrase(song, song.bridge, rng, p3, false, 2);
    std::vector<std::vector<Note>> melody;
    // The bars are copied, not moved, because phrase A is used three times. The total must come to
    // kBars: 4 + 3 + 1 + 4 + 4 = 16.
    for (auto& bar : phraseA) melody.push_back(bar);
    for (int b = 0; b < 3; ++b) melody.push_back(phraseA[static_cast<std::size_t>(b)]);
    melody.push_back(endA[0]);
    for (auto& bar : phraseB) melody.push_back(bar);
    for (auto& bar : phraseA) melody.push_back(bar);

    for (int bar = 0; bar < kBars; ++bar) {
        const std::int64_t barStart = static_cast<std::int64_t>(bar) * samplesPerBar;
        const Chord& chord = chords[static_cast<std::size_t>(bar)];

        // Pad: the triad voiced near middle C, two slightly detuned voices per tone.
        for (int interval : triad(chord)) {
            // Picks the one pitch from 55 to 66 with the wanted pitch class, so chords change by
            // inversion rather than jumping. The third of C major gives (4 - 55) % 12 = -3, then
            // 9, hence 64.
            int note = 55 + ((chord.root + interval - 55) % 12 + 12) % 12;
            double f = midiToHz(note);
            double len = beat * kBeatsPerBar;
            // The envelope ends at len - 0.1 + 0.6, exactly the rendered duration. The half second
            // beyond the bar overlaps the next chord, and the last bar's overlap lands on bar one.
            bed.add(barStart, len + 0.5, [=](double t) {
                double e = sustainEnv(t, 0.25, len - 0.1, 0.6) * song.padLevel;
                return e *
                       (std::sin(kTwoPi * f * 1.002 * t) + std::sin(kTwoPi * f * 0.998 * t) +
                        0.2 * std::sin(kTwoPi * 2 * f * t)) *
                       0.5;
            });
        }

        // Bass: root, root, fifth, octave on a bouncing eighth pattern.
        static constexpr std::array<std::pair<int, int>, 4> bassPattern{{{0, 0}, {3, 0}, {4, 7}, {6, 12}}};
        // Each pair is an eighth slot and an offset in semitones above the root.
        for (auto [slot, offset] : bassPattern) {
            // The root falls in 36 to 47 before the offset is added. G gives (7 - 36) % 12 = -5,
            // then 7, hence 43.
            int note = 36 + ((chord.root - 36) % 12 + 12) % 12 + offset;
            double f = midiToHz(note);
            // The release ends at 1.5 + 0.3 = 1.8 eighths, just where rendering stops, so the note
            // is not cut off with a click.
            bed.add(barStart + slot * eighthSamples, eighth * 1.8, [=](double t) {
                double e = pluckEnv(t, 0.008, 0.22) * sustainEnv(t, 0.0, eighth * 1.5, eighth * 0.3);
                return 0.32 * e * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t));
            });
        }

        // Soft drums: kick, off-beat shaker, a light snare on two and four.
        for (int b = 0; b < kBeatsPerBar; ++b) {
            const std::int64_t at = barStart + b * samplesPerBeat;
            if (b == 0 || (b == 2 && song.kickOnThree)) {
                bed.add(at, 0.3, [](double t) {
                    // Pitch falls from 120 Hz to 45 Hz; this is its integral.
                    double phase = kTwoPi * (45.0 * t + 75.0 * (1.0 - std::exp(-t * 30.0)) / 30.0);
                    return 0.35 * pluckEnv(t, 0.002, 0.09) * std::sin(phase);
                });
            }
            if (song.snare && (b == 1 || b == 3)) {
                // bar * 4 + b differs for each beat of the loop, so hits vary yet repeat exactly
                // from run to run, and the melody's generator is untouched.
                Rng n(song.seed + static_cast<std::uint32_t>(bar * 4 + b));
                double last = 0.0;
                // The lambda owns copies of the generator and the last value, hence mutable.
                // Subtracting the previous noise sample acts as a simple high-pass filter.
                bed.add(at, 0.22, [n, last](double t) mutable {
                    double x = n.noise();
                    double hp = x - last;
                    last = x;
                    return pluckEnv(t, 0.002, 0.05) * (0.05 * hp + 0.06 * std::sin(kTwoPi * 190.0 * t));
                });
            }
            Rng n(song.seed * 31 + static_cast<std::uint32_t>(bar * 4 + b));
            double last = 0.0;
            bed.add(at + eighthSamples, 0.08, [n, last](double t) mutable {
                double x = n.noise();
                double hp = x - last;
                last = x;
                return 0.035 * pluckEnv(t, 0.001, 0.018) * hp;
            });
        }

        // Melody.
        for (const Note& note : melody[static_cast<std::size_t>(bar)]) {
            double f = midiToHz(note.pitch);
            // Notes sound for nine tenths of their written length, so neighbours are set slightly
            // apart.
            double len = note.length * eighth * 0.9;
            Lead kind = song.lead;
            lead.add(barStart + note.slot * eighthSamples, len + 0.6,
                     [=](double t) { return 0.28 * leadVoice(kind, f, t, len); });
        }
    }

    // A dotted-eighth echo on the melody, read around the loop like everything else.
    std::vector<float>& dry = lead.data();
    // The bed is copied while dry stays a reference. dry is only read below, so the echo is two
    // fixed repeats and does not feed back into itself.
    std::vector<float> out = bed.data();
    // Three eighths, or 33075 samples (0.75 s) at 120 bpm.
    const std::size_t delay = static_cast<std::size_t>(eighthSamples * 3);
    for (std::size_t i = 0; i < total; ++i) {
        // Adding total before subtracting keeps the unsigned index from going below zero; twice
        // the delay is six eighths, far less than the 128 in the loop.
        float wet =
            dry[i] + 0.3f * dry[(i + total - delay) % total] + 0.12f * dry[(i + total - 2 * delay) % total];
        out[i] += wet;
    }
    // Scaling comes last so that it covers bed, melody and echo together. The peak is a little
    // below the 0.7 used for cues.
    normalise(out, 0.6);
    return out;
}

// Names other than the two tested fall back to the menu song, so callers must check first that the
// name is music. The references stay valid because the songs are static.
const Song& songFor(std::string_view name) {
    // C major: I V vi IV, bridge IV V iii vi.
    static const Song menu{120,
                           0,
                           {{{0, false}, {7, false}, {9, true}, {5, false}}},
                           {{{5, false}, {7, false}, {4, true}, {9, true}}},
                           Lead::Pluck,
                           true,
                           true,
                           0.09,
                           11u,
                           72,
                           86};
    // F major: I vi IV V, bridge ii V iii vi; gentler, no snare.
    static const Song editor{100,
                             5,
                             {{{5, false}, {2, true}, {10, false}, {0, false}}},
                             {{{7, true}, {0, false}, {9, true}, {2, true}}},
                             Lead::Bell,
                             false,
                             false,
                             0.08,
                             23u,
                             69,
                             84};
    // G major: I vi IV V, bridge IV V iii vi; airy lead.
    static const Song second{105,
                             7,
                             {{{7, false}, {4, true}, {0, false}, {2, false}}},
                             {{{0, false}, {2, false}, {11, true}, {4, true}}},
                             Lead::Flute,
                             true,
                             false,
                             0.08,
                             37u,
                             71,
                             86};
    if (name == "inGame") return editor;
    if (name == "backGround") return second;
    return menu;
}

// ---------------------------------------------------------------- cues

// A cue is rendered into a fixed length with a fade at both ends, so it starts and stops at zero.
Clip cue(std::string name, double seconds, const std::function<double(double)>& f) {
    Clip c;
    c.name = std::move(name);
    const std::size_t n = static_cast<std::size_t>(seconds * kSampleRate);
    c.samples.resize(n);
    // f runs once per sample in order, which the stateful noise in "gameOver" needs.
    for (std::size_t i = 0; i < n; ++i)
        c.samples[i] = static_cast<float>(f(static_cast<double>(i) / kSampleRate));
    // The fades last 88 samples (2 ms) and 441 samples (10 ms). The cap of a quarter of the clip
    // keeps them from overlapping in a very short cue.
    const std::size_t fadeIn = std::min<std::size_t>(n / 4, kSampleRate / 500);
    const std::size_t fadeOut = std::min<std::size_t>(n / 4, kSampleRate / 100);
    for (std::size_t i = 0; i < fadeIn; ++i) c.samples[i] *= static_cast<float>(i) / fadeIn;
    for (std::size_t i = 0; i < fadeOut; ++i) c.samples[n - 1 - i] *= static_cast<float>(i) / fadeOut;
    // Done after the fades, so the peak is measured on what is really heard. Levels inside a cue's
    // formula therefore matter only relative to each other.
    normalise(c.samples, 0.7);
    return c;
}

// bright sets the starting depth of a modulator at twice the pitch, which dies away at its own
// rate while tau governs loudness. Negative t is silent, so several strikes can be summed with
// shifted times.
double bell(double f, double t, double tau, double bright = 1.2) {
    if (t < 0.0) return 0.0;
    double ph = kTwoPi * f * t;
    return pluckEnv(t, 0.003, tau) * std::sin(ph + bright * std::exp(-t * 6.0) * std::sin(2.0 * ph));
}

double blip(double f, double t, double tau) {
    if (t < 0.0) return 0.0;
    double ph = kTwoPi * f * t;
    return pluckEnv(t, 0.002, tau) * (std::sin(ph) + 0.3 * std::sin(3 * ph) + 0.12 * std::sin(5 * ph));
}

// Phase of a glide from f0 to f1 with exponential approach at rate k (per second).
double glidePhase(double f0, double f1, double k, double t) {
    // This is the integral of f1 + (f0 - f1) * exp(-k * t). Multiplying a changing frequency by t
    // instead would give the wrong pitch. k must not be zero.
    return kTwoPi * (f1 * t + (f0 - f1) * (1.0 - std::exp(-k * t)) / k);
}

Clip makeCue(std::string_view name) {
    const std::string n(name);
    if (name == "btnClickSound") {
        // A soft, round pop.
        return cue(n, 0.09, [](double t) {
            return pluckEnv(t, 0.001, 0.018) * std::sin(glidePhase(1100, 650, 60, t));
        });
    }
    if (name == "btnClickSound2") {
        // A woody tock, a touch higher than the pop.
        return cue(n, 0.11, [](double t) {
            return pluckEnv(t, 0.001, 0.022) *
                   (std::sin(kTwoPi * 1450 * t) + 0.4 * std::sin(kTwoPi * 3900 * t) * std::exp(-t * 90));
        });
    }
    if (name == "hit") {
        // Two quick chimes, E6 then B6.
        return cue(n, 0.75, [](double t) {
            return bell(1318.5, t, 0.18, 0.8) + 0.8 * bell(1975.5, t - 0.08, 0.22, 0.6);
        });
    }
    if (name == "levelComplete") {
        // A rising C major arpeggio that blooms into the chord.
        static constexpr std::array<double, 4> notes{523.25, 659.25, 783.99, 1046.5};
        // The lambda can use notes without capturing it because the array is static.
        return cue(n, 1.9, [](double t) {
            double s = 0.0;
            for (std::size_t i = 0; i < notes.size(); ++i) {
                // The blips start at 0, 0.11, 0.22 and 0.33 s, then all four bells strike together
                // at 0.5 s.
                double start = 0.11 * static_cast<double>(i);
                s += 0.6 * blip(notes[i], t - start, 0.12);
                s += 0.45 * bell(notes[i], t - 0.5, 0.55, 0.8);
            }
            s += 0.3 * bell(2093.0, t - 0.55, 0.4);
            return s;
        });
    }
    if (name == "menuStart") {
        // A swoop up into a bright two-note chime.
        return cue(n, 1.0, [](double t) {
            // The swoop fades out by 0.32 s, overlapping the first chime that enters at 0.25 s.
            double sweep = sustainEnv(t, 0.05, 0.2, 0.12) * std::sin(glidePhase(300, 950, 9, t)) * 0.6;
            return sweep + bell(783.99, t - 0.25, 0.3) + 0.8 * bell(1174.7, t - 0.33, 0.35);
        });
    }
    if (name == "jump") {
        // A springy rise.
        return cue(n, 0.32, [](double t) {
            double ph = glidePhase(240, 760, 14, t) + 0.6 * std::sin(kTwoPi * 28 * t);
            return pluckEnv(t, 0.004, 0.1) * (std::sin(ph) + 0.2 * std::sin(2 * ph));
        });
    }
    if (name == "gameOver") {
        // Plays as the picture is stored: a shutter snap followed by a warm settling chime.
        return cue(n, 1.1, [rng = Rng(77), smooth = 0.0](double t) mutable {
            smooth += 0.3 * (rng.noise() - smooth);  // soften the noise so the snap is not harsh
            double snap = 0.5 * smooth * (pluckEnv(t, 0.001, 0.012) + 0.8 * pluckEnv(t - 0.07, 0.001, 0.02));
            return snap + 0.7 * bell(1046.5, t - 0.12, 0.35, 0.7) + 0.6 * bell(783.99, t - 0.24, 0.5, 0.7);
        });
    }
    if (name == "logoSound") {
        // A warm chord swelling in, with a sparkle running up over it.
        static constexpr std::array<double, 4> chord{261.63, 329.63, 392.0, 523.25};
        static constexpr std::array<double, 4> sparkle{1046.5, 1318.5, 1568.0, 2093.0};
        return cue(n, 2.2, [](double t) {
            double s = 0.0;
            // The swell reaches zero at 1.2 + 0.9 = 2.1 s, shortly before the clip ends.
            double swell = sustainEnv(t, 0.35, 1.2, 0.9);
            for (double f : chord)
                s += 0.22 * swell * (std::sin(kTwoPi * f * t) + 0.15 * std::sin(kTwoPi * 2 * f * t));
            for (std::size_t i = 0; i < sparkle.size(); ++i)
                s += 0.25 * bell(sparkle[i], t - 0.3 - 0.09 * static_cast<double>(i), 0.3);
            return s;
        });
    }
    if (name == "playButtonSound") {
        // Bright "bling" up a fifth.
        return cue(n, 0.5,
                   [](double t) { return 0.8 * blip(1046.5, t, 0.06) + blip(1568.0, t - 0.07, 0.14); });
    }
    if (name == "enmeySound") {
        // A low, wobbling buzz.
        return cue(n, 0.5, [](double t) {
            // Shifting the phase by up to 2 radians 8 times a second swings the pitch by 2 * 8 =
            // 16 Hz, between 94 and 126 Hz.
            double ph = kTwoPi * 110 * t + 2.0 * std::sin(kTwoPi * 8 * t);
            double e = sustainEnv(t, 0.02, 0.35, 0.14);
            return e * (std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.33 * std::sin(3 * ph) +
                        0.25 * std::sin(4 * ph));
        });
    }
    if (name == "PickUp") {
        // A coin: B5 then E6.
        return cue(n, 0.4, [](double t) {
            // The first note is cut at 0.07 s, exactly where the second begins, instead of ringing
            // on under it.
            return (t < 0.07 ? 0.8 * blip(987.77, t, 0.2) : 0.0) + blip(1318.5, t - 0.07, 0.1);
        });
    }
    // An unknown name keeps its name but has no samples, and zero bars mark it as not music.
    return Clip{n, kSampleRate, {}, 0, 0};
}

// A new song must be listed here as well as in songFor and clipNames; otherwise synthesize would
// look for it among the cues and return an empty clip.
bool isMusicName(std::string_view name) {
    return name == "menuMusic" || name == "inGame" || name == "backGround";
}

}  // namespace

const std::vector<std::string>& clipNames() {
    // A name added here without a matching cue or song would still be written, as a WAV holding
    // only its 44-byte header.
    static const std::vector<std::string> names{
        "menuMusic",      "inGame",          "backGround", "hit",   "btnClickSound",
        "btnClickSound2", "levelComplete",   "menuStart",  "jump",  "gameOver",
        "logoSound",      "playButtonSound", "enmeySound", "PickUp"};
    return names;
}

Clip synthesize(std::string_view name) {
    if (!isMusicName(name)) return makeCue(name);
    Clip c;
    c.name = std::string(name);
    c.bars = kBars;
    // renderSong also fills samplesPerBar through its reference parameter, so the sample count
    // equals bars * samplesPerBar.
    c.samples = renderSong(songFor(name), c.samplesPerBar);
    return c;
}

std::vector<std::int16_t> toPcm16(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping first keeps the scaled value within 16 bits. Full scale maps to 32767 on both
        // sides, so -32768 is not produced.
        float v = std::clamp(samples[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
    }
    return out;
}

std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    std::vector<std::uint8_t> out;
    // WAV sizes are 32-bit, so the data must stay under 4 GB; the 32-second menu loop takes
    // 2822400 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    // Shifting out the low byte first gives the little-endian order WAV needs, whatever the byte
    // order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // Counts the bytes after this field: the 44-byte header less its first 8, plus the data.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, at two bytes per mono sample; the next two fields are bytes per sample
    // frame and bits per sample.
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

bool writeAllClips(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested rather than the return value, which is also false when the
    // directory already exists.
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // The three loops take most of the time; render every clip at once.
    std::vector<std::future<Clip>> pending;
    // The async policy starts each job on its own thread instead of putting it off until get().
    for (const auto& name : clipNames())
        pending.push_back(std::async(std::launch::async, [name] { return synthesize(name); }));
    for (auto& job : pending) {
        // Waits for the clips in list order. On an early return below, destroying the remaining
        // futures still waits for their jobs to finish.
        Clip clip = job.get();
        const std::string& name = clip.name;
        auto bytes = encodeWav(toPcm16(clip.samples), clip.sampleRate);
        auto target = dir / (name + ".wav");
        auto temp = dir / (name + ".wav.tmp");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            // A failed open also leaves the stream in a failed state, so this one test covers
            // opening and writing.
            if (!out) {
                error = "cannot write " + temp.string();
                return false;
            }
        }
        // The stream was closed at the end of the block above, since some systems refuse to rename
        // an open file. Clips renamed before a later failure stay in place.
        std::filesystem::rename(temp, target, ec);
        if (ec) {
            error = "cannot rename " + temp.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace tb::soundgen
