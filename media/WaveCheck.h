// A look at a WAV file's chunk layout before the sound library decodes it.
//
// SDL's WAV reader allocates whatever size a chunk header declares before it
// reads the chunk, so a damaged or hostile 60-byte file can make the game ask
// for gigabytes. A file whose chunks do not fit inside it is not played; only
// a data chunk that claims a little more than the file holds is let through.
#pragma once

#include <cstddef>
#include <string_view>

namespace M_Function {

// Largest sound or tune file the game reads; its own are a few kilobytes.
constexpr std::size_t kMaxMediaFileBytes = 16u * 1024u * 1024u;

// How many bytes a data chunk may claim beyond the end of the file: a file
// cut a little short, or a writer that counted a header in, still plays.
constexpr std::size_t kDataShortfallBytes = 4096;

// True when `bytes` is a RIFF/WAVE file, no larger than the cap, whose
// chunks lie inside the file, with a "fmt " chunk before its "data" chunk;
// only the data chunk may run past the end, by kDataShortfallBytes at most.
bool WaveChunksFit(std::string_view bytes);

} // namespace M_Function
