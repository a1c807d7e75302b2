// What the windows need from the system: ending the program from inside any
// wait, turning termination signals into that same ending, the one-instance
// rule, and the adapters that let the engine wait, sound and draw lots.
#pragma once

#include "Ports.h"

#include <QByteArray>
#include <QLocalServer>

#include <cstdint>

namespace trevanta {

// The music stops, the sound device is closed, and the process ends with
// status 0 without unwinding whatever nested wait it is in.
[[noreturn]] void EndProgram();

// SIGTERM, SIGINT and SIGHUP end the program as a close of its window does,
// once the window thread next handles events.
void WatchTerminationSignals();

// On a Wayland desktop that also offers X11 (XWayland) the game asks Qt for
// X11, where its windows open where they were designed to; without XWayland,
// or when the user has chosen a platform (QT_QPA_PLATFORM or -platform), Qt
// chooses as usual. Call before the application object is made.
void PreferX11OnWayland(int argc, char* argv[]);
bool ShouldPreferX11(bool platformChosen, const QByteArray& waylandDisplay, const QByteArray& sessionType,
                     const QByteArray& display);

// Held for the whole run: true when this is the only running copy of the
// game for this user. The claim vanishes with the process, however it ends.
class SingleInstance {
public:
    bool Claim();

private:
    QLocalServer server_;
};

// Tests run the game's clock faster; the game itself never calls this.
void SetTimeDivisor(int divisor);
std::int32_t ScaledMs(std::int32_t ms);

// One pass of the window thread's events; sleeps until at least one arrives.
class QtEventPump final : public modProg::EventPump {
public:
    void ProcessEvents() override;
};

class MediaAdapter final : public modProg::Media {
public:
    void Wait(std::int32_t ms) override;
    void PlayWave(const std::string& path, std::int16_t mode) override;
    void PlayMidi(const std::string& path) override;
};

} // namespace trevanta
