// The sound device of these tests plays into nothing, unless the caller (or
// a test) picks another driver. Set before main, ahead of any use of SDL.
#include <cstdlib>

namespace {
const int g_dummyAudio = ::setenv("SDL_AUDIODRIVER", "dummy", 0);
} // namespace
