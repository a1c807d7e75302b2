#include "WebMedia.h"

#include "Page.h"

namespace web {

bool PageMusicPlayer::Load(const std::string& path) { return page::MusicLoad(path); }
bool PageMusicPlayer::PlayFromStart() { return page::MusicPlayFromStart(); }
bool PageMusicPlayer::IsPlaying() { return page::MusicIsPlaying(); }
void PageMusicPlayer::Halt() { page::MusicHalt(); }
void PageMusicPlayer::Free() { page::MusicFree(); }

WebMedia::WebMedia(EventLoop& events) : events_(events), commands_(player_), divisor_(page::TimeDivisor()) {}

double WebMedia::Scaled(std::int32_t ms) const
{
    if (divisor_ == 1 || ms <= 0) {
        return ms;
    }
    const std::int32_t scaled = ms / divisor_;
    return scaled > 0 ? scaled : 1;
}

void WebMedia::Wait(std::int32_t ms)
{
    if (ms <= 0) {
        return;
    }
    const double duration = Scaled(ms);
    const double start = page::Now();
    double elapsed = 0;
    // The clock is read before the events are handled, so the last pass
    // handles them once more after the time is up.
    while (elapsed < duration) {
        elapsed = page::Now() - start;
        events_.ProcessPending(elapsed < duration ? duration - elapsed : 0);
    }
}

void WebMedia::PlayWave(const std::string& path, std::int16_t mode)
{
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
