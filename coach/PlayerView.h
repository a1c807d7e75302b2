// What the player at seat 3 (or, for the simulator, any one seat) can know of
// the round, and nothing more: the own hand, the cards played (by whom, in
// which trick and order), the trump and the card that named it, the counts,
// the points, the dealer. It holds no other seat's hand and no way to reach
// one (no game state, no pointer), so whatever is worked out from it is
// worked out from what the player saw.
#pragma once

#include "Events.h"
#include "GameState.h"

#include <array>
#include <vector>

namespace coach {

using modProg::CardCode;
using modProg::kNoCard;

struct Play {
    int seat = -1;
    CardCode card = kNoCard;
    int trick = 0; // 1..13
    int order = 0; // 1..4 within its trick

    friend bool operator==(const Play&, const Play&) = default;
};

struct PlayerView {
    std::vector<CardCode> hand;     // the player's own cards, ascending
    std::vector<Play> plays;        // every card played this round, in order
    std::vector<int> trickWinners;  // the seat that took each finished trick
    int trump = -1;
    int dealer = -1;
    // The dealer's last dealt card, named when the trump was announced: the
    // dealer holds it until it is played.
    CardCode trumpCard = kNoCard;
    std::array<int, 2> tricks{}; // this round's counts: Red, Black
    std::array<int, 2> points{}; // the match: Red, Black
    int seat = modProg::kHumanSeat; // whose view: the player's, unless told

    friend bool operator==(const PlayerView&, const PlayerView&) = default;
};

// What follows from the view, worked out rather than stored twice.
int FirstLeader(const PlayerView& view);
int TrickNumber(const PlayerView& view);            // the trick in play, 1..13 (14 after the last)
std::vector<Play> CurrentTrick(const PlayerView& view); // its cards so far, in play order
int LeadSuit(const PlayerView& view);               // -1 before its first card
int SeatOnTurn(const PlayerView& view);
std::vector<Play> TrickPlays(const PlayerView& view, int trick);

// Builds the player's view from the game's events. The events tell every
// card played; the player's own hand, which the hand list shows and no event
// carries, is read from seat 3's slots at the deal; the deal's event names
// the card that named the trump (the dealer's last dealt card).
class CoachRecorder final : public modProg::GameListener {
public:
    explicit CoachRecorder(const modProg::GameState& game, int seat = modProg::kHumanSeat) : game_(game), seat_(seat)
    {
    }

    void OnGameEvent(const modProg::GameEvent& event) override;

    const PlayerView& View() const { return view_; }

    // Each of the seat's turns this round: the view as the turn began and
    // the card then played. Kept after the round ends, for the look back,
    // until the next deal.
    struct Turn {
        PlayerView view;
        CardCode played = kNoCard;
    };
    const std::vector<Turn>& Turns() const { return turns_; }

private:
    const modProg::GameState& game_;
    int seat_;
    PlayerView view_;
    std::vector<Turn> turns_;
};

} // namespace coach
