// How long a Standard MIDI File plays, read from the file itself.
//
// The synthesiser keeps reporting a tune as playing until the last note has
// faded to nothing, seconds after the file's own end. The tune's real end,
// the moment after its last event, comes from here instead.
#pragma once

#include <optional>
#include <string_view>

namespace M_Function {

// Milliseconds from the start to the last event of the longest track, or
// nothing when `bytes` is not a MIDI file we can read through.
std::optional<double> MidiLengthMs(std::string_view bytes);

} // namespace M_Function
