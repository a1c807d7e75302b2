// A small program for the tests that must run a separate executable:
//   media_probe appdir             prints AppDir()
//   media_probe play <wav> <mid>   plays an effect and a tune for a moment
//   media_probe render <mid> <ms>  plays a tune once to its end, lets it ring
//                                  on for <ms>, and closes the device (with
//                                  SDL's disk driver: a render to compare)
//   media_probe latency <mid>      how long from PlayMidi to the tune's first
//                                  audible sample, three starts in a row
#include <QCoreApplication>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "M_Function.h"
#include "M_FunctionTesting.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set from SDL's audio thread: when the first mixed sample above -60 dBFS
// was due to sound.
std::atomic<bool> g_heard{false};
std::atomic<Clock::rep> g_heardAt{0};
int g_rate = 44100;

void Listen(void*, Uint8* stream, int length)
{
    const Clock::time_point mixedAt = Clock::now();
    if (g_heard.load()) {
        return;
    }
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int count = length / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < count; ++i) {
        if (samples[i] > 33 || samples[i] < -33) {
            const auto offset = std::chrono::microseconds(static_cast<long long>(i / 2) * 1000000 / g_rate);
            g_heardAt = (mixedAt + offset).time_since_epoch().count();
            g_heard = true;
            return;
        }
    }
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void MeasureLatency(const std::string& tune)
{
    // As the game does: the soundfont is read behind the splash.
    M_Function::PrepareMusic();
    M_Function::Wait(300);
    M_Function::PlayWave("", 1); // opens the device, as the game's first sound would
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&g_rate, &format, &channels);
    Mix_SetPostMix(Listen, nullptr);
    for (int start = 1; start <= 3; ++start) {
        g_heard = false;
        const Clock::time_point asked = Clock::now();
        M_Function::PlayMidi(tune);
        const Clock::time_point returned = Clock::now();
        for (int i = 0; i < 200 && !g_heard.load(); ++i) {
            M_Function::Wait(5);
        }
        const Clock::time_point heard{Clock::duration{g_heardAt.load()}};
        std::printf("start %d: PlayMidi returned after %.2f ms; first audible sample due %.2f ms after the call%s\n",
                    start, Ms(returned - asked), Ms(heard - asked), g_heard.load() ? "" : " (never heard)");
        M_Function::PlayMidi("");
        M_Function::Wait(300);
    }
    Mix_SetPostMix(nullptr, nullptr);
    M_Function::Shutdown();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "appdir") {
        std::printf("%s\n", M_Function::AppDir().c_str());
        return 0;
    }
    if (command == "play" && argc == 4) {
        M_Function::PlayWave(argv[2], 1);
        M_Function::PlayMidi(argv[3]);
        M_Function::Wait(300);
        M_Function::BGM_Check_Timer();
        M_Function::PlayMidi("");
        M_Function::Shutdown();
        M_Function::Shutdown();
        return 0;
    }
    if (command == "render" && argc == 4) {
        M_Function::PlayMidi(argv[2]);
        while (M_Function::Testing::SendMusicCommand("status midifile mode").reply == "playing") {
            M_Function::Wait(10);
        }
        M_Function::Wait(std::atoi(argv[3]));
        M_Function::Shutdown();
        return 0;
    }
    if (command == "latency" && argc == 3) {
        MeasureLatency(argv[2]);
        return 0;
    }
    std::fprintf(stderr, "usage: media_probe appdir | play <wav> <mid> | render <mid> <ms> | latency <mid>\n");
    return 2;
}
