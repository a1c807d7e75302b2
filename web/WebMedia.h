// Waiting, sound effects and music in the page (module M_Function of the
// desktop, on the browser). The music goes through the desktop's own command
// layer (media/MusicCommands), so the command texts and the states of the
// tune are exactly the desktop's; only the player underneath is the page's
// synthesizer.
#pragma once

#include "EventLoop.h"
#include "MusicCommands.h"
#include "Ports.h"

#include <cstdint>
#include <string>

namespace web {

// The page's audio layer behind the command layer's player interface.
class PageMusicPlayer final : public M_Function::MusicPlayer {
public:
    bool Load(const std::string& path) override;
    bool PlayFromStart() override;
    bool IsPlaying() override;
    void Halt() override;
    void Free() override;
};

class WebMedia final : public modProg::Media {
public:
    explicit WebMedia(EventLoop& events);

    // Returns after at least `ms` milliseconds (divided by the test hook's
    // divisor), handling the player's input and the timers meanwhile, and
    // once more after the time is up. `ms` <= 0 returns at once.
    void Wait(std::int32_t ms) override;
    void PlayWave(const std::string& path, std::int16_t mode) override;
    void PlayMidi(const std::string& path) override;

    // Tick of frmMain's BGM_Check timer: a tune that has played to its end
    // starts again from its beginning.
    void BGM_Check_Timer();

    // Stops the tune and every sound at once; the game is ending.
    void Shutdown();

    // A window timer's or a wait's length as the game runs it: the test
    // hook divides it, never below 1 ms.
    double Scaled(std::int32_t ms) const;

    M_Function::CommandResult SendMusicCommand(const std::string& command) { return commands_.Send(command); }

private:
    EventLoop& events_;
    PageMusicPlayer player_;
    M_Function::MusicCommands commands_;
    int divisor_;
};

} // namespace web
