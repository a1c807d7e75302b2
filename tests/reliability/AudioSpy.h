// Watches the end path at the sound libraries' door: the test executable
// puts its own delete_fluid_player and Mix_CloseAudio in front of
// FluidSynth's and SDL_mixer's, notes each call on stderr while switched on,
// and passes it on.
#pragma once

namespace trevanta::test {

// From now on, until the process ends, the spy writes
//   "audio: music halted while playing"  when the player of a sounding tune
//                                        is dropped,
//   "audio: device closed"               when the device is closed.
void WatchAudioShutdown();

} // namespace trevanta::test
