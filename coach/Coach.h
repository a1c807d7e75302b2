// The coach: the card the player should play now, found by playing the rest
// of the round out over many deals of the cards the player cannot see.
//
// Every deal it tries fits what the player saw: a seat that did not follow
// suit holds none of the lead suit (and, had it not trumped either, no trump);
// the dealer holds the card that named the trump until it shows; and, since
// the characters play by a fixed rule (ChooseCard), a deal in which the rule
// would have played another card than the one a character did is impossible.
// A character's lead is drawn at random, so a lead says only that the card
// was held. In each deal every card the player may play is played out to the
// end of the round, the characters by their rule, the player's later cards
// by a simple sound policy, and the card with the best result for Red wins.
//
// The view may be any seat's (the simulator lets the coach play any seat):
// "Red" below is then that seat's team, and "the player" that seat.
//
// Pure: a view in, a result out, no state kept between calls, no clock and
// no thread; its random numbers come from a stream of its own seeded from the
// position, so the same position gives the same answer anywhere, and asking
// touches nothing of the game.
#pragma once

#include "PlayerView.h"

#include <array>
#include <cstdint>
#include <vector>

namespace coach {

// What the deals must agree with.
enum class Evidence {
    VoidsOnly,       // the suits a seat showed it lacks (and the announced card)
    CharactersRule,  // also every card a character followed with, by its rule
};

// What a card is judged by.
enum class Objective {
    Tricks, // Red's expected tricks this round
    Match,  // Red's chance to win the match after this round (a plain model of the rounds to come)
    Points, // Red's expected points from this round, less Black's: the book's edge counts twice
};

inline constexpr unsigned kAllSeats = (1u << modProg::kSeats) - 1;

struct CoachOptions {
    int deals = 150;         // deals played out for each card
    int triesPerDeal = 6;    // fresh deals tried, at most, for each deal wanted
    int swapsPerTry = 60;    // exchanges of two hidden cards to mend one try
    Evidence evidence = Evidence::CharactersRule;
    // The seats known to play by the characters' rule, one bit a seat: in
    // the game every character's. (The simulator can put the coach, or a
    // random player, in a seat: what such a seat follows with is no evidence.)
    unsigned ruleSeats = kAllSeats;
    // By points: in duplicate play it won more matches than judging by the
    // match's model (docs/coach-strength.md).
    Objective objective = Objective::Points;
};

struct CandidateCard {
    CardCode card = kNoCard;
    double tricks = 0;      // Red's expected tricks at the round's end
    double takesTrick = 0;  // how often the player's own card takes this trick, 0..1
    double redTakesTrick = 0; // how often Red takes this trick, 0..1
    double points = 0;      // Red's expected points from the round, less Black's
    double matchWin = 0;    // Red's chance to win the match afterwards, 0..1
};

struct Advice {
    // The cards the play rule allows now, best first (ties by lower card).
    std::vector<CandidateCard> candidates;
    CardCode best = kNoCard;
    CardCode second = kNoCard;  // none with a single card allowed
    double marginTricks = 0;    // best's expected tricks less second's
    double marginMatch = 0;     // likewise for the chance to win the match
    bool partnerWinning = false; // ゾルタ's card wins the trick so far
    // How the deals were found: the consistent ones met every piece of
    // evidence; when too few turn up within the bounds the rest are deals
    // that meet the voids only (fallback).
    int consistentDeals = 0;
    int fallbackDeals = 0;
};

// The hidden hands of the other seats in one deal, in seat order (for the
// player seats 0, 1 and 2).
using HiddenHands = std::array<std::vector<CardCode>, 3>;

// The advice for the view's seat on turn; an empty result when it is not
// that seat's turn or the hand is empty.
Advice Advise(const PlayerView& view, const CoachOptions& options = {});

// The same search over deals given rather than sampled (each must hold the
// cards the view leaves hidden, as many for each seat as it has left).
Advice AdviseOver(const PlayerView& view, const std::vector<HiddenHands>& deals, const CoachOptions& options = {});

// The deals Advise plays out, and how many met every piece of evidence.
struct SampledDeals {
    std::vector<HiddenHands> deals;
    int consistent = 0; // distinct deals that met every piece of evidence
    int fallback = 0;   // deals that keep to the voids only
};
SampledDeals SampleDeals(const PlayerView& view, const CoachOptions& options);

// Whether a deal of the hidden hands fits everything the player saw: the
// voids, the announced card and every follow of the seats in `ruleSeats` by
// the characters' rule.
bool MeetsEvidence(const PlayerView& view, const HiddenHands& deal, unsigned ruleSeats = kAllSeats);

// The cards the play rule allows the player now.
std::vector<CardCode> AllowedCards(const PlayerView& view);

// Red's chance to win the match from a score of `red` to `black`, with each
// round played as the coach plays it (a fixed model; see Coach.cpp).
double MatchWinChance(int red, int black);

// How clear the best card is: the only one allowed, about level with the
// next, somewhat ahead of it, or well ahead.
enum class Clarity { Only, Close, Ahead, Clear };
Clarity ClarityOf(const Advice& advice);

// One of the player's turns judged afterwards from the view at that moment.
struct JudgedTurn {
    int trick = 0;
    CardCode played = kNoCard;
    CardCode best = kNoCard;
    double playedTricks = 0; // Red's expected tricks after the card played
    double bestTricks = 0;   // and after the best card
    bool clearlyWorse = false; // the best card would have gained a good part of a trick
};

// A played card is clearly worse when the best would have given Red this
// many tricks more, expected.
inline constexpr double kClearlyWorseTricks = 0.5;

// The look back at a round: each turn as the player saw it and the card
// then played, judged one by one.
std::vector<JudgedTurn> LookBack(const std::vector<CoachRecorder::Turn>& turns, const CoachOptions& options = {});

} // namespace coach
