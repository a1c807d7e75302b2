// How long the game's timed windows last, and how every wait keeps the
// windows live: the same in every front-end.
#pragma once

#include <cstdint>

namespace modProg {

// frmInit, the splash, closes itself this long after it was created.
inline constexpr std::int32_t kSplashMs = 3000;
// frmTalkMsg closes itself this long after it was created (not shown).
inline constexpr std::int32_t kTalkMs = 1500;
// The engine's pauses: before the deal's message, after every card, a
// computer's thought before it plays, and each half of a winning card's
// flash (three flashes a trick).
inline constexpr std::int32_t kBeforeDealMessageMs = 1000;
inline constexpr std::int32_t kAfterPlayMs = 1000;
inline constexpr std::int32_t kComThinkMs = 500;
inline constexpr std::int32_t kFlashHalfMs = 500;
// frmMain's BGM_Check timer: how often a tune that has ended is restarted.
inline constexpr std::int32_t kBgmCheckMs = 1000;
// frmMsg takes no confirming press this soon after it appeared: a double
// tap or a key held a moment too long must not skip a message unread.
inline constexpr std::int32_t kMessageGuardMs = 300;

// The tests run the game's clock faster: a length divided by `divisor`,
// never below 1 ms; a length <= 0 stays as it is.
constexpr std::int32_t DivideTime(std::int32_t ms, int divisor)
{
    if (divisor <= 1 || ms <= 0)
        return ms;
    const std::int32_t divided = ms / divisor;
    return divided > 0 ? divided : 1;
}

// Returns after at least `ms` milliseconds of the clock `now`, handling the
// window events throughout: `handlePending(blockMs)` handles whatever is
// pending and, when nothing was, may sleep up to `blockMs` for an event.
// The clock is read before the events are handled, so the last pass handles
// them once more after the time is up. `ms` <= 0 returns at once, handling
// nothing. The clock's own type does the arithmetic: an unsigned counter
// that wraps during a wait still measures it rightly.
template <class Now, class HandlePending>
void WaitWithEvents(std::int32_t ms, Now now, HandlePending handlePending)
{
    using Tick = decltype(now());
    if (ms <= 0)
        return;
    const Tick duration = static_cast<Tick>(ms);
    const Tick start = now();
    Tick elapsed = 0;
    while (elapsed < duration) {
        elapsed = static_cast<Tick>(now() - start);
        handlePending(elapsed < duration ? static_cast<Tick>(duration - elapsed) : Tick{0});
    }
}

} // namespace modProg
