// The sound device, through SDL2_mixer: one channel for the effects and the
// mixer's music stream for the tune. Opened on first use; when it cannot be
// opened the game stays silent for the rest of the run and nothing is printed.
#pragma once

#include <string>

#include "MusicCommands.h"

namespace M_Function::SdlAudio {

// Opens the device on the first call. False, without trying again, when the
// device could not be opened or has been closed.
bool EnsureOpen();

// Replaces the sounding effect with the WAV file at `path`. loops: 0 plays it
// once, -1 repeats it until replaced. With waitForEnd the call returns when
// the effect has finished. A file that cannot be played just leaves silence.
void PlayEffect(const std::string& path, int loops, bool waitForEnd);

// The player behind the music commands.
MusicPlayer& Music();

// Starts reading the soundfont for the tune on a thread of its own; the
// device still opens on first use. Does nothing once the device is closed.
void PrepareMusic();

// Stops everything and closes the device. Safe to call again and when the
// device was never opened; later calls stay silent.
void Close();

// Lets the next use open the device afresh (tests only).
void AllowReopen();

} // namespace M_Function::SdlAudio
