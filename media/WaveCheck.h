// A look at a WAV file's chunk layout before the sound library decodes it.
//
// SDL's WAV reader allocates whatever size a chunk header declares before it
// reads the chunk, so a damaged or hostile 60-byte file can make the game ask
// for gigabytes. A file whose chunks do not fit inside it is not played.
#pragma once

#include <cstddef>
#include <string_view>

namespace M_Function {

// Largest sound or tune file the game reads; its own are a few kilobytes.
constexpr std::size_t kMaxMediaFileBytes = 16u * 1024u * 1024u;

// True when `bytes` is a RIFF/WAVE file whose every chunk lies inside the
// file, with a "fmt " chunk before its "data" chunk.
bool WaveChunksFit(std::string_view bytes);

} // namespace M_Function
