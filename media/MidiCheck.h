// Whether the synthesiser's own MIDI file reader takes a file.
//
// FluidSynth reads a tune only once it starts to play it, on the sound
// device's thread, and a file it cannot read then just ends at once. The
// music player asks here first, so that such a file is never "open".
#pragma once

#include <string_view>

namespace M_Function {

// True when FluidSynth's MIDI file reader reads `bytes` through: a Standard
// MIDI File it would play. Renders nothing and needs no sound device.
bool FluidSynthReadsMidi(std::string_view bytes);

} // namespace M_Function
