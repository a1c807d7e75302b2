/*
 * Builds one seat's view of a round from the game's events, and derives the trick in play, its
 * cards, its lead suit and the seat to play from that view alone. Each trick's cards are found by
 * filtering the plays on their trick number, so the derived values always agree with what is
 * stored.
 */
#include "PlayerView.h"

#include <algorithm>

namespace coach {

using modProg::GameEventKind;
using modProg::kHandSlots;
using modProg::kSeats;

int FirstLeader(const PlayerView& view)
{
    // The seat after the dealer leads first; -1 before any deal.
    return view.dealer < 0 ? -1 : (view.dealer + 1) % kSeats;
}

int TrickNumber(const PlayerView& view)
{
    return static_cast<int>(view.trickWinners.size()) + 1;
}

std::vector<Play> TrickPlays(const PlayerView& view, int trick)
{
    std::vector<Play> plays;
    for (const Play& play : view.plays) {
        if (play.trick == trick) {
            plays.push_back(play);
        }
    }
    return plays;
}

std::vector<Play> CurrentTrick(const PlayerView& view)
{
    return TrickPlays(view, TrickNumber(view));
}

int LeadSuit(const PlayerView& view)
{
    const std::vector<Play> trick = CurrentTrick(view);
    return trick.empty() ? -1 : modProg::SuitOf(trick.front().card);
}

int SeatOnTurn(const PlayerView& view)
{
    const std::vector<Play> trick = CurrentTrick(view);
    if (!trick.empty()) {
        return (trick.back().seat + 1) % kSeats;
    }
    // The seat after a trick's winner leads the next one.
    return view.trickWinners.empty() ? FirstLeader(view) : (view.trickWinners.back() + 1) % kSeats;
}

void CoachRecorder::OnGameEvent(const modProg::GameEvent& event)
{
    switch (event.kind) {
    case GameEventKind::MatchBegan:
    case GameEventKind::RoundScored:
        view_.points = event.counts;
        break;
    case GameEventKind::Dealt: {
        // A deal starts a fresh view, but the match points carry over from the previous one.
        const std::array<int, 2> points = view_.points;
        view_ = PlayerView{};
        view_.seat = seat_;
        view_.points = points;
        view_.dealer = event.seat;
        view_.trump = event.suit;
        view_.trumpCard = event.card;
        for (int slot = 0; slot < kHandSlots; ++slot) {
            // The hand is read from the game's slots for this seat, skipping empty ones, and then
            // sorted to keep the ascending order the view promises.
            const CardCode card = game_.Tefuda[slot][seat_];
            if (card != kNoCard) {
                view_.hand.push_back(card);
            }
        }
        std::sort(view_.hand.begin(), view_.hand.end());
        turns_.clear();
        break;
    }
    case GameEventKind::TurnBegan:
        if (event.seat == seat_) {
            // Each of this seat's turns takes a copy of the view before its card is played;
            // CardPlayed then fills in the card.
            turns_.push_back({view_, kNoCard});
        }
        break;
    case GameEventKind::CardPlayed: {
        Play play;
        play.seat = event.seat;
        play.card = event.card;
        // Computed before the push, so the trick number still counts only finished tricks and a
        // trick's first card gets order 1.
        play.trick = TrickNumber(view_);
        play.order = static_cast<int>(CurrentTrick(view_).size()) + 1;
        view_.plays.push_back(play);
        if (event.seat == seat_) {
            std::erase(view_.hand, event.card);
            if (!turns_.empty()) {
                turns_.back().played = event.card;
            }
        }
        break;
    }
    case GameEventKind::TrickWon:
        view_.trickWinners.push_back(event.seat);
        break;
    case GameEventKind::TricksCounted:
        view_.tricks = event.counts;
        break;
    case GameEventKind::LineSaid:
    case GameEventKind::MatchWon:
    case GameEventKind::MessageShown:
        break;
    }
}

} // namespace coach
