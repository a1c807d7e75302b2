#include "WaveCheck.h"

#include <cstdint>

namespace M_Function {
namespace {

std::uint32_t ReadLe32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

} // namespace

bool WaveChunksFit(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.size() > kMaxMediaFileBytes || bytes.substr(0, 4) != "RIFF"
        || bytes.substr(8, 4) != "WAVE") {
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t length = ReadLe32(bytes, at + 4);
        const std::uint64_t end = at + 8 + length;
        if (id == "data") {
            // SDL plays the samples that are there when the data chunk
            // claims a little more than the file holds.
            return haveFormat && end <= bytes.size() + kDataShortfallBytes;
        }
        if (end > bytes.size()) {
            return false;
        }
        if (id == "fmt ") {
            haveFormat = true;
        }
        at = static_cast<std::size_t>(end + (length & 1u)); // chunks are padded to even sizes
    }
    return false;
}

} // namespace M_Function
