#include "AudioSpy.h"

#include <fluidsynth.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool g_watching = false;
// The game points stderr at /dev/null around its calls into the sound
// libraries; the spy keeps its own copy of the real one.
int g_noteFd = -1;

void Note(const char* line, unsigned long length)
{
    [[maybe_unused]] const auto written = ::write(g_noteFd, line, length);
}

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

namespace trevanta::test {

void WatchAudioShutdown()
{
    if (g_noteFd < 0)
        g_noteFd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    g_watching = true;
}

} // namespace trevanta::test

extern "C" {

void delete_fluid_player(fluid_player_t* player)
{
    static const auto real = Real<void (*)(fluid_player_t*)>("delete_fluid_player");
    if (g_watching && player != nullptr && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
        static const char line[] = "audio: music halted while playing\n";
        Note(line, sizeof line - 1);
    }
    real(player);
}

void Mix_CloseAudio(void)
{
    static const auto real = Real<void (*)()>("Mix_CloseAudio");
    if (g_watching) {
        static const char line[] = "audio: device closed\n";
        Note(line, sizeof line - 1);
    }
    real();
}

} // extern "C"
