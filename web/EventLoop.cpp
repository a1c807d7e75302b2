#include "EventLoop.h"

#include <algorithm>

namespace web {

int EventLoop::StartTimer(double intervalMs, std::function<void()> tick)
{
    const int id = nextId_++;
    timers_.push_back(Timer{id, intervalMs, page::Now() + intervalMs, std::move(tick)});
    return id;
}

void EventLoop::StopTimer(int id)
{
    std::erase_if(timers_, [id](const Timer& timer) { return timer.id == id; });
}

double EventLoop::UntilNextTimer() const
{
    if (timers_.empty()) {
        return -1;
    }
    double due = timers_.front().due;
    for (const Timer& timer : timers_) {
        due = std::min(due, timer.due);
    }
    return std::max(0.0, due - page::Now());
}

bool EventLoop::HandleDue()
{
    bool handled = false;

    // A tick may stop or start timers (a window closing itself), so the due
    // ones are picked first and looked up again before each runs.
    const double now = page::Now();
    std::vector<int> due;
    for (const Timer& timer : timers_) {
        if (timer.due <= now) {
            due.push_back(timer.id);
        }
    }
    for (const int id : due) {
        const auto timer = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
        if (timer == timers_.end()) {
            continue;
        }
        // The next tick counts from this one, however late this one came.
        timer->due = now + timer->interval;
        const std::function<void()> tick = timer->tick;
        tick();
        handled = true;
    }

    page::Input input;
    while (page::TakeInput(input)) {
        if (handler_ != nullptr) {
            handler_->HandleInput(input);
        }
        handled = true;
    }
    return handled;
}

void EventLoop::ProcessEvents()
{
    while (!HandleDue()) {
        page::Sleep(UntilNextTimer());
    }
}

void EventLoop::ProcessPending(double blockMs)
{
    if (HandleDue() || blockMs <= 0) {
        return;
    }
    const double untilTimer = UntilNextTimer();
    page::Sleep(untilTimer < 0 ? blockMs : std::min(blockMs, untilTimer));
    HandleDue();
}

} // namespace web
