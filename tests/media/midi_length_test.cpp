/*
 * Feeds hand-built Standard MIDI Files to MidiLengthMs and checks the length in milliseconds, or
 * that no length comes back for bytes it must reject. Small builders assemble headers and chunks
 * with lengths computed from the content, so each case lists only its events. A parameterised
 * suite runs every LengthCase, named for the test output.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "MidiLength.h"

namespace {

using Bytes = std::string;

// Each int becomes one byte; values above 127 turn negative as char but keep their bit pattern.
Bytes B(std::initializer_list<int> values)
{
    Bytes out;
    for (const int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

Bytes Big32(std::size_t v) { return B({int(v >> 24) & 0xFF, int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF}); }

Bytes Track(const Bytes& events) { return "MTrk" + Big32(events.size()) + events; }

Bytes File(int format, int division, const std::vector<Bytes>& tracks)
{
    // Length 6, format, track count from the list and division split big-endian; format and count
    // must fit in one byte.
    Bytes out = "MThd" + Big32(6) + B({0, format, 0, static_cast<int>(tracks.size()), division >> 8, division & 0xFF});
    for (const Bytes& track : tracks) {
        out += Track(track);
    }
    return out;
}

const Bytes kEnd = B({0x00, 0xFF, 0x2F, 0x00});
// Delta 480 ticks (0x83 0x60) before a note off.
const Bytes kNoteOnOff480 = B({0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40});

struct LengthCase {
    const char* name;
    Bytes file;
    double ms; // < 0: not readable
};

class MidiLength : public testing::TestWithParam<LengthCase> {};

// The rows that must fail: empty input, a header with no track, a WAVE header, a track cut at 30
// bytes, zero tracks, zero division, data bytes with no status, a five-byte delta, and a meta
// event claiming 127 bytes of a one-byte remainder.
TEST_P(MidiLength, IsReadFromTheFile)
{
    const std::optional<double> length = M_Function::MidiLengthMs(GetParam().file);
    if (GetParam().ms < 0) {
        EXPECT_FALSE(length.has_value());
    } else {
        ASSERT_TRUE(length.has_value());
        // Half a millisecond of tolerance absorbs rounding from tick-to-time conversion.
        EXPECT_NEAR(*length, GetParam().ms, 0.5);
    }
}

// Tempo 0x03D090 = 250000 µs a quarter makes 480 ticks 250 ms; 0x0F4240 = 1000000 µs makes the
// second 480 ticks 1000 ms, after 500; 0x07A120 is 500000 µs, so the 960-tick track is 1000 ms.
// Division 0xE728 is time code: 0xE7 = -25 frames a second, 0x28 = 40 ticks a frame, 1000 ticks a
// second, so delta 0x83 0x74 = 500 ticks is 500 ms.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiLength,
    testing::Values(
        LengthCase{"DefaultTempo", File(0, 480, {kNoteOnOff480 + kEnd}), 500},
        LengthCase{"TempoAtStart", File(0, 480, {B({0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}) + kNoteOnOff480 + kEnd}),
                   250},
        // 480 ticks at 120 a minute, then 480 at 60 a minute.
        LengthCase{"TempoChangeMidway",
                   File(0, 480, {kNoteOnOff480 + B({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}) + kNoteOnOff480 + kEnd}),
                   1500},
        // Tempo track ends at once; the longest track sets the length.
        LengthCase{"LongestTrackOfSeveral",
                   File(1, 480, {B({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) + kEnd, kNoteOnOff480 + kEnd,
                                 kNoteOnOff480 + kNoteOnOff480 + kEnd}),
                   1000},
        LengthCase{"RunningStatusAndSysEx",
                   File(0, 480, {B({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x3C, 0x00,
                                    0x00, 0xC0, 0x05, 0x83, 0x60, 0x40})
                                 + kEnd}),
                   1000},
        LengthCase{"TrailingRestBeforeTheEnd", File(0, 480, {kNoteOnOff480 + B({0x83, 0x60, 0xFF, 0x2F, 0x00})}),
                   1000},
        LengthCase{"TimeCode25FramesOf40Ticks", File(0, 0xE728, {B({0x00, 0x90, 0x3C, 0x64, 0x83, 0x74, 0x80, 0x3C,
                                                                     0x40})
                                                                  + kEnd}),
                   500},
        LengthCase{"Empty", Bytes(), -1},
        LengthCase{"HeaderOnly", "MThd" + Big32(6) + B({0, 0, 0, 1, 1, 0xE0}), -1},
        LengthCase{"Wave", "RIFF" + Big32(36) + "WAVEfmt ", -1},
        LengthCase{"TrackCutShort", File(0, 480, {kNoteOnOff480 + kEnd}).substr(0, 30), -1},
        LengthCase{"NoTracksDeclared", File(0, 480, {}), -1},
        LengthCase{"ZeroDivision", File(0, 0, {kNoteOnOff480 + kEnd}), -1},
        LengthCase{"DataWithoutStatus", File(0, 480, {B({0x00, 0x3C, 0x64}) + kEnd}), -1},
        LengthCase{"OverlongDelta", File(0, 480, {B({0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x64}) + kEnd}), -1},
        LengthCase{"MetaLongerThanTrack", File(0, 480, {B({0x00, 0xFF, 0x01, 0x7F, 0x41})}), -1}),
    [](const testing::TestParamInfo<LengthCase>& row) { return std::string(row.param.name); });

} // namespace
