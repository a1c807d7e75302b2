// The background tune of a round: a calm folk waltz in D major, 3/4 at 104
// beats a minute, played while the cards go round. Its form is
//   intro (2 bars) - A (16) - B (16, in the relative minor's colour) - A' (8) - coda (3)
// and it ends on a held D chord, so when the game starts it again from the
// top the join sounds like a new verse rather than a cut.

#include "datagen.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace datagen {
namespace {

// With 480 ticks to a beat, a 3/4 bar is 1440 ticks, and bar n starts at tick n × 1440.
constexpr int kTicksPerBeat = 480;
constexpr int kBeatsPerBar = 3;
constexpr int kBar = kTicksPerBeat * kBeatsPerBar;
// Becomes 60,000,000 / 104 = 576,923 microseconds a beat in the conductor track, after the integer
// division drops .07.
constexpr int kTempoBpm = 104;

// General MIDI programs and drum keys.
constexpr int kFlute = 73;
// Program numbers are zero-based, as the program-change byte carries them, so 73 is the General
// MIDI flute.
constexpr int kClarinet = 71;
constexpr int kNylonGuitar = 24;
constexpr int kHarp = 46;
constexpr int kStrings = 48;
constexpr int kAcousticBass = 32;
constexpr int kHiBongo = 60;
constexpr int kLowBongo = 61;
constexpr int kLowConga = 64;
constexpr int kMaracas = 70;
constexpr int kTambourine = 54;
constexpr int kOpenTriangle = 81;
// Channel 9 counted from zero is the General MIDI percussion channel, where keys choose drum
// sounds rather than pitches.
constexpr int kDrumChannel = 9;

// One chord per bar, section by section.
const char* const kChords[] = {
    // intro
    "D", "G",
    // A
    "D", "G", "D", "A", "Bm", "G", "Em", "A",
    "D", "G", "D", "Bm", "G", "Em", "A7", "D",
    // B
    "Bm", "G", "D", "A", "Bm", "G", "Em", "A",
    "D", "G", "Em", "Bm", "G", "A", "Em", "A",
    // A'
    "D", "G", "D", "Bm", "G", "Em", "A7", "D",
    // coda
    "G", "A", "D",
};
// 2 + 16 + 16 + 8 + 3 = 45 bars, one chord each.
constexpr int kBars = static_cast<int>(std::size(kChords));
// Each bound is the first bar after its section: intro is bars 0–1, A 2–17, B 18–33, A' 34–41 and
// coda 42–44.
constexpr int kIntroEnd = 2, kAEnd = 18, kBEnd = 34, kAPrimeEnd = 42;

// Melodies, one bar between bars; each note is pitch:beats, R is a rest.
const char* const kFluteA =
    "A4:1 D5:1 F#5:1 | G5:1.5 F#5:.5 E5:1 | F#5:1 D5:1 A4:1 | E5:2 A4:1 |"
    "B4:1 D5:1 F#5:1 | G5:1.5 A5:.5 B5:1 | G5:1 F#5:.5 E5:.5 D5:1 | E5:2 R:1 |"
    "A4:1 D5:1 F#5:1 | G5:1.5 F#5:.5 G5:1 | A5:1.5 F#5:.5 D5:1 | F#5:1 E5:.5 D5:.5 B4:1 |"
    "B4:1 D5:1 G5:1 | G5:1.5 F#5:.5 E5:1 | A5:1 G5:1 E5:.5 C#5:.5 | D5:2 R:1";
// Sixteen bars, laid from bar 18 over section B.
const char* const kClarinetB =
    "F#5:2 E5:.5 D5:.5 | D5:1.5 B4:.5 G4:1 | A4:1 D5:1 F#5:1 | E5:3 |"
    "F#5:2 G5:.5 F#5:.5 | E5:1.5 D5:.5 B4:1 | E5:1 G5:1 B5:1 | A5:2 G5:1 |"
    "F#5:1.5 E5:.5 D5:1 | D5:1 B4:1 D5:1 | E5:1.5 F#5:.5 G5:1 | F#5:3 |"
    "B4:1 D5:1 G5:1 | A5:1.5 G5:.5 E5:1 | G5:1 E5:1 B4:1 | C#5:2 E5:1";
// Eleven bars laid from bar 34, so the flute carries on through the three coda bars and ends on D5
// held for the whole last bar.
const char* const kFluteAPrime =
    "D5:1 F#5:1 A5:1 | B5:1.5 A5:.5 G5:1 | A5:1.5 F#5:.5 D5:1 | F#5:1 E5:.5 D5:.5 B4:1 |"
    "B4:1 D5:1 G5:1 | G5:1.5 F#5:.5 E5:1 | A5:1 G5:1 E5:.5 C#5:.5 | D5:3 |"
    "B4:1.5 C#5:.5 D5:1 | E5:1.5 D5:.5 C#5:1 | D5:3";

// In every chord of the table, tones[1] is the third (4 for major, 3 for minor). The guitar, harp
// and clarinet parts rely on this.
struct Chord {
    int root;                // pitch class, C = 0
    std::vector<int> tones;  // semitones above the root
};

Chord chordNamed(const std::string& name)
{
    // map::at throws std::out_of_range for any name not listed, so each entry of kChords must be
    // one of these six.
    static const std::map<std::string, Chord> chords = {
        {"D", {2, {0, 4, 7}}},  {"G", {7, {0, 4, 7}}},   {"A", {9, {0, 4, 7}}},
        {"A7", {9, {0, 4, 7, 10}}}, {"Bm", {11, {0, 3, 7}}}, {"Em", {4, {0, 3, 7}}},
    };
    return chords.at(name);
}

// Adds the letter's step, any sharp or flat and 12 × (octave + 1). So C4 = 60, A4 = 69 and F#5 =
// 12 × 6 + 6 = 78. Only one-digit octaves are read, and at() throws on a name too short.
int pitchOf(const std::string& name)
{
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    int pitch = steps.at(name.at(0));
    std::size_t i = 1;
    if (name.at(i) == '#') {
        ++pitch;
        ++i;
    } else if (name.at(i) == 'b') {
        --pitch;
        ++i;
    }
    const int octave = name.at(i) - '0';
    return 12 * (octave + 1) + pitch;
}

// Times and lengths are in ticks. The key is a MIDI note number, and the velocity is sent as one
// data byte.
struct Note {
    int start;
    int length;
    int key;
    int velocity;
};

// Notes may be added in any order, because putChunk sorts the events by tick before writing them.
struct Track {
    std::string name;
    int channel;
    int program;
    int volume;
    int pan;
    int reverb;
    std::vector<Note> notes;

    void add(int start, int length, int key, int velocity) { notes.push_back({start, length, key, velocity}); }
};

// Lays a melody written bar by bar from `firstBar` on; the phrase shape sets
// the dynamics (strong first beats, slightly softer inner notes).
void addMelody(Track& track, int firstBar, const char* text, int loud)
{
    // Bars are split on '|' and notes on spaces. Rests only move the beat on. Each sounding note
    // is cut 30 ticks short so that repeated pitches strike again. With loud 84, the bar "G5:1.5
    // F#5:.5 E5:1" gives: G5 at tick 0, velocity 84, length 690; F#5 at beat 1.5, velocity 84 − 8
    // − 4 = 72; E5 at beat 2, velocity 76.
    std::stringstream bars(text);
    std::string bar;
    int barIndex = firstBar;
    while (std::getline(bars, bar, '|')) {
        std::stringstream tokens(bar);
        std::string token;
        double beat = 0.0;
        while (tokens >> token) {
            const auto colon = token.find(':');
            const double beats = std::stod(token.substr(colon + 1));
            const std::string pitch = token.substr(0, colon);
            const int start = barIndex * kBar + static_cast<int>(beat * kTicksPerBeat);
            const int length = static_cast<int>(beats * kTicksPerBeat);
            if (pitch != "R") {
                const int velocity = beat == 0.0 ? loud : loud - 8 - (beats < 1.0 ? 4 : 0);
                track.add(start, length - 30, pitchOf(pitch), velocity);
            }
            beat += beats;
        }
        // The beat lengths used are halves and wholes, which double holds exactly, so an exact
        // comparison with 3 is reliable. A bar that is short or long throws with its bar index.
        if (beat != kBeatsPerBar)
            throw std::logic_error("melody bar " + std::to_string(barIndex) + " does not fill 3 beats");
        ++barIndex;
    }
}

// A chord tone of `chord` in [low, low + 12).
int toneFrom(int low, int pitchClass)
{
    // The double modulo keeps negative differences in range. With low 50: D (2) gives (−48 % 12 +
    // 12) % 12 = 0, so 50; G (7) gives (−43 % 12 + 12) % 12 = 5, so 55. Pitch classes above 11
    // work too.
    return low + ((pitchClass - low) % 12 + 12) % 12;
}

void addGuitar(Track& track, int bar, const Chord& chord)
{
    // The root lies in [50, 62), and the third an octave and a third above it. For D this gives
    // 50, 57, 62, 66, 62, 57, as six eighths each held a full beat so they ring into one another.
    const int root = toneFrom(50, chord.root);
    const int third = root + 12 + chord.tones[1];
    // Root, fifth, octave, third above, octave, fifth: the plain picking of a folk waltz.
    const int pattern[] = {root, root + 7, root + 12, third, root + 12, root + 7};
    for (int i = 0; i < 6; ++i) {
        const int velocity = i == 0 ? 54 : (i % 2 == 0 ? 46 : 40);
        track.add(bar * kBar + i * kTicksPerBeat / 2, kTicksPerBeat, pattern[i], velocity);
    }
}

void addBass(Track& track, int bar, const Chord& chord, bool walking)
{
    // The root lies in [35, 47). When walking, beat three takes the fifth, dropped a fourth below
    // when it would go above 47. For A, the root is 45 and 52 becomes 40; for D, the root is 38
    // and the fifth is 45.
    const int root = toneFrom(35, chord.root);
    const int start = bar * kBar;
    if (walking) {
        track.add(start, 2 * kTicksPerBeat - 40, root, 70);
        const int fifth = root + 7 > 47 ? root - 5 : root + 7;
        track.add(start + 2 * kTicksPerBeat, kTicksPerBeat - 40, fifth, 58);
    } else {
        track.add(start, kBar - 60, root, 70);
    }
}

// Every tone is folded into [54, 66), giving a close voicing within one octave. Bm gives F# 54, B
// 59 and D 62; A7 gives four notes.
void addPad(Track& track, int bar, const Chord& chord, int velocity)
{
    for (int tone : chord.tones)
        track.add(bar * kBar, kBar - 20, toneFrom(54, (chord.root + tone) % 12), velocity);
}

// Light plucks on the second and third beats, an octave above the guitar.
void addHarpPlucks(Track& track, int bar, const Chord& chord)
{
    // All three tones lie in [74, 86), and the lower of the third-and-fifth pair is played a
    // little louder. For G, the root is 79, the third is 83 and the fifth folds down to 74.
    const int root = toneFrom(74, chord.root);
    const int third = toneFrom(74, chord.root + chord.tones[1]);
    const int fifth = toneFrom(74, chord.root + 7);
    const int start = bar * kBar;
    track.add(start + kTicksPerBeat, kTicksPerBeat, std::min(third, fifth), 42);
    track.add(start + kTicksPerBeat, kTicksPerBeat, std::max(third, fifth), 38);
    track.add(start + 2 * kTicksPerBeat, kTicksPerBeat, root, 40);
}

// A rising arpeggio over two octaves, one note an eighth.
void addHarpRun(Track& track, int bar, const Chord& chord)
{
    // The root lies in [62, 74), and the run goes root, third, fifth, octave, tenth and twelfth
    // (root + 19). Each note holds to the end of the bar, so the chord builds up while the
    // velocities rise from 46 to 56.
    const int root = toneFrom(62, chord.root);
    const int run[] = {root, root + chord.tones[1], root + 7, root + 12, root + 12 + chord.tones[1], root + 19};
    for (int i = 0; i < 6; ++i)
        track.add(bar * kBar + i * kTicksPerBeat / 2, kBar - i * kTicksPerBeat / 2, run[i], 46 + 2 * i);
}

void addDrums(Track& drums, int bar, bool light, bool fill)
{
    // A low conga marks every downbeat. Light bars (section B) add maracas on each beat and a
    // triangle at bars 18, 22, 26 and 30. Other bars get maracas on every eighth and tambourine on
    // beats two and three. The fill flag is only read on bars that are not light.
    const int start = bar * kBar;
    const int eighth = kTicksPerBeat / 2;
    drums.add(start, eighth, kLowConga, light ? 50 : 58);
    if (light) {
        for (int beat = 0; beat < 3; ++beat)
            drums.add(start + beat * kTicksPerBeat, eighth, kMaracas, beat == 0 ? 30 : 24);
        if ((bar - kAEnd) % 4 == 0)
            drums.add(start, kBar, kOpenTriangle, 40);
        return;
    }
    for (int i = 0; i < 6; ++i)
        drums.add(start + i * eighth, eighth, kMaracas, i % 2 == 0 ? 34 : 26);
    drums.add(start + kTicksPerBeat, eighth, kTambourine, 30);
    drums.add(start + 2 * kTicksPerBeat, eighth, kTambourine, 26);
    if (fill) {
        drums.add(start + 3 * eighth, eighth, kHiBongo, 44);
        drums.add(start + 4 * eighth, eighth, kHiBongo, 48);
        drums.add(start + 5 * eighth, eighth, kLowBongo, 52);
    } else {
        drums.add(start + 3 * eighth, eighth, kHiBongo, 36);
    }
}

// --- Standard MIDI File writing ---

void putVarLen(Bytes& out, std::uint32_t value)
{
    // Writes a MIDI variable-length quantity: seven bits a byte, most significant group first,
    // with the top bit set on every byte but the last. The groups are collected low first and then
    // emitted in reverse, so 1440 = 11 × 128 + 32 becomes 0x8B 0x20. Five bytes cover any 32-bit
    // value.
    std::uint8_t buffer[5];
    int n = 0;
    buffer[n++] = static_cast<std::uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0)
        buffer[n++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
    while (n > 0)
        out.push_back(buffer[--n]);
}

// Writes the most significant byte first, so 480 in two bytes becomes 0x01 0xE0.
void putBigEndian(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

struct Event {
    int tick;
    // Note-offs sort before note-ons, so a note ending on the tick where the same key starts again
    // is released before it is struck, not after.
    int order; // at equal ticks: set-up first, then note-offs, then note-ons
    Bytes data;
};

void putChunk(Bytes& out, std::vector<Event> events, int endTick)
{
    // The sort is stable, so events with equal tick and order keep the order they were added in.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Bytes body;
    int now = 0;
    for (const Event& e : events) {
        putVarLen(body, static_cast<std::uint32_t>(e.tick - now));
        body.insert(body.end(), e.data.begin(), e.data.end());
        now = e.tick;
    }
    // The end-of-track meta event is placed at endTick, so every track lasts the same length. No
    // event may lie past endTick, because the delta is cast to unsigned.
    putVarLen(body, static_cast<std::uint32_t>(endTick - now));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    // A chunk is "MTrk", the body's length in four bytes, then the body.
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    putBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

Event metaText(std::uint8_t type, const std::string& text)
{
    // A meta event at tick 0 with set-up order: FF, the type, a variable-length length, then the
    // text.
    Event e{0, 0, {0xFF, type}};
    putVarLen(e.data, static_cast<std::uint32_t>(text.size()));
    e.data.insert(e.data.end(), text.begin(), text.end());
    return e;
}

std::uint8_t byte(int value)
{
    return static_cast<std::uint8_t>(value);
}

void putTrack(Bytes& out, const Track& track, int endTick)
{
    // The kind fills the high nibble and the channel the low one, so a note-on on channel 2 is
    // 0x92.
    const auto status = [&](int kind) { return byte(kind | track.channel); };
    std::vector<Event> events;
    events.push_back(metaText(0x03, track.name));
    // On the percussion channel the keys already choose the sounds, so no program change is sent.
    if (track.channel != kDrumChannel)
        events.push_back({0, 0, {status(0xC0), byte(track.program)}});
    // Controllers 7, 10 and 91 are volume, pan (64 is the centre) and reverb send.
    events.push_back({0, 0, {status(0xB0), 7, byte(track.volume)}});
    events.push_back({0, 0, {status(0xB0), 10, byte(track.pan)}});
    events.push_back({0, 0, {status(0xB0), 91, byte(track.reverb)}});
    for (const Note& n : track.notes) {
        // Each note becomes a note-on and a note-off with release velocity 0, at its start and end
        // ticks.
        events.push_back({n.start, 2, {status(0x90), byte(n.key), byte(n.velocity)}});
        events.push_back({n.start + n.length, 1, {status(0x80), byte(n.key), 0}});
    }
    // Nothing may ring on when the tune is started again from the top.
    events.push_back({endTick, 3, {status(0xB0), 123, 0}});
    putChunk(out, std::move(events), endTick);
}

} // namespace

Bytes makeTuneMidi()
{
    // Channels 0–5 plus the drum channel; pans spread the instruments to either side of 64.
    Track flute{"Flute", 0, kFlute, 96, 52, 50, {}};
    Track clarinet{"Clarinet", 1, kClarinet, 88, 72, 50, {}};
    Track guitar{"Guitar", 2, kNylonGuitar, 90, 44, 40, {}};
    Track harp{"Harp", 3, kHarp, 84, 84, 60, {}};
    Track strings{"Strings", 4, kStrings, 70, 64, 70, {}};
    Track bass{"Bass", 5, kAcousticBass, 96, 64, 30, {}};
    Track drums{"Percussion", kDrumChannel, 0, 80, 60, 40, {}};

    // The flute plays A from bar 2, the clarinet plays B from bar 18, and the flute plays A' from
    // bar 34 to the end.
    addMelody(flute, kIntroEnd, kFluteA, 84);
    addMelody(clarinet, kAEnd, kClarinetB, 82);
    addMelody(flute, kBEnd, kFluteAPrime, 86);

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = chordNamed(kChords[bar]);
        const bool intro = bar < kIntroEnd;
        const bool sectionB = bar >= kAEnd && bar < kBEnd;
        const bool reprise = bar >= kBEnd && bar < kAPrimeEnd;
        const bool last = bar == kBars - 1;

        // The guitar strikes the root, fifth and tenth (root + 16) 40 ticks apart, as a slow
        // strum, and all three end with the bar.
        if (last) {
            // The home chord, held by everyone to the end of the bar.
            const int start = bar * kBar;
            guitar.add(start, kBar, toneFrom(50, chord.root), 54);
            guitar.add(start + 40, kBar - 40, toneFrom(50, chord.root) + 7, 48);
            guitar.add(start + 80, kBar - 80, toneFrom(50, chord.root) + 16, 46);
            bass.add(start, kBar, toneFrom(35, chord.root), 70);
            addPad(strings, bar, chord, 44);
            addHarpRun(harp, bar, chord);
            drums.add(start, kBar, kOpenTriangle, 42);
            drums.add(start, kTicksPerBeat, kLowConga, 50);
            continue;
        }
        if (intro) {
            addHarpRun(harp, bar, chord);
            addPad(strings, bar, chord, 36);
            continue;
        }
        addGuitar(guitar, bar, chord);
        // The bass walks in B and A'. In A and in the coda's first two bars it holds the root
        // through the bar.
        addBass(bass, bar, chord, sectionB || reprise);
        // The pad is silent in A, plays at 44 in B and at 38 in A' and the coda.
        if (sectionB || reprise || bar >= kAPrimeEnd)
            addPad(strings, bar, chord, sectionB ? 44 : 38);
        if (reprise)
            addHarpPlucks(harp, bar, chord);
        if (reprise) {
            // The clarinet stays on as a soft second voice under the flute.
            const int below = toneFrom(62, chord.root + chord.tones[1]);
            clarinet.add(bar * kBar, kBar - 40, below, 50);
        }
        // Fills fall on bars 17 and 33, the last bars before B and A'. The coda's first two bars
        // get only a downbeat conga.
        if (bar < kAPrimeEnd)
            addDrums(drums, bar, sectionB, bar == kAEnd - 1 || bar == kBEnd - 1);
        else
            drums.add(bar * kBar, kTicksPerBeat, kLowConga, 50);
    }

    // 45 × 1440 = 64,800 ticks, where every track ends.
    const int endTick = kBars * kBar;
    const Track* tracks[] = {&flute, &clarinet, &guitar, &harp, &strings, &bass, &drums};

    // The header chunk: length 6, format 1, eight tracks (the conductor plus seven instruments),
    // and 480 ticks to a quarter note.
    Bytes out = {'M', 'T', 'h', 'd'};
    putBigEndian(out, 6, 4);
    putBigEndian(out, 1, 2); // type 1: one track per instrument
    putBigEndian(out, 1 + static_cast<std::uint32_t>(std::size(tracks)), 2);
    putBigEndian(out, kTicksPerBeat, 2);

    std::vector<Event> conductor;
    conductor.push_back(metaText(0x03, "Trevanta"));
    // Numerator 3, denominator given as the power of two 2 (a quarter), 24 MIDI clocks a click and
    // eight 32nds to a quarter.
    conductor.push_back({0, 0, {0xFF, 0x58, 0x04, 3, 2, 24, 8}}); // 3/4
    // Two sharps, with 0 for major.
    conductor.push_back({0, 0, {0xFF, 0x59, 0x02, 2, 0}});        // D major
    const std::uint32_t microsPerBeat = 60'000'000 / kTempoBpm;
    Event tempo{0, 0, {0xFF, 0x51, 0x03}};
    putBigEndian(tempo.data, microsPerBeat, 3);
    conductor.push_back(tempo);
    // The conductor chunk must come first, before the instrument tracks, which follow in the
    // array's order.
    putChunk(out, std::move(conductor), endTick);

    for (const Track* track : tracks)
        putTrack(out, *track, endTick);
    return out;
}

} // namespace datagen
