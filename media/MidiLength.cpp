/*
 * Measures a Standard MIDI File's playing time in milliseconds by walking it with a bounds-checked
 * cursor. MidiLengthMs checks the header and hands each MTrk chunk to ReadTrack through a Reader
 * limited to that chunk. Across all tracks it collects the latest event tick and every tempo
 * change. It then turns ticks into time, by frames for a time-code division or piece by piece over
 * the sorted tempo changes. Any truncated or malformed structure makes the whole answer nothing.
 */
#include "MidiLength.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace M_Function {
namespace {

constexpr std::uint32_t kDefaultMicrosPerQuarter = 500000; // 120 beats a minute

// A cursor over bytes_ from pos_ up to end_: every read checks the end first, so pos_ never passes
// end_ and a short file fails instead of reading beyond it.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t pos, std::size_t end) : bytes_(bytes), pos_(pos), end_(end) {}

    bool AtEnd() const { return pos_ >= end_; }
    std::size_t Pos() const { return pos_; }

    bool Byte(std::uint32_t& value)
    {
        if (pos_ >= end_) {
            return false;
        }
        value = static_cast<unsigned char>(bytes_[pos_++]);
        return true;
    }

    // Big-endian: Big(2) over 0x01 0xE0 gives 480.
    bool Big(int count, std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            std::uint32_t b = 0;
            if (!Byte(b)) {
                return false;
            }
            value = (value << 8) | b;
        }
        return true;
    }

    // Variable-length quantity: at most four bytes of seven bits.
    bool VarLen(std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint32_t b = 0;
            if (!Byte(b)) {
                return false;
            }
            // Example: 0x81 0x00 gives 128; a fourth byte that still has its high bit set fails.
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }

    bool Skip(std::uint32_t count)
    {
        // Because pos_ never exceeds end_, end_ - pos_ cannot wrap.
        if (count > end_ - pos_) {
            return false;
        }
        pos_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_;
    std::size_t end_;
};

using Tempo = std::pair<std::uint64_t, std::uint32_t>; // tick, microseconds per quarter note

// Walks one track; its last tick goes to `lastTick`, tempo changes to `tempos`.
bool ReadTrack(Reader track, std::uint64_t& lastTick, std::vector<Tempo>& tempos)
{
    std::uint64_t tick = 0;
    // Zero means no running status is in force; meta and system-exclusive events clear it, and
    // channel messages set it.
    std::uint32_t running = 0;
    while (!track.AtEnd()) {
        std::uint32_t delta = 0;
        std::uint32_t status = 0;
        if (!track.VarLen(delta) || !track.Byte(status)) {
            return false;
        }
        tick += delta;
        if (status < 0x80) {
            // Running status: this byte was already the first data byte.
            if (running == 0) {
                return false;
            }
            // Program change and channel pressure carry one data byte, which was just read as
            // status; the other channel messages carry two, so one remains.
            const std::uint32_t dataBytes = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 0 : 1;
            if (!track.Skip(dataBytes)) {
                return false;
            }
        } else if (status == 0xFF) {
            running = 0;
            std::uint32_t type = 0;
            std::uint32_t length = 0;
            if (!track.Byte(type) || !track.VarLen(length)) {
                return false;
            }
            // A set-tempo event records its three-byte microseconds per quarter note at the
            // current tick; a set-tempo of any other length is skipped unrecorded.
            if (type == 0x51 && length == 3) {
                std::uint32_t micros = 0;
                if (!track.Big(3, micros)) {
                    return false;
                }
                tempos.emplace_back(tick, micros);
            } else if (!track.Skip(length)) {
                return false;
            }
            // End of track stops the walk even if bytes remain in the chunk.
            if (type == 0x2F) {
                break;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            std::uint32_t length = 0;
            if (!track.VarLen(length) || !track.Skip(length)) {
                return false;
            }
        } else if (status >= 0xF0) {
            // Status bytes F1 to FE are refused in a track.
            return false;
        } else {
            running = status;
            const std::uint32_t dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (!track.Skip(dataBytes)) {
                return false;
            }
        }
    }
    lastTick = std::max(lastTick, tick);
    return true;
}

} // namespace

std::optional<double> MidiLengthMs(std::string_view bytes)
{
    Reader file(bytes, 0, bytes.size());
    std::uint32_t id = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t division = 0;
    if (!file.Big(4, id) || id != 0x4D546864 /* MThd */ || !file.Big(4, headerLength) || headerLength < 6
        || !file.Big(2, format) || !file.Big(2, trackCount) || !file.Big(2, division)
        || !file.Skip(headerLength - 6)) {
        return std::nullopt;
    }
    if (format > 2 || trackCount == 0 || division == 0) {
        return std::nullopt;
    }

    std::uint64_t lastTick = 0;
    std::vector<Tempo> tempos;
    std::uint32_t tracksRead = 0;
    // Stops once the header's count of tracks has been read; later chunks are ignored.
    while (!file.AtEnd() && tracksRead < trackCount) {
        std::uint32_t chunkId = 0;
        std::uint32_t chunkLength = 0;
        if (!file.Big(4, chunkId) || !file.Big(4, chunkLength)) {
            return std::nullopt;
        }
        const std::size_t chunkStart = file.Pos();
        // The file cursor skips the whole chunk first, so a chunk longer than the file fails and
        // the track reader's bounds stay inside the bytes.
        if (!file.Skip(chunkLength)) {
            return std::nullopt;
        }
        // Unknown chunks are passed over and not counted as tracks.
        if (chunkId != 0x4D54726B /* MTrk */) {
            continue;
        }
        if (!ReadTrack(Reader(bytes, chunkStart, chunkStart + chunkLength), lastTick, tempos)) {
            return std::nullopt;
        }
        ++tracksRead;
    }
    if (tracksRead == 0) {
        return std::nullopt;
    }

    // Example: division 0xE728 gives 25 frames of 40 ticks, 1000 ticks a second, so tick 5000 is
    // 5000 ms.
    if ((division & 0x8000) != 0) {
        // Time code: frames a second in the high byte (negated), ticks a frame in the low byte.
        const int framesPerSecond = -static_cast<std::int8_t>(static_cast<std::uint8_t>(division >> 8));
        const auto ticksPerFrame = static_cast<double>(division & 0xFF);
        if (framesPerSecond <= 0 || ticksPerFrame == 0) {
            return std::nullopt;
        }
        return static_cast<double>(lastTick) * 1000.0 / (framesPerSecond * ticksPerFrame);
    }

    // The stable sort keeps file order among changes at one tick, so the last one read there is
    // the one in force.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.first < b.first; });
    const auto ticksPerQuarter = static_cast<double>(division);
    double ms = 0;
    std::uint64_t tick = 0;
    std::uint32_t micros = kDefaultMicrosPerQuarter;
    // Each span runs at the tempo before it. Example: division 480, lastTick 960, one change to
    // 250000 at tick 480: 500 ms at the default plus 250 ms gives 750 ms.
    for (const Tempo& change : tempos) {
        if (change.first >= lastTick) {
            break;
        }
        ms += static_cast<double>(change.first - tick) * micros / ticksPerQuarter / 1000.0;
        tick = change.first;
        micros = change.second;
    }
    ms += static_cast<double>(lastTick - tick) * micros / ticksPerQuarter / 1000.0;
    return ms;
}

} // namespace M_Function
