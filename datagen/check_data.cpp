// trevanta_check_data: reads the generated files back and checks what the game
// and its players rely on: the formats the loaders accept, the sizes of the
// pictures, and the lengths and levels of the sounds and the tune.
//
//   trevanta_check_data <data-folder> <splash.bmp>

#include "DataFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counted across all checks; main's exit status is 1 when any check failed.
int failures = 0;

// Reports and counts a failure but lets the caller go on, so later checks on the same file still
// run.
void expect(bool ok, const std::string& file, const std::string& what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), what.c_str());
        ++failures;
    }
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads a little-endian n-byte field: le(b, 0, 2) on bytes 0x34 0x12 gives 0x1234. at() throws
// out_of_range past the end, which main turns into a failure.
std::uint32_t le(const Bytes& b, std::size_t at, int n)
{
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

std::uint32_t be(const Bytes& b, std::size_t at, int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// Baseline JPEG of the given size: walks the markers to the frame header.
void checkJpeg(const std::string& path, int size)
{
    const Bytes b = readFile(path);
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        expect(false, path, "not a JPEG file");
        return;
    }
    // After the start marker, each segment is FF, a marker byte and a two-byte length that counts
    // itself but not the marker, hence the step of 2 + length.
    std::size_t at = 2;
    while (at + 9 < b.size() && b[at] == 0xFF) {
        const int marker = b[at + 1];
        const std::uint32_t length = be(b, at + 2, 2);
        // SOF0 or SOF2 frame header: precision at +4, then height at +5, width at +7 and the
        // component count at +9; three components make a colour picture.
        if (marker == 0xC0 || marker == 0xC2) {
            expect(static_cast<int>(be(b, at + 5, 2)) == size && static_cast<int>(be(b, at + 7, 2)) == size, path,
                   "picture is not " + std::to_string(size) + " x " + std::to_string(size));
            expect(b[at + 9] == 3, path, "not a colour picture");
            return;
        }
        at += 2 + length;
    }
    expect(false, path, "no JPEG frame header");
}

// 16-bit PCM, no longer than `maxSeconds`, not clipped, and fading to silence.
void checkWav(const std::string& path, double maxSeconds)
{
    const Bytes b = readFile(path);
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ") {
        expect(false, path, "not a RIFF WAVE file");
        return;
    }
    // Fixed offsets of the 44-byte header, with the data chunk straight after a 16-byte fmt chunk.
    const auto format = le(b, 20, 2), channels = le(b, 22, 2), rate = le(b, 24, 4), bits = le(b, 34, 2);
    expect(format == 1 && bits == 16, path, "not 16-bit PCM");
    expect(channels == 1 || channels == 2, path, "odd channel count");
    expect(rate == 44100 || rate == 22050, path, "unusual sample rate");
    expect(std::string(b.begin() + 36, b.begin() + 40) == "data", path, "data chunk missing");
    const std::uint32_t dataSize = le(b, 40, 4);
    // The RIFF size leaves out its own 8 header bytes, and the data size must reach exactly to the
    // end of the file.
    expect(44 + dataSize == b.size() && le(b, 4, 4) == b.size() - 8, path, "chunk sizes disagree with the file");
    const std::size_t count = std::min<std::size_t>(dataSize, b.size() - 44) / 2;
    // count is in samples over all channels, so stereo at 44100 needs 88200 of them per second.
    const double seconds = static_cast<double>(count) / (rate * channels);
    expect(seconds > 0.05 && seconds < maxSeconds, path, "length " + std::to_string(seconds) + " s out of range");
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int s = static_cast<std::int16_t>(le(b, 44 + 2 * i, 2));
        peak = std::max(peak, std::abs(s));
    }
    expect(peak > 3000 && peak < 32000, path, "peak " + std::to_string(peak) + " is silent or clipping");
    const int tail = static_cast<std::int16_t>(le(b, 44 + 2 * (count - 1), 2));
    expect(std::abs(tail) < 64, path, "does not end in silence, so it clicks");
}

// Type 1 Standard MIDI File: walks every track, follows the tempo changes and
// checks the length, the percussion channel and that nothing is left sounding.
void checkMidi(const std::string& path, double minSeconds, double maxSeconds)
{
    const Bytes b = readFile(path);
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") {
        expect(false, path, "not a MIDI file");
        return;
    }
    // Header fields: format at 8, track count at 10, division at 12; a division with the top bit
    // set would be SMPTE time rather than ticks per beat.
    expect(be(b, 8, 2) == 1, path, "not a type 1 MIDI file");
    const std::uint32_t tracks = be(b, 10, 2);
    const std::uint32_t division = be(b, 12, 2);
    expect(tracks >= 4, path, "fewer than four tracks");
    expect(division > 0 && division < 0x8000, path, "not in ticks per beat");

    // Tempo in microseconds per beat, keyed by tick and starting at the MIDI default of 500000,
    // which is 120 beats a minute; changes from every track merge here.
    std::map<std::uint32_t, std::uint32_t> tempo = {{0, 500000}};
    std::uint32_t endTick = 0;
    bool drums = false;
    int programs = 0;
    int hanging = 0;
    std::size_t at = 14;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        if (at + 8 > b.size() || std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) != "MTrk") {
            expect(false, path, "track chunk missing");
            return;
        }
        const std::size_t end = at + 8 + be(b, at + 4, 4);
        at += 8;
        std::uint32_t tick = 0;
        int status = 0;
        std::map<int, int> sounding;
        // Variable-length numbers carry seven bits per byte, with the top bit marking that more
        // follow: 0x81 0x00 is 128.
        const auto varLen = [&] {
            std::uint32_t v = 0;
            std::uint8_t c;
            do {
                c = b.at(at++);
                v = (v << 7) | (c & 0x7F);
            } while ((c & 0x80) != 0);
            return v;
        };
        while (at < end) {
            tick += varLen();
            // A data byte without its top bit set reuses the previous status (running status).
            if (b.at(at) & 0x80)
                status = b.at(at++);
            if (status == 0xFF) {
                const int type = b.at(at++);
                const std::uint32_t length = varLen();
                if (type == 0x51)
                    tempo[tick] = be(b, at, 3);
                at += length;
            } else if (status == 0xF0 || status == 0xF7) {
                at += varLen();
            } else {
                const int kind = status & 0xF0, channel = status & 0x0F;
                const int d1 = b.at(at++);
                // Program change and channel pressure carry one data byte; the other channel
                // messages carry two.
                const int d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : b.at(at++);
                // A note-on with velocity 0 is a note-off; keys combine channel and note, so each
                // pitch on each channel is counted separately.
                if (kind == 0x90 && d2 > 0) {
                    ++sounding[channel * 128 + d1];
                    drums = drums || channel == 9;
                } else if (kind == 0x80 || kind == 0x90) {
                    --sounding[channel * 128 + d1];
                } else if (kind == 0xC0) {
                    ++programs;
                }
            }
        }
        // Any pitch whose ons and offs do not balance counts as hanging, whichever way they
        // differ.
        for (const auto& [key, count] : sounding)
            hanging += count != 0 ? 1 : 0;
        endTick = std::max(endTick, tick);
        // Jumps to the chunk's declared end, so any trailing bytes in a track are skipped.
        at = end;
    }
    double seconds = 0;
    // Each tempo lasts until the next change or the end: 960 ticks at 500000 with division 480 add
    // 960 × 500000 / 1e6 / 480 = 1 s.
    for (auto it = tempo.begin(); it != tempo.end() && it->first < endTick; ++it) {
        const auto next = std::next(it);
        const std::uint32_t until = next == tempo.end() ? endTick : std::min(next->first, endTick);
        seconds += static_cast<double>(until - it->first) * it->second / 1e6 / division;
    }
    expect(seconds >= minSeconds && seconds <= maxSeconds, path,
           "lasts " + std::to_string(seconds) + " s, out of range");
    expect(drums, path, "no percussion on channel 10");
    expect(programs >= 3, path, "too few instruments chosen");
    expect(hanging == 0, path, "notes left sounding at the end");
}

// Windows bitmap, 4 bits per pixel, with the standard 16-colour palette.
void checkBmp(const std::string& path, int width, int height)
{
    // Read little-endian, a BMP palette entry's blue, green and red bytes become 0xRRGGBB, the
    // form of these values.
    static const std::uint32_t palette[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    const Bytes b = readFile(path);
    // A 14-byte file header and a 40-byte info header, then 16 four-byte palette entries: 54 + 64.
    if (b.size() < 54 + 64 || b[0] != 'B' || b[1] != 'M') {
        expect(false, path, "not a Windows bitmap");
        return;
    }
    expect(le(b, 2, 4) == b.size(), path, "file size field is wrong");
    expect(le(b, 14, 4) == 40, path, "not a Windows 3 bitmap header");
    expect(static_cast<int>(le(b, 18, 4)) == width && static_cast<int>(le(b, 22, 4)) == height, path,
           "not " + std::to_string(width) + " x " + std::to_string(height));
    expect(le(b, 28, 2) == 4 && le(b, 30, 4) == 0, path, "not uncompressed 4 bits per pixel");
    bool standard = true;
    for (std::size_t i = 0; i < 16; ++i)
        standard = standard && (le(b, 54 + 4 * i, 4) & 0xFFFFFF) == palette[i];
    expect(standard, path, "palette is not the standard 16 colours");
    // Rows are padded to whole 32-bit words: 96 pixels at 4 bits take 384 bits, which is 48 bytes.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 4 + 31) / 32 * 4;
    // Pixel data starts at the offset stored at 10 and must run exactly to the end of the file.
    expect(le(b, 10, 4) + rowBytes * static_cast<std::uint32_t>(height) == b.size(), path, "pixel data size");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: trevanta_check_data <data-folder> <splash.bmp>\n", stderr);
        return 2;
    }
    const std::string data = std::string(argv[1]) + "/";
    // A file cut short makes the readers run off its end: that is a failure too.
    const auto guarded = [](const std::string& path, auto check) {
        try {
            check(path);
        } catch (const std::out_of_range&) {
            expect(false, path, "ends in the middle of its data");
        }
    };
    // Each picture with its larger drawings.
    using namespace modProg::DataFiles;
    // Scale 1 is the base picture; the larger scales checked are those listed in kLargerScales.
    std::vector<int> scales{1};
    scales.insert(scales.end(), std::begin(kLargerScales), std::end(kLargerScales));
    for (int scale : scales) {
        // Larger drawings are found through LargerName and expected in proportion: a 100 x 100
        // portrait at scale 2 must be 200 x 200.
        const auto named = [scale](const std::string& path) { return scale == 1 ? path : LargerName(path, scale); };
        for (const char* name : {kLisia, kZolta, kTokimaru, kPlayer})
            guarded(named(data + name), [scale](const std::string& p) { checkJpeg(p, 100 * scale); });
        guarded(named(argv[2]), [scale](const std::string& p) { checkBmp(p, 96 * scale, 128 * scale); });
    }
    // The card sound must be shorter than 0.3 s and the trick sound shorter than 0.5 s; the tune
    // must last 60 to 90 s.
    guarded(data + kCardSound, [](const std::string& p) { checkWav(p, 0.3); });
    guarded(data + kTrickSound, [](const std::string& p) { checkWav(p, 0.5); });
    guarded(data + kTune, [](const std::string& p) { checkMidi(p, 60.0, 90.0); });
    return failures == 0 ? 0 : 1;
}
