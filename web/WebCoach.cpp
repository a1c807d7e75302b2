/*
 * Keeps the page's coach in step with the game: each engine event goes first to the follower, then
 * a full CoachState is rebuilt from the follower and the shared game state and sent to the page.
 * Nothing is sent incrementally, so the page always holds one whole snapshot.
 */
#include "WebCoach.h"

#include "CoachTexts.h"
#include "GameState.h"
#include "Page.h"
#include "Telling.h"
#include "ViewWire.h"

namespace web {

void WebCoach::OnGameEvent(const modProg::GameEvent& event)
{
    // Must come first so that Turn, View and the finished rounds read below already include this
    // event.
    follower_.OnGameEvent(event);

    page::CoachState told;
    for (const coach::CoachKey& key : coach::kCoachKeys) {
        told.keys.emplace_back(key.key);
    }
    told.turn = follower_.Turn();
    told.playersTurn = follower_.PlayersTurn();
    told.view = coach::WriteView(follower_.View());
    // Each hand slot's card for the human seat, read from the shared state, one per row of the
    // hand list.
    for (int row = 0; row < modProg::kHandSlots; ++row) {
        told.rows.push_back(state_.Tefuda[row][modProg::kHumanSeat]);
    }
    told.offTurn = modProg::WhyPlayIsOff(state_, false, false);
    told.lastTrick = coach::LastTrickText(follower_.View());
    told.goneCards = coach::GoneCardsText(follower_.View());
    told.rounds = follower_.FinishedRounds();
    told.turns = coach::WriteTurns(follower_.FinishedRound());
    page::SetCoach(told);
}

} // namespace web
