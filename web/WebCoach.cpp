#include "WebCoach.h"

#include "CoachTexts.h"
#include "GameState.h"
#include "Page.h"
#include "Rules.h"
#include "Telling.h"
#include "ViewWire.h"

namespace web {

void WebCoach::OnGameEvent(const modProg::GameEvent& event)
{
    using Kind = modProg::GameEventKind;
    recorder_.OnGameEvent(event);
    const bool mine = event.seat == modProg::kHumanSeat;
    if (event.kind == Kind::TurnBegan || (event.kind == Kind::CardPlayed && mine)) {
        ++turn_;
        playersTurn_ = event.kind == Kind::TurnBegan && mine;
    }
    if (event.kind == Kind::MatchBegan) {
        finishedRounds_ = 0;
        finishedRound_.clear();
    }
    // The round is over with its last trick: the look back is there for the
    // player as soon as the round's result is shown.
    if (event.kind == Kind::TrickWon
        && static_cast<int>(recorder_.View().trickWinners.size()) == modProg::kTricksPerRound) {
        finishedRound_ = recorder_.Turns();
        ++finishedRounds_;
    }

    page::CoachState told;
    for (const coach::CoachKey& key : coach::kCoachKeys) {
        told.keys.emplace_back(key.key);
    }
    told.turn = turn_;
    told.playersTurn = playersTurn_;
    told.view = coach::WriteView(recorder_.View());
    for (int row = 0; row < modProg::kHandSlots; ++row) {
        told.rows.push_back(state_.Tefuda[row][modProg::kHumanSeat]);
    }
    told.offTurn = modProg::WhyPlayIsOff(state_, false, false);
    told.lastTrick = coach::LastTrickText(recorder_.View());
    told.goneCards = coach::GoneCardsText(recorder_.View());
    told.rounds = finishedRounds_;
    told.turns = coach::WriteTurns(finishedRound_);
    page::SetCoach(told);
}

} // namespace web
