// Watches the end path at the sound library's door: the test executable
// puts its own Mix_HaltMusic and Mix_CloseAudio in front of SDL_mixer's,
// notes each call on stderr while switched on, and passes it on.
#pragma once

namespace trevanta::test {

// From now on, until the process ends, the spy writes
//   "audio: music halted while playing"  when a sounding tune is stopped,
//   "audio: device closed"               when the device is closed.
void WatchAudioShutdown();

} // namespace trevanta::test
