// Audio: the instrumental and vocal track of every song, composed from its
// chart (the vocals sing each chart note at its time, the instrumental keeps
// the chart's tempo with its changes), the menu, pause and game-over music,
// and every sound effect. Synthesised here and encoded as Ogg Vorbis.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Generators.h"
#include "Gfx.h"
#include "Out.h"
#include "Songs.h"

namespace gen {
namespace {

// Samples per second for synthesis and encoding alike; times in seconds become sample positions by
// multiplying with it.
const int kRate = 44100;

// Sample buffers that the instruments add into. A mono track leaves r empty, so code that writes r
// directly needs two channels.
struct Track {
    int channels;
    std::vector<float> l, r;
    Track(size_t n, int ch) : channels(ch), l(n, 0.f), r(ch == 2 ? n : 0, 0.f) {}
    size_t size() const { return l.size(); }
    // Mixes by adding and drops samples outside the track, so a note may ring past the end. Pan
    // only lowers the far side: 0.35 leaves the right at full level and the left at 0.65. Mono
    // ignores it.
    void put(long i, float v, float pan = 0.f) {
        if (i < 0 || i >= static_cast<long>(l.size())) return;
        if (channels == 2) {
            l[i] += v * (1.f - std::max(0.f, pan));
            r[i] += v * (1.f + std::min(0.f, pan));
        } else {
            l[i] += v;
        }
    }
};

// Equal temperament around note 69 at 440 Hz; twelve steps up, note 81 gives 880 Hz.
double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// A one-cycle table of the given harmonic amplitudes.
std::vector<float> table(const std::vector<double>& amps) {
    const int N = 2048;
    std::vector<float> t(N, 0.f);
    for (size_t h = 0; h < amps.size(); ++h) {
        // Entry h stands for harmonic h + 1. Square tables are zero at every second entry, and
        // skipping those saves a full pass of sines.
        if (amps[h] == 0) continue;
        for (int i = 0; i < N; ++i)
            t[i] += static_cast<float>(amps[h] * std::sin(2 * M_PI * (h + 1) * i / N));
    }
    return t;
}

// Shape of one note. Times are in seconds, sustain is a fraction of the peak, and vibrato is a
// depth in semitones at vibRate cycles per second, starting after vibDelay.
struct Tone {
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.08;
    double vibrato = 0, vibRate = 5.5, vibDelay = 0.15;
    double glide = 0;   // semitones of slide into the note
    bool wrap = false;  // loops: write past the end to the start
};

// Plays a one-cycle table at the wanted pitch and mixes it into the track. The release comes after
// dur, so the note occupies dur + release seconds and callers must leave room for both.
void renderTable(Track& tr, const std::vector<float>& tab, double t0, double dur, double hz, double amp,
                 const Tone& tone, float pan) {
    const int N = static_cast<int>(tab.size());
    long start = static_cast<long>(std::llround(t0 * kRate));
    long len = static_cast<long>((dur + tone.release) * kRate);
    double phase = 0, f = hz;
    long total = static_cast<long>(tr.size());
    for (long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        // With attack 0.01, decay 0.1 and sustain 0.7, the level at 0.06 s is 1 - 0.3 * 0.05 / 0.1
        // = 0.85.
        double env;
        if (t < tone.attack)
            env = t / tone.attack;
        else if (t < tone.attack + tone.decay)
            env = 1 - (1 - tone.sustain) * (t - tone.attack) / tone.decay;
        else
            env = tone.sustain;
        // Scales whatever level the envelope has reached, so a note shorter than its attack and
        // decay still fades without a jump.
        if (t > dur) env *= std::max(0.0, 1 - (t - dur) / tone.release);
        // The pitch bend is recomputed every 32 samples; a plain note keeps its step.
        if ((i & 31) == 0) {
            double semis = 0;
            // The slide fades out over the first 50 ms: a glide of -0.8 starts 0.8 semitones flat
            // and rises to the note.
            if (tone.glide != 0) semis += tone.glide * std::max(0.0, 1 - t / 0.05);
            if (tone.vibrato > 0 && t > tone.vibDelay)
                semis += tone.vibrato * std::sin(2 * M_PI * tone.vibRate * (t - tone.vibDelay)) *
                         std::min(1.0, (t - tone.vibDelay) / 0.2);
            f = semis == 0 ? hz : hz * std::pow(2.0, semis / 12.0);
        }
        // Phase counts table entries, so 440 Hz moves about 20.4 entries per sample. Accumulating
        // it keeps the wave continuous when f changes.
        phase += f / kRate * N;
        if (phase >= N) phase -= N * std::floor(phase / N);
        int i0 = static_cast<int>(phase);
        double fr = phase - i0;
        // Blends neighbouring entries; the modulo lets the last entry run into the first, as the
        // table is one closed cycle.
        double s = tab[i0] * (1 - fr) + tab[(i0 + 1) % N] * fr;
        long idx = start + i;
        // In a loop the tail of a late note lands at the beginning, where it is heard when the
        // music comes round again.
        if (tone.wrap && total > 0) idx %= total;
        tr.put(idx, static_cast<float>(s * env * amp), pan);
    }
}

// Deterministic noise.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
    // Shifts and xors the state, then reads it as a signed number over 2^31, giving values from -1
    // to 1. The same seed repeats the same sequence, so repeated renders get the same noise.
    float next() {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return static_cast<float>(static_cast<int32_t>(s)) / 2147483648.0f;
    }
};

// A sine whose pitch drops from 155 Hz towards 45 Hz; after 0.1 s it is near 50 Hz. With wrap set,
// the tail goes round to the start of the track.
void kick(Track& tr, double t0, double amp, bool wrap) {
    long start = std::llround(t0 * kRate), total = tr.size();
    double ph = 0;
    for (long i = 0; i < kRate * 0.3; ++i) {
        double t = double(i) / kRate;
        double f = 45 + 110 * std::exp(-t * 30);
        // The pitch changes with every sample, so the phase is summed up; computing it as f * t
        // would bend the sweep.
        ph += 2 * M_PI * f / kRate;
        long idx = start + i;
        if (wrap) idx %= total;
        tr.put(idx, static_cast<float>(std::sin(ph) * std::exp(-t * 9) * amp));
    }
}
// Smoothed noise over a 190 Hz tone. The tone dies away faster than the noise, which leaves the
// rattle at the end.
void snare(Track& tr, double t0, double amp, uint32_t seed, bool wrap) {
    Noise n(seed);
    long start = std::llround(t0 * kRate), total = tr.size();
    double ph = 0, lp = 0;
    for (long i = 0; i < kRate * 0.22; ++i) {
        double t = double(i) / kRate;
        ph += 2 * M_PI * 190 / kRate;
        double x = n.next();
        lp += (x - lp) * 0.5;
        double v = (lp * 0.8 * std::exp(-t * 18) + std::sin(ph) * 0.5 * std::exp(-t * 30)) * amp;
        long idx = start + i;
        if (wrap) idx %= total;
        tr.put(idx, static_cast<float>(v), 0.1f);
    }
}
// Taking the difference between successive noise samples removes the low end. An open hat rings
// for 0.3 s with a slow decay, a closed one for 0.08 s.
void hat(Track& tr, double t0, double amp, uint32_t seed, bool open, bool wrap) {
    Noise n(seed);
    long start = std::llround(t0 * kRate), total = tr.size();
    double prev = 0, dec = open ? 8 : 45;
    for (long i = 0; i < kRate * (open ? 0.3 : 0.08); ++i) {
        double t = double(i) / kRate;
        double x = n.next();
        double hp = x - prev;
        prev = x;
        long idx = start + i;
        if (wrap) idx %= total;
        tr.put(idx, static_cast<float>(hp * 0.5 * std::exp(-t * dec) * amp), -0.3f);
    }
}

// Encodes the whole track in memory and returns the bytes of a complete Ogg stream. The Vorbis
// states build on one another, so they are set up in this order and cleared in reverse at the end.
std::string encodeOgg(const Track& tr, float quality, uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, tr.channels, kRate, quality) != 0)
        throw std::runtime_error("vorbis init");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    std::string out;
    ogg_page og;
    // Flushing forces the three header packets out even if their page is not full, so the audio
    // data begins on a fresh page as the format demands.
    while (ogg_stream_flush(&os, &og)) {
        out.append(reinterpret_cast<char*>(og.header), og.header_len);
        out.append(reinterpret_cast<char*>(og.body), og.body_len);
    }
    size_t pos = 0, n = tr.size();
    bool eos = false;
    // Runs until the page marked as last has been written, not merely until the samples run out,
    // because the encoder still holds blocks back at that point.
    while (!eos) {
        size_t chunk = std::min<size_t>(4096, n - pos);
        if (chunk > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                buf[0][i] = tr.l[pos + i];
                if (tr.channels == 2) buf[1][i] = tr.r[pos + i];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        } else {
            // A write of zero samples tells the encoder that the input has ended, and it then
            // marks the final packet.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    out.append(reinterpret_cast<char*>(og.header), og.header_len);
                    out.append(reinterpret_cast<char*>(og.body), og.body_len);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Scales the loudest sample to peak, then rounds off loud parts with tanh. At the default 0.85 the
// loudest sample ends near tanh(0.935) / 1.1 = 0.67. One gain serves both channels, which keeps
// the stereo balance.
void finish(Track& tr, double peak = 0.85) {
    // The tiny starting value keeps a silent track from dividing by zero.
    float m = 1e-6f;
    for (float v : tr.l) m = std::max(m, std::fabs(v));
    for (float v : tr.r) m = std::max(m, std::fabs(v));
    float g = static_cast<float>(peak / m);
    for (auto& v : tr.l) v = std::tanh(v * g * 1.1f) / 1.1f;
    for (auto& v : tr.r) v = std::tanh(v * g * 1.1f) / 1.1f;
}

// Levels the track in place before encoding, so the caller's samples are changed. Stereo gets the
// higher quality setting, and the stream serial is derived from the file name.
void writeAudio(const std::string& lib, const std::string& file, Track& tr, bool music) {
    finish(tr);
    Out::write(lib, file, music ? "MUSIC" : "SOUND",
               encodeOgg(tr, tr.channels == 2 ? 0.1f : 0.05f, static_cast<uint32_t>(hashString(file))));
}

// ---- instruments ----
std::vector<double> sawAmps(int n, double roll) {
    std::vector<double> a(n);
    for (int h = 0; h < n; ++h) a[h] = 1.0 / std::pow(h + 1, roll);
    return a;
}
// Only odd harmonics sound: five entries give 1, 0, 1/3, 0, 1/5.
std::vector<double> squareAmps(int n) {
    std::vector<double> a(n, 0);
    for (int h = 0; h < n; h += 2) a[h] = 1.0 / (h + 1);
    return a;
}
// Keeps harmonics at or below 18000 Hz, under half the sample rate, since higher ones would fold
// back as false tones. At 880 Hz the limit is 20, which a cap of 15 lowers to 15. The fundamental
// always stays.
int maxHarm(double hz, int cap) { return std::max(1, std::min(cap, static_cast<int>(18000 / hz))); }

// How one singer sounds. With chip set, songAudio uses a square table, and vowelSet and bright
// have no effect.
struct Voice {
    double octave;  // semitones added to the melody
    int vowelSet;
    double vibrato;
    double bright;  // formant emphasis
    bool chip;
};

// The first match decides. An alt note overrides the singer's own voice, keys starting with "hero"
// share one voice apart from the chip flag, and an unlisted key gets the last line.
Voice voiceFor(const std::string& key, bool alt) {
    if (alt) return {12, 2, 0.35, 1.2, false};  // the second singer of a duo or an angrier form
    if (key.rfind("hero", 0) == 0) return {12, 0, 0.25, 1.0, key == "hero-pixel"};
    if (key == "pal") return {12, 2, 0.3, 1.1, false};
    if (key == "rival" || key == "duo-frost") return {0, 1, 0.2, 0.8, false};
    if (key == "beast" || key == "beast-frost") return {-12, 1, 0.1, 0.6, false};
    if (key == "diva" || key == "diva-car") return {12, 2, 0.4, 1.2, false};
    if (key == "idol" || key == "idol-angry" || key == "wraith") return {12, 0, 0.2, 1.0, true};
    if (key == "ghoul" || key == "sprout") return {12, 0, 0.3, 1.3, false};
    return {0, 1, 0.25, 0.9, false};
}

// Weighs each harmonic by how close it lies to three resonance peaks of the chosen vowel, which
// must be 0 to 4. At 200 Hz with vowel 0 and bright 1, the fourth harmonic sits on the 800 Hz peak
// and gets about 0.66.
std::vector<double> vowelAmps(double hz, int vowel, double bright) {
    static const double F[5][3] = {
        {800, 1150, 2900}, {400, 1700, 2600}, {350, 2200, 3000}, {450, 800, 2830}, {325, 700, 2530}};
    int n = maxHarm(hz, 40);
    std::vector<double> a(n);
    for (int h = 0; h < n; ++h) {
        double f = hz * (h + 1);
        double g = 0;
        for (int k = 0; k < 3; ++k) {
            double bw = 90 + 60 * k;
            g += std::exp(-std::pow((f - F[vowel][k]) / bw, 2)) * (k == 0 ? 1.0 : 0.6 * bright);
        }
        // The 0.25 / (h + 1) part keeps some sound in harmonics that miss the peaks; a high note
        // with widely spaced harmonics could otherwise almost vanish.
        a[h] = (0.25 / (h + 1) + g) / std::pow(h + 1, 0.35);
    }
    return a;
}

// Turns a scale degree counted from 0 into a note number; degree 7 is the root an octave up. In
// major, degree 9 gives root + 16.
int scaleNote(int root, bool minor, int degree) {
    static const int maj[7] = {0, 2, 4, 5, 7, 9, 11}, mnr[7] = {0, 2, 3, 5, 7, 8, 10};
    // Rounding down rather than towards zero keeps d within 0 to 6 for negative degrees: -1 in
    // major becomes octave -1, step 6, which is root - 1.
    int oct = static_cast<int>(std::floor(degree / 7.0));
    int d = degree - oct * 7;
    return root + oct * 12 + (minor ? mnr[d] : maj[d]);
}

// One bar's worth of backing: drums, bass and chord, at any tempo.
struct Backing {
    int root;
    bool minor;
    int style;
    // Tables already built, by note number. Each kind of sound has its own map, as the note alone
    // would not tell them apart.
    std::map<int, std::vector<float>> padTables, bassTables, pluckTables;
    // Returns the stored table or builds it on first use. The kind must match the map passed in.
    // References stay valid while more notes are added, because map entries do not move.
    const std::vector<float>& tab(std::map<int, std::vector<float>>& m, int note, int kind) {
        auto it = m.find(note);
        if (it != m.end()) return it->second;
        double hz = midiHz(note);
        std::vector<double> a;
        bool chip = style == 5;
        if (kind == 0) a = chip ? squareAmps(maxHarm(hz, 9)) : sawAmps(maxHarm(hz, 10), 1.6);
        if (kind == 1) a = chip ? squareAmps(maxHarm(hz, 7)) : sawAmps(maxHarm(hz, 8), 1.3);
        if (kind == 2) a = chip ? squareAmps(maxHarm(hz, 11)) : sawAmps(maxHarm(hz, 14), 1.1);
        return m[note] = table(a);
    }
    // Renders one beat starting at t with beat length b (s).
    void beat(Track& tr, double t, double b, int beatIndex, int chordDeg, double energy, bool wrap,
              uint32_t seed) {
        int bar = beatIndex % 4;
        // Quiet beats drop the drums except for a soft kick at the start of the bar; louder ones
        // scale every hit by the energy.
        if (energy > 0.2) {
            if (bar == 0 || bar == 2 || (style == 6 && true)) kick(tr, t, 0.9 * energy, wrap);
            if (style == 6 || style == 2) kick(tr, t + b * 0.5, 0.5 * energy, wrap);
            if (bar == 1 || bar == 3) snare(tr, t, 0.55 * energy, seed + beatIndex, wrap);
            // Two hats per beat, each with its own seed so that repeated hits do not sound
            // identical. Style 3 opens the second one.
            for (int h = 0; h < 2; ++h)
                hat(tr, t + h * b * 0.5, 0.25 * energy, seed * 7 + beatIndex * 2 + h, h == 1 && style == 3,
                    wrap);
        } else if (bar == 0) {
            kick(tr, t, 0.5, wrap);
        }
        Tone bass;
        bass.attack = 0.005, bass.decay = 0.1, bass.sustain = 0.6, bass.release = 0.05, bass.wrap = wrap;
        // The bass plays two octaves below the chord, in two half-beat notes; style 0 lifts the
        // second by an octave.
        int bn = scaleNote(root, minor, chordDeg) - 24;
        for (int e = 0; e < 2; ++e)
            renderTable(tr, tab(bassTables, bn + (e == 1 && style == 0 ? 12 : 0), 1), t + e * b * 0.5,
                        b * 0.42, midiHz(bn + (e == 1 && style == 0 ? 12 : 0)), 0.32, bass, 0.f);
        Tone pad;
        pad.attack = 0.03, pad.decay = 0.2, pad.sustain = 0.5, pad.release = 0.12, pad.wrap = wrap;
        // Stacks every second scale degree into a triad and raises its lowest note by an octave.
        // With root 60 in major and degree 0 the notes are 60, 52 and 55, spread from left to
        // right.
        for (int k = 0; k < 3; ++k) {
            int n = scaleNote(root, minor, chordDeg + 2 * k) - 12 + (k == 0 ? 12 : 0);
            renderTable(tr, tab(padTables, n, 0), t, b * 0.95, midiHz(n), 0.07, pad, (k - 1) * 0.4f);
        }
        if (style == 3 || style == 5 || style == 4 || style == 0) {
            Tone pl;
            pl.attack = 0.003, pl.decay = 0.12, pl.sustain = 0.0, pl.release = 0.05, pl.wrap = wrap;
            // Style 0 plucks twice per beat and the others four times, walking through the triad.
            // The beat index shifts where the walk starts.
            for (int s = 0; s < 4; s += (style == 0 ? 2 : 1)) {
                int n = scaleNote(root, minor, chordDeg + 2 * ((s + beatIndex) % 3)) + 12;
                renderTable(tr, tab(pluckTables, n, 2), t + s * b * 0.25, b * 0.2, midiHz(n), 0.05, pl,
                            0.35f);
            }
        }
    }
};

// Chords as scale degrees counted from 0, so 4 is the fifth degree. Users index them modulo 4.
const int kMajorProg[4] = {0, 4, 5, 3};
const int kMinorProg[4] = {0, 5, 6, 4};

// Renders the backing and the vocals from one plan into separate tracks of equal length, so that
// the two files stay aligned when played together.
void songAudio(const SongInfo& info) {
    SongPlan plan = planSong(info);
    size_t n = static_cast<size_t>(std::llround(plan.lengthMs / 1000.0 * kRate));
    Track inst(n, 2), voc(n, 1);
    Backing back{info.root, info.minor, info.style, {}, {}, {}};
    const int* prog = info.minor ? kMinorProg : kMajorProg;
    int sections = static_cast<int>(plan.sectionBpm.size());
    uint32_t seed = static_cast<uint32_t>(hashString(info.name));
    for (int s = 0; s < sections; ++s) {
        double b = 60.0 / plan.sectionBpm[s];
        // Sections 0 and 1 build up with 0.15 and 0.65, the last two fall to 0.6 and 0.35, and the
        // rest run at 1. The opening section is thus below the limit for full drums in beat.
        double energy =
            (s < 2) ? 0.15 + 0.5 * s : (s >= sections - 2 ? 0.6 - 0.25 * (s - sections + 2) : 1.0);
        for (int beat = 0; beat < 4; ++beat) {
            double t = plan.sectionStart[s] / 1000.0 + beat * b;
            // The chord changes every two beats, so the four-chord progression spans two sections:
            // section 1 plays entries 2 and 3.
            int chord = prog[(s * 2 + beat / 2) % 4];
            back.beat(inst, t, b, s * 4 + beat, chord, energy, false, seed);
        }
    }
    // A closing chord in the tail.
    {
        Tone end;
        end.attack = 0.01, end.decay = 0.6, end.sustain = 0.3, end.release = 0.6;
        for (int k = 0; k < 3; ++k) {
            int note = scaleNote(info.root, info.minor, 2 * k);
            renderTable(inst, back.tab(back.padTables, note, 0), plan.endMs / 1000.0, 0.9, midiHz(note), 0.2,
                        end, 0.f);
        }
        kick(inst, plan.endMs / 1000.0, 0.8, false);
    }
    // Vocals: every chart note, sung by the side it belongs to.
    for (size_t i = 0; i < plan.notes.size(); ++i) {
        const MelodyNote& m = plan.notes[i];
        double step = plan.stepMs(m.section) / 1000.0;
        double t0 = plan.timeOf(m.section, m.step) / 1000.0;
        // Stays huge for a singer's last note, which then has no following note to limit it. The
        // search takes the first later entry of the same side, so the plan's notes must be in time
        // order.
        double next = 1e9;  // time to the same singer's next note
        for (size_t j = i + 1; j < plan.notes.size(); ++j)
            if (plan.notes[j].player == m.player) {
                next = plan.timeOf(plan.notes[j].section, plan.notes[j].step) / 1000.0 - t0;
                break;
            }
        // A syllable ends (with its release) before the singer's next note begins,
        // so every note starts audibly on its own; a hold lasts its whole length.
        double dur = m.lengthSteps > 0 ? (m.lengthSteps + 0.8) * step : std::min(next, 2 * step) * 0.8;
        // Takes off the 0.05 s release and 12 ms of silence, for holds as well. With 0.125 s steps
        // and the next note 0.25 s away, a plain note wants 0.2 s and gets 0.188. Very close notes
        // keep at least 0.04 s. A change to the release below must be made here too.
        dur = std::max(0.04, std::min(dur, next - 0.05 - 0.012));
        const std::string& who = m.player ? info.player1 : info.player2;
        Voice v = voiceFor(who, m.alt);
        int note = scaleNote(info.root, info.minor, m.degree) + static_cast<int>(v.octave);
        double hz = midiHz(note);
        Tone tone;
        tone.attack = 0.012, tone.decay = 0.08, tone.sustain = 0.8, tone.release = 0.05;
        tone.vibrato = v.vibrato, tone.glide = -0.8;
        // The factor 3 steps through all five vowels before one repeats: with vowelSet 0, notes 0
        // to 4 use 0, 3, 1, 4, 2. The index counts the notes of both singers.
        std::vector<float> tab =
            v.chip ? table(squareAmps(maxHarm(hz, 15)))
                   : table(vowelAmps(hz, (static_cast<int>(i) * 3 + v.vowelSet) % 5, v.bright));
        renderTable(voc, tab, t0, dur, hz, m.player ? 0.32 : 0.3, tone, 0.f);
        // A consonant at the start of the syllable.
        Noise nz(static_cast<uint32_t>(i + seed));
        long st = std::llround(t0 * kRate);
        // The noise fades out over the same 12 ms in which the tone's attack rises, so it leads
        // into the note.
        for (long k = 0; k < kRate * 0.012; ++k)
            voc.put(st + k, nz.next() * 0.05f * (1 - k / (kRate * 0.012f)));
    }
    std::string folder = info.folder();
    writeAudio("songs", folder + "/Inst.ogg", inst, true);
    writeAudio("songs", folder + "/Voices.ogg", voc, true);
}

// A looping piece: bars of backing with a lead line, the tail wrapped to the start.
void loopMusic(const std::string& lib, const std::string& file, int bpm, int bars, int root, bool minor,
               int style, double leadAmt) {
    double b = 60.0 / bpm;
    // The length is a whole number of bars, so the loop point falls on a beat: 8 bars at 120 bpm
    // make 16 s, or 705600 samples.
    size_t n = static_cast<size_t>(std::llround(bars * 4 * b * kRate));
    Track tr(n, 2);
    Backing back{root, minor, style, {}, {}, {}};
    const int* prog = minor ? kMinorProg : kMajorProg;
    uint32_t seed = static_cast<uint32_t>(hashString(file));
    // One chord per bar, so the number of bars should be a multiple of 4 for the progression to
    // finish before the loop restarts.
    for (int beat = 0; beat < bars * 4; ++beat)
        back.beat(tr, beat * b, b, beat, prog[(beat / 4) % 4], style == 3 ? 0.5 : 0.85, true, seed);
    if (leadAmt > 0) {
        // Seeded from the file name, so a piece keeps its melody from run to run while different
        // names get different ones.
        Rng r(seed);
        int deg = 4;
        Tone lead;
        lead.attack = 0.01, lead.decay = 0.1, lead.sustain = 0.6, lead.release = 0.08, lead.vibrato = 0.15,
        lead.wrap = true;
        // Eight steps per bar. Some are left as rests, and a rest keeps deg, so the melody goes on
        // from where it stopped.
        for (int step = 0; step < bars * 8; ++step) {
            if (r.chance(0.3)) continue;
            // A random walk in small steps, held between degrees 0 and 9 so that the lead stays in
            // a narrow range.
            deg = std::clamp(deg + r.irange(-2, 2), 0, 9);
            int note = scaleNote(root, minor, deg) + 12;
            double hz = midiHz(note);
            auto tab = table(style == 5 ? squareAmps(maxHarm(hz, 13)) : sawAmps(maxHarm(hz, 12), 1.4));
            renderTable(tr, tab, step * b * 0.5, b * 0.45, hz, 0.12 * leadAmt, lead, -0.2f);
        }
    }
    writeAudio(lib, "music/" + file + ".ogg", tr, true);
}

// A short phrase played once.
void jingle(const std::string& lib, const std::string& file, const std::vector<int>& notes, double noteLen,
            int root, bool chip, double tail) {
    // Four notes of 0.22 s with a tail of 2.2 s make 3.08 s. The last one starts at 0.66 s and is
    // over, release included, at 2.96 s.
    size_t n = static_cast<size_t>((notes.size() * noteLen + tail) * kRate);
    Track tr(n, 2);
    Tone t;
    t.attack = 0.005, t.decay = 0.15, t.sustain = 0.5, t.release = 0.1;
    for (size_t i = 0; i < notes.size(); ++i) {
        double hz = midiHz(root + notes[i]);
        auto tab = table(chip ? squareAmps(maxHarm(hz, 11)) : sawAmps(maxHarm(hz, 12), 1.3));
        double d = (i + 1 == notes.size()) ? tail : noteLen * 0.9;
        renderTable(tr, tab, i * noteLen, d, hz, 0.3, t, 0.f);
        // The last note also gets two softer voices from the octave below, 4 and 7 semitones up: a
        // final 72 is joined by 64 and 67, a major chord.
        if (i + 1 == notes.size())
            for (int k : {4, 7})
                renderTable(tr, table(sawAmps(maxHarm(midiHz(root + notes[i] - 12 + k), 8), 1.6)),
                            i * noteLen, d, midiHz(root + notes[i] - 12 + k), 0.12, t, 0.f);
    }
    writeAudio(lib, "music/" + file + ".ogg", tr, true);
}

// ---- sound effects ----
void sfxBeep(const std::string& lib, const std::string& key, double hz, double dur, bool chip,
             double glide = 0, double amp = 0.5) {
    // The extra 0.1 s holds the 0.05 s release, so the beep is not cut off.
    Track tr(static_cast<size_t>((dur + 0.1) * kRate), 1);
    Tone t;
    // Decay follows the length, so short and long beeps keep a similar shape. A positive glide
    // falls onto the pitch and a negative one rises to it.
    t.attack = 0.003, t.decay = dur * 0.5, t.sustain = 0.4, t.release = 0.05, t.glide = glide;
    renderTable(tr, table(chip ? squareAmps(maxHarm(hz, 9)) : sawAmps(maxHarm(hz, 6), 1.8)), 0, dur, hz, amp,
                t, 0.f);
    writeAudio(lib, "sounds/" + key + ".ogg", tr, false);
}

// Filtered noise with an optional low tone. A smaller lowpass value gives a darker sound, and a
// rumbleHz of 0 leaves the tone out.
void sfxNoise(const std::string& lib, const std::string& key, double dur, double lowpass, double decay,
              double rumbleHz, uint32_t seed, double swell = 0) {
    Track tr(static_cast<size_t>(dur * kRate), 1);
    Noise nz(seed);
    double lp = 0, ph = 0;
    for (size_t i = 0; i < tr.size(); ++i) {
        double t = double(i) / kRate;
        lp += (nz.next() - lp) * lowpass;
        ph += 2 * M_PI * rumbleHz / kRate;
        // Any positive swell replaces the decay with a half sine that rises and falls over the
        // whole length, so decay is ignored then and the car sounds pass 0 for it.
        double env = swell > 0 ? std::sin(std::min(1.0, t / dur) * M_PI) : std::exp(-t * decay);
        tr.l[i] = static_cast<float>((lp * 0.8 + (rumbleHz > 0 ? std::sin(ph) * 0.4 : 0)) * env);
    }
    writeAudio(lib, "sounds/" + key + ".ogg", tr, false);
}

void trainPasses() {
    // Eight seconds: the rumble comes closer, the horn at 4.5 s, the cars clatter past from 4.7 s.
    const double dur = 8.5;
    Track tr(static_cast<size_t>(dur * kRate), 2);
    Noise nz(31);
    double lp = 0, ph = 0;
    for (size_t i = 0; i < tr.size(); ++i) {
        double t = double(i) / kRate;
        lp += (nz.next() - lp) * 0.05;
        ph += 2 * M_PI * 48 / kRate;
        // Loudness grows with the square of time, 0.25 at 2.35 s and 1 at 4.7 s, then jumps to 1.2
        // and fades to nothing at 8.5 s.
        double near = t < 4.7 ? std::pow(t / 4.7, 2) : std::max(0.0, 1 - (t - 4.7) / 3.8) * 1.2;
        double clack = 0;
        if (t > 4.7 && t < 8) {
            // Each 0.36 s brings a 30 ms burst of noise, which makes the wheel clatter.
            double p = std::fmod(t - 4.7, 0.36);
            clack = (p < 0.03 ? 1.0 : 0.0) * nz.next();
        }
        float v = static_cast<float>((lp * 0.9 + std::sin(ph) * 0.3) * near + clack * 0.6);
        tr.l[i] = v, tr.r[i] = v * 0.9f;
    }
    Tone horn;
    horn.attack = 0.05, horn.decay = 0.2, horn.sustain = 0.8, horn.release = 0.2;
    // Two notes four semitones apart are mixed over the finished noise, starting half a second
    // before the loudest moment.
    for (int k : {0, 4}) renderTable(tr, table(sawAmps(12, 1.2)), 4.2, 0.7, midiHz(62 + k), 0.25, horn, 0.f);
    writeAudio("week3", "sounds/train_passes.ogg", tr, false);
}

// Three equal beeps at 440 Hz, then a longer one an octave higher. The suffix goes at the end of
// each file name, so one set can stand beside another.
void countIn(const std::string& lib, const std::string& suffix, bool chip) {
    sfxBeep(lib, "intro3" + suffix, midiHz(69), 0.18, chip);
    sfxBeep(lib, "intro2" + suffix, midiHz(69), 0.18, chip);
    sfxBeep(lib, "intro1" + suffix, midiHz(69), 0.18, chip);
    sfxBeep(lib, "introGo" + suffix, midiHz(81), 0.45, chip);
}

void effects() {
    countIn("shared", "", false);
    countIn("week6", "-pixel", true);
    // The three variants sit at 102, 114 and 126 Hz, each sliding up from three semitones below.
    for (int i = 1; i <= 3; ++i)
        sfxBeep("shared", "missnote" + std::to_string(i), 90 + i * 12, 0.25, false, -3, 0.6);
    {
        Track tr(static_cast<size_t>(1.6 * kRate), 1);
        Tone t;
        t.attack = 0.005, t.decay = 0.3, t.sustain = 0.5, t.release = 0.3, t.glide = 0;
        // Three notes fall by three semitones each, 60, 57, 54, starting 0.3 s apart and lasting
        // longer each time.
        for (int k = 0; k < 3; ++k)
            renderTable(tr, table(sawAmps(10, 1.2)), k * 0.3, 0.35 + k * 0.2, midiHz(60 - k * 3), 0.35, t,
                        0.f);
        writeAudio("shared", "sounds/otq_loss_sfx.ogg", tr, false);
        Track px(static_cast<size_t>(1.6 * kRate), 1);
        for (int k = 0; k < 3; ++k)
            renderTable(px, table(squareAmps(9)), k * 0.3, 0.35 + k * 0.2, midiHz(60 - k * 3), 0.3, t, 0.f);
        writeAudio("week6", "sounds/otq_loss_sfx-pixel.ogg", px, false);
    }
    sfxBeep("default", "confirmMenu", midiHz(84), 0.5, false, 2);
    sfxBeep("default", "scrollMenu", midiHz(79), 0.06, false);
    sfxBeep("default", "cancelMenu", midiHz(67), 0.2, false, -2);
    // Four ticks rising by two semitones each, from note 74 to note 80.
    for (int i = 1; i <= 4; ++i)
        sfxBeep("default", "PAL_" + std::to_string(i), midiHz(72 + i * 2), 0.05, false);
    sfxBeep("shared", "clickText", midiHz(88), 0.04, true);
    sfxBeep("shared", "pixelText", midiHz(76), 0.03, true, 0, 0.35);
    sfxBeep("week6", "ANGRY_TEXT_BOX", midiHz(40), 0.5, true, 4);
    sfxBeep("week6", "ANGRY", midiHz(45), 0.8, true, -5);
    sfxNoise("week6", "Idol_Dies", 3.0, 0.3, 1.2, 55, 71);
    sfxNoise("week5", "Lights_Turn_On", 0.6, 0.6, 14, 0, 72);
    sfxNoise("week5", "Lights_Shut_off", 0.8, 0.6, 10, 40, 73);
    sfxNoise("week4", "carPass0", 1.6, 0.15, 0, 70, 74, 1);
    sfxNoise("week4", "carPass1", 1.9, 0.12, 0, 60, 75, 1);
    sfxNoise("week2", "thunder_1", 3.0, 0.04, 1.5, 30, 76);
    sfxNoise("week2", "thunder_2", 3.5, 0.03, 1.2, 26, 77);
    trainPasses();
}

// The engine's own built-in sounds (compiled into the program by the engine's
// asset folder): the typing click, the volume beep and the splash chime.
void engineSounds() {
    // Levels and encodes like writeAudio, but writes through writeLoose with a plain path and no
    // library or type.
    auto loose = [](const std::string& name, Track& tr) {
        finish(tr);
        Out::writeLoose("pix/sounds/" + name, encodeOgg(tr, 0.1f, static_cast<uint32_t>(hashString(name))));
    };
    {
        Track tr(2251, 1);  // about 51 ms
        Noise nz(5);
        for (size_t i = 0; i < tr.size(); ++i) {
            double t = double(i) / kRate;
            // Equal parts of noise and an 1800 Hz tone under a steep decay; at 51 ms the level is
            // down to about one hundredth.
            tr.l[i] = static_cast<float>((nz.next() * 0.5 + std::sin(2 * M_PI * 1800 * t) * 0.5) *
                                         std::exp(-t * 90));
        }
        loose("TypeSound.ogg", tr);
    }
    {
        Track tr(static_cast<size_t>(0.15 * kRate), 1);
        Tone t;
        t.attack = 0.002, t.decay = 0.05, t.sustain = 0.5, t.release = 0.03;
        renderTable(tr, table(squareAmps(7)), 0, 0.09, 880, 0.5, t, 0.f);
        loose("beep.ogg", tr);
    }
    {
        Track tr(static_cast<size_t>(1.4 * kRate), 1);
        Tone t;
        t.attack = 0.005, t.decay = 0.4, t.sustain = 0.3, t.release = 0.5;
        int notes[3] = {72, 76, 79};
        // The notes start 0.12 s apart but last 0.7 s, so the rising figure builds up into a held
        // major chord.
        for (int i = 0; i < 3; ++i)
            renderTable(tr, table(sawAmps(6, 1.8)), i * 0.12, 0.7, midiHz(notes[i]), 0.35, t, 0.f);
        loose("pix.ogg", tr);  // the splash jingle, "pix/sounds/pix"
    }
}

// Each loop gives tempo, bars, root note, minor, style and lead level in that order. Style 5
// selects the square-wave tables for both backing and lead.
void music() {
    loopMusic("default", "menuTheme", 102, 16, 62, false, 0, 1.0);  // 37.6 s
    loopMusic("default", "breakfast", 110, 8, 60, false, 3, 0.6);
    loopMusic("shared", "gameOver", 100, 8, 57, true, 3, 0.4);
    loopMusic("week6", "gameOver-pixel", 100, 8, 57, true, 5, 0.5);
    loopMusic("week6", "Lunchbox", 120, 8, 64, false, 5, 0.9);
    loopMusic("week6", "LunchboxScary", 90, 8, 57, true, 5, 0.6);
    jingle("shared", "gameOverEnd", {0, 4, 7, 12}, 0.22, 60, false, 2.2);
    jingle("week6", "gameOverEnd-pixel", {0, 4, 7, 12}, 0.22, 60, true, 2.2);
}

}  // namespace

// Queues the work without rendering anything yet. The song jobs keep references to the entries of
// allSongs(), so that list must stay unchanged and alive until they have run.
void addAudioJobs(std::vector<Job>& jobs) {
    // Songs first: they are the longest jobs.
    for (const auto& s : allSongs()) jobs.push_back({"audio " + s.name, [&s] { songAudio(s); }});
    jobs.push_back({"music", music});
    jobs.push_back({"effects", effects});
    jobs.push_back({"engine sounds", engineSounds});
}

}  // namespace gen
