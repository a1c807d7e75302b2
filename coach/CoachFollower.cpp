/*
 * Keeps the coach's running state from the game's events: a turn counter, whether the player is on
 * turn, and the turns of the round just finished.
 */
#include "CoachFollower.h"

#include "Rules.h"

namespace coach {

void CoachFollower::OnGameEvent(const modProg::GameEvent& event)
{
    using Kind = modProg::GameEventKind;
    // The recorder goes first, so View() below already counts this trick's winner.
    recorder_.OnGameEvent(event);
    const bool mine = event.seat == modProg::kHumanSeat;
    if (event.kind == Kind::TurnBegan || (event.kind == Kind::CardPlayed && mine)) {
        ++turn_;
        playersTurn_ = event.kind == Kind::TurnBegan && mine;
    }
    if (event.kind == Kind::MatchBegan) {
        // The last match's rounds are not this one's to look back at.
        finishedRounds_ = 0;
        finishedRound_.clear();
    }
    if (event.kind == Kind::TrickWon && static_cast<int>(View().trickWinners.size()) == modProg::kTricksPerRound) {
        finishedRound_ = recorder_.Turns();
        ++finishedRounds_;
    }
}

} // namespace coach
