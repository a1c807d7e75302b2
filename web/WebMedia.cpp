/*
 * Carries the engine's media calls to the page: music commands go through commands_ to the page's
 * audio layer via PageMusicPlayer. Waits are shortened by the page's time divisor and keep pumping
 * the event loop while they last.
 */
#include "WebMedia.h"

#include "Page.h"
#include "Timing.h"

namespace web {

bool PageMusicPlayer::Load(const std::string& path) { return page::MusicLoad(path); }
bool PageMusicPlayer::PlayFromStart() { return page::MusicPlayFromStart(); }
bool PageMusicPlayer::IsPlaying() { return page::MusicIsPlaying(); }
void PageMusicPlayer::Halt() { page::MusicHalt(); }
void PageMusicPlayer::Free() { page::MusicFree(); }

// The divisor is read from the page once, here, and used for every later wait and Scaled value.
WebMedia::WebMedia(EventLoop& events) : events_(events), commands_(player_), divisor_(page::TimeDivisor()) {}

double WebMedia::Scaled(std::int32_t ms) const
{
    return modProg::DivideTime(ms, divisor_);
}

void WebMedia::Wait(std::int32_t ms)
{
    // The wait lasts the divided time, and during it each block is handed to ProcessPending, so
    // input and timers keep running.
    modProg::WaitWithEvents(modProg::DivideTime(ms, divisor_), page::Now,
                            [this](double blockMs) { events_.ProcessPending(blockMs); });
}

void WebMedia::PlayWave(const std::string& path, std::int16_t mode)
{
    // A negative mode plays the sound to its end before returning; other modes start it and return
    // at once.
    if (mode < 0) {
        page::PlayWaveToEnd(path);
    } else {
        page::PlayWave(path, mode);
    }
}

void WebMedia::PlayMidi(const std::string& path)
{
    M_Function::PlayTune([this](const std::string& command) { return commands_.Send(command); }, path);
}

void WebMedia::BGM_Check_Timer()
{
    M_Function::RestartTuneIfStopped([this](const std::string& command) { return commands_.Send(command); });
}

void WebMedia::Shutdown()
{
    commands_.CloseAll();
    page::AudioShutdown();
}

} // namespace web
