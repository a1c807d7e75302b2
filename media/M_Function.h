// Waiting, sound effects, music and the program's folder (module M_Function).
//
// Everything here is called on the window thread. Failures are silent by design:
// a missing or broken sound file, no sound card or no soundfont leaves the
// game quiet and lets it go on.
#pragma once

#include <cstdint>
#include <string>

namespace M_Function {

// Pauses at least `ms` milliseconds while the windows stay live: pending
// window events are handled throughout, and once more after the time is up.
// `ms` <= 0 returns at once without handling any event.
void Wait(std::int32_t ms);

// Starts a sound effect. mode 0: loop until replaced; > 0: once; < 0: once,
// returning when it has ended. A new effect cuts off the one still sounding.
void PlayWave(const std::string& path, std::int16_t mode);

// "" stops and closes the tune; a path stops, closes, opens that file and
// plays it from its beginning.
void PlayMidi(const std::string& path);

// Builds the synthesiser and reads its soundfont on a thread of its own, so
// that the first tune starts at once instead of a tenth of a second late.
// Call it once, early (before the splash); without it the first tune builds
// them itself. Opens no sound device and prints nothing.
void PrepareMusic();

// Tick of frmMain's BGM_Check timer: a tune that has played to its end is
// started again from its beginning.
void BGM_Check_Timer();

// The folder of the program's executable (the real file), ending in "/".
std::string AppDir();

// Stops all sound and closes the audio device; used right before the
// program ends at once.
void Shutdown();

} // namespace M_Function
