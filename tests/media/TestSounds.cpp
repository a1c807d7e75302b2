/*
 * Builds small WAV, MIDI and junk files byte by byte in memory and writes each to disk in one go.
 * Local helpers append integers little-endian, big-endian or as MIDI variable-length numbers to a
 * shared byte vector. Each public writer assembles its whole file, header lengths included, before
 * calling Save once.
 */
#include "TestSounds.h"

#include <cmath>
#include <fstream>
#include <vector>

namespace media_test {
namespace {

// Keeps only the low 16 bits of v and writes the low byte first.
void Put16(std::vector<char>& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Little-endian, low half first: 0x12345678 gives 78 56 34 12.
void Put32(std::vector<char>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Big-endian, as MIDI chunk lengths need: 0x12345678 gives 12 34 56 78.
void Put32Big(std::vector<char>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

// Seven bits a byte, highest group first, top bit set on all but the last byte: 480 (0x1E0) gives
// 0x83 0x60, and 0 gives one 0x00.
void PutVarLen(std::vector<char>& out, std::uint32_t v)
{
    std::vector<char> bytes{static_cast<char>(v & 0x7F)};
    while ((v >>= 7) != 0) {
        bytes.insert(bytes.begin(), static_cast<char>((v & 0x7F) | 0x80));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void Save(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void WriteToneWav(const std::string& path, int ms, std::uint32_t missingBytes)
{
    constexpr std::uint32_t rate = 22050;
    // Truncates: 100 ms gives 22050*100/1000 = 2205 samples, so 4410 data bytes.
    const auto samples = static_cast<std::uint32_t>(rate * static_cast<std::uint32_t>(ms) / 1000);
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts the 36 header bytes after this field plus the samples; missingBytes is not included
    // here.
    Put32(out, 36 + samples * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // Claims missingBytes beyond the samples that follow, so a reader meets a file cut short.
    Put32(out, samples * 2 + missingBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const auto value = static_cast<std::int16_t>(12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t));
        Put16(out, static_cast<std::uint16_t>(value));
    }
    Save(path, out);
}

void WriteOneNoteMidi(const std::string& path, int ms, bool runningStatusAfterMeta)
{
    // 480 ticks to the quarter note at the default 120 beats a minute: one
    // tick is about 1.04 ms.
    std::vector<char> track;
    PutVarLen(track, 0);
    track.insert(track.end(), {'\xC0', '\x00'}); // piano
    PutVarLen(track, 0);
    track.insert(track.end(), {'\x90', '\x3C', '\x64'}); // middle C on
    if (runningStatusAfterMeta) {
        PutVarLen(track, 0);
        track.insert(track.end(), {'\xFF', '\x01', '\x01', 'C'}); // text
        // One quarter note is 500 ms at 120 a minute, so 1000 ms gives 1000*480/500 = 960 ticks.
        PutVarLen(track, static_cast<std::uint32_t>(ms) * 480 / 500);
        // With no status byte here, a reader must carry the note on's 0x90 across the text event
        // to read these bytes as a note on at velocity 0.
        track.insert(track.end(), {'\x3C', '\x00'}); // off, as note on at velocity 0
    } else {
        PutVarLen(track, static_cast<std::uint32_t>(ms) * 480 / 500);
        track.insert(track.end(), {'\x80', '\x3C', '\x40'}); // off
    }
    PutVarLen(track, 0);
    track.insert(track.end(), {'\xFF', '\x2F', '\x00'}); // end of track

    std::vector<char> out{'M', 'T', 'h', 'd'};
    Put32Big(out, 6);
    // Format 0, one track, division 0x01E0 = 480 ticks a quarter note.
    out.insert(out.end(), {'\x00', '\x00', '\x00', '\x01', '\x01', '\xE0'});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    Put32Big(out, static_cast<std::uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    Save(path, out);
}

void WriteGarbage(const std::string& path, std::size_t size)
{
    std::vector<char> out(size);
    // A fixed seed and a linear congruential step give the same bytes on every run.
    std::uint32_t x = 12345;
    for (char& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>((x >> 16) & 0xFF);
    }
    Save(path, out);
}

} // namespace media_test
