// The page's event loop as the engine sees it: "process pending window
// events" runs the handlers of the player's queued input and the windows'
// interval timers, and sleeps in between. Sleeping yields to the browser
// (the program is suspended, not spinning) until the next timer is due or
// the player does something.
#pragma once

#include "Page.h"
#include "Ports.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace web {

class InputHandler {
public:
    virtual ~InputHandler() = default;
    virtual void HandleInput(const page::Input& input) = 0;
};

class EventLoop final : public modProg::EventPump {
public:
    void SetInputHandler(InputHandler* handler) { handler_ = handler; }

    // An interval timer, running from now until stopped; `tick` runs inside
    // event processing, never in the middle of the engine's own code.
    int StartTimer(double intervalMs, std::function<void()> tick);
    void StopTimer(int id);

    // Sleeps until at least one event (input or timer) has been handled.
    void ProcessEvents() override;

    // Handles every pending event; when there was none and `blockMs` > 0,
    // sleeps until one arrives or `blockMs` has run out, and handles what came.
    void ProcessPending(double blockMs);

private:
    struct Timer {
        int id;
        double interval;
        double due;
        std::function<void()> tick;
    };

    // Runs the timers that are due and all queued input; false if there was
    // nothing to do.
    bool HandleDue();
    // Milliseconds until the next timer is due, or -1 without timers.
    double UntilNextTimer() const;

    InputHandler* handler_ = nullptr;
    std::vector<Timer> timers_;
    int nextId_ = 1;
};

} // namespace web
