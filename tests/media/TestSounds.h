// Tiny sound files made on the spot, so the tests need no data files.
#pragma once

#include <cstdint>
#include <string>

namespace media_test {

// A 16-bit mono PCM WAV: a sine tone of `ms` milliseconds. Its data chunk
// claims `missingBytes` more than the file holds.
void WriteToneWav(const std::string& path, int ms, std::uint32_t missingBytes = 0);

// A Standard MIDI File (format 0): one piano note of `ms` milliseconds.
// With `runningStatusAfterMeta`, a text event comes between the note's start
// and its end, which is then written in running status.
void WriteOneNoteMidi(const std::string& path, int ms, bool runningStatusAfterMeta = false);

// `size` bytes that are no sound file of any kind.
void WriteGarbage(const std::string& path, std::size_t size);

} // namespace media_test
