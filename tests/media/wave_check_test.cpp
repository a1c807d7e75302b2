/*
 * Checks WaveChunksFit against hand-built RIFF/WAVE byte strings. Le32 and Chunk assemble
 * little-endian chunk headers whose declared size may differ from the bytes present. Riff wraps
 * the chunks with a correct overall size, and one table pairs each layout with the answer
 * expected. The cases cover short files, files declaring far more than they hold, the size cap,
 * missing or overrunning chunks, wrong signatures and empty input.
 */
#include "WaveCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Low byte first, as RIFF sizes are stored; e.g. 206 becomes the bytes 0xCE, 0, 0, 0.
std::string Le32(std::uint32_t v)
{
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff), static_cast<char>((v >> 16) & 0xff),
            static_cast<char>((v >> 24) & 0xff)};
}

std::string Chunk(const std::string& id, const std::string& body, std::uint32_t declared)
{
    // An odd body gets one zero pad byte that the declared size leaves out, so Chunk("LIST",
    // "abc") is 8 + 3 + 1 = 12 bytes; the checker must step over the pad to find the next chunk.
    return id + Le32(declared) + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

// The honest form: the declared size equals the body length.
std::string Chunk(const std::string& id, const std::string& body)
{
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// 8 kHz mono 16-bit PCM format block.
const std::string kFormat = std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);

std::string Riff(const std::string& chunks)
{
    // The 4 counts the "WAVE" tag, which lies inside the size the RIFF header declares.
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

struct WaveCase {
    const char* name;
    std::string bytes;
    bool fits;
};

TEST(WaveChunksFit, AcceptsOnlyFilesWhoseChunksLieInside)
{
    const std::string samples(200, '\x10');
    // The pair 200 + 4096 and 200 + 4097 pins the allowed shortfall to exactly 4096 bytes.
    const WaveCase cases[] = {
        {"plain file", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples)), true},
        {"odd chunk padded before data", Riff(Chunk("fmt ", kFormat) + Chunk("LIST", "abc") + Chunk("data", samples)), true},
        // The file cut a little short: the samples there still play.
        {"data claims 6 bytes more than the file holds", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples, 206)), true},
        {"data claims 4 KiB more", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples, 200 + 4096)), true},
        {"data claims 4 KiB and a byte more", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples, 200 + 4097)), false},
        {"data declares 1 MB after 200 bytes", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples, 1u << 20)), false},
        {"over the size cap", Riff(Chunk("fmt ", kFormat) + Chunk("data", std::string(M_Function::kMaxMediaFileBytes, '\x10'))), false},
        {"data declares 2.4 GB", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples, 0x92929292u)), false},
        {"data declares 4 GB", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples, 0xffffffffu)), false},
        {"format chunk runs past the end", Riff(Chunk("fmt ", kFormat, 0x7fffffffu)), false},
        {"data without format", Riff(Chunk("data", samples)), false},
        {"no data chunk", Riff(Chunk("fmt ", kFormat)), false},
        {"cut inside a chunk header", Riff(Chunk("fmt ", kFormat) + "dat"), false},
        {"not RIFF", "RIFX" + Riff(Chunk("fmt ", kFormat) + Chunk("data", samples)).substr(4), false},
        {"not WAVE", Riff(Chunk("fmt ", kFormat) + Chunk("data", samples)).replace(8, 4, "AVI "), false},
        {"empty", "", false},
    };
    // The streamed name tells which row failed, since every row shares one assertion.
    for (const WaveCase& c : cases) {
        EXPECT_EQ(M_Function::WaveChunksFit(c.bytes), c.fits) << c.name;
    }
}

} // namespace
