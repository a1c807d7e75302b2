// Tiny sound files made on the spot, so the tests need no data files.
#pragma once

#include <cstdint>
#include <string>

namespace media_test {

// A 16-bit mono PCM WAV: a sine tone of `ms` milliseconds.
void WriteToneWav(const std::string& path, int ms);

// A Standard MIDI File (format 0): one piano note of `ms` milliseconds.
void WriteOneNoteMidi(const std::string& path, int ms);

// `size` bytes that are no sound file of any kind.
void WriteGarbage(const std::string& path, std::size_t size);

} // namespace media_test
