// The rules of the game as plain functions of the state: which card a seat
// may play, which card is winning the trick, and the numbers that make a
// round and a match.
#pragma once

#include "GameState.h"

#include <optional>
#include <string>

namespace modProg {

// One trick for each card of a hand.
inline constexpr int kTricksPerRound = kHandSlots;
// A round's winner scores only the tricks above this many.
inline constexpr int kBookTricks = 6;
// The first team to reach this many points wins the match.
inline constexpr int kWinningPoints = 7;

// Whether a hand holds the trick's lead suit and the trump suit: all the
// play rule needs to know of the rest of the hand.
struct SuitsHeld {
    bool lead = false;
    bool trump = false;
};

// Of `seat`'s hand; no lead suit yet (-1) is never held.
SuitsHeld SuitsInHand(const GameState& g, int seat);

// Whether the card in `slot` of `seat`'s hand may be played now. The seat
// that leads may play anything. Otherwise a seat holding the lead suit
// follows it or trumps, one without it but with trumps must trump, and only
// a seat holding neither may play any card. An empty slot never plays.
bool Playable(const GameState& g, int seat, int slot);
// The same for a hand whose suits are known already: each card of the hand
// judged without going over the whole hand again.
bool Playable(const GameState& g, const SuitsHeld& held, CardCode card);

// The first slot of `seat`'s hand whose card may be played now; -1 for an
// empty hand.
int FirstPlayableSlot(const GameState& g, int seat);

// The card winning the trick so far. A trump beats every card of the lead
// suit; a card of any other suit never wins.
struct TrickLeader {
    int seat = -1;
    int team = -1;
    int suit = -1;
    int rank = -1;
};

// None before the trick's first card.
std::optional<TrickLeader> LeaderOfTrick(const GameState& g);

// The leader as the game has always written it down (JudgeTrick): "-1"
// with none, else five digits: team, seat, suit and the rank with a leading
// zero ("12209").
std::string TrickStatusText(const std::optional<TrickLeader>& leader);

// The team that took the round: Red only with more tricks than Black (a tie,
// which thirteen tricks cannot give, would go to Black).
int RoundWinner(const GameState& g);

// What the round's winner scores.
int RoundPoints(const GameState& g);

bool MatchOver(const GameState& g);
// Of a match that is over: Red when it reached the winning points (a round
// adds points to one team only, so never both).
int MatchWinner(const GameState& g);

} // namespace modProg
