// The computer player: which card a computer seat plays (ChooseCard), and
// its turn at the table (ComTurn): a moment's thought, a line, the card.
#include "ComPlayer.h"

#include "Engine.h"
#include "Timing.h"

namespace modProg {

namespace {

// A hand lies sorted by code, suit by suit and rank by rank, with a hole
// (kNoCard) wherever a card has been played, so a suit's cards come one
// after another from its lowest: the first card of a suit met is its
// lowest, and a scan for a suit can stop at the first card past it.

// The slot of the lowest card of `suit` above `rank` (-1 for any); -1 with none.
int LowestOfSuitAbove(const GameState& g, int seat, int suit, int rank)
{
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const CardCode code = g.Tefuda[slot][seat];
        if (code > MakeCard(suit, kRanks - 1)) {
            break;
        }
        if (OfSuit(code, suit) && RankOf(code) > rank) {
            return slot;
        }
    }
    return -1;
}

int LowestOfSuit(const GameState& g, int seat, int suit)
{
    return LowestOfSuitAbove(g, seat, suit, -1);
}

// The cheapest card of `suit` that outranks `rank`, else the lowest of `suit`.
int CheapestAboveElseLowest(const GameState& g, int seat, int suit, int rank)
{
    const int above = LowestOfSuitAbove(g, seat, suit, rank);
    return above >= 0 ? above : LowestOfSuit(g, seat, suit);
}

// The slot of the lowest rank of any suit; among equal ranks the earliest
// slot, which is the lower suit. -1 for an empty hand.
int LowestOfHand(const GameState& g, int seat)
{
    int chosen = -1;
    int lowest = kRanks;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const CardCode code = g.Tefuda[slot][seat];
        if (code != kNoCard && RankOf(code) < lowest) {
            lowest = RankOf(code);
            chosen = slot;
        }
    }
    return chosen;
}

// The highest rank `seat` holds in `suit`: its last card of the suit; -1
// with none.
int HighestRankHeld(const GameState& g, int seat, int suit)
{
    int highest = -1;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const CardCode code = g.Tefuda[slot][seat];
        if (code > MakeCard(suit, kRanks - 1)) {
            break;
        }
        if (OfSuit(code, suit)) {
            highest = RankOf(code);
        }
    }
    return highest;
}

bool HandEmpty(const GameState& g, int seat)
{
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (g.Tefuda[slot][seat] != kNoCard) {
            return false;
        }
    }
    return true;
}

int Follow(const GameState& g, int seat, const TrickLeader& winning)
{
    const int lead = g.Mark[0];
    const int trump = g.Mark[1];
    const SuitsHeld held = SuitsInHand(g, seat);
    const bool hasLead = held.lead;
    const bool hasTrump = held.trump;
    if (!hasLead && !hasTrump) {
        // Also the answer, -1, for an empty hand.
        return LowestOfHand(g, seat);
    }
    // From here on the seat holds the lead suit or trumps, and every choice
    // searches a suit it holds.
    const bool opponentsWin = winning.team != g.TeamOf[seat];
    const bool lastToPlay = g.PlayCount == kSeats;
    if (lastToPlay && opponentsWin && winning.suit == lead && winning.rank > HighestRankHeld(g, seat, winning.suit)) {
        // The seat cannot beat the winning card in the lead suit: it trumps
        // with its lowest trump if it can, even holding the lead suit.
        return LowestOfSuit(g, seat, hasTrump ? trump : lead);
    }
    if (opponentsWin && winning.suit == trump) {
        // Over a winning trump, with no trump the seat looks for a lead card
        // whose rank is above the trump's: ranks compared across suits.
        return CheapestAboveElseLowest(g, seat, hasTrump ? trump : lead, winning.rank);
    }
    if (opponentsWin) {
        // Likewise a trump above the rank of the winning lead card.
        return CheapestAboveElseLowest(g, seat, hasLead ? lead : trump, winning.rank);
    }
    // The partner wins: the cheapest card the rule allows, never a discard
    // of a third suit while a trump is in hand.
    return LowestOfSuit(g, seat, hasLead ? lead : trump);
}

} // namespace

int ChooseCard(const GameState& g, int seat, const std::optional<TrickLeader>& winning, Random& random)
{
    if (!winning) {
        // Drawing from an empty hand would never end.
        if (HandEmpty(g, seat)) {
            return -1;
        }
        int slot = RandomIndex(random, kHandSlots);
        while (g.Tefuda[slot][seat] == kNoCard) {
            slot = RandomIndex(random, kHandSlots);
        }
        return slot;
    }
    return Follow(g, seat, *winning);
}

void Engine::ComTurn()
{
    const int seat = g_.Turn;
    media_.Wait(kComThinkMs);
    // The computer player reads the trick as JudgeTrick judges it: the very
    // leader that JudgeTrick writes down as its five characters.
    const int picked = picker_ != nullptr ? picker_->PickSlot(seat) : -1;
    const int chosen = picked >= 0 ? picked : ChooseCard(g_, seat, LeaderOfTrick(g_), random_);
    // The game never asks an empty hand to play; should it happen, the seat
    // plays nothing rather than an empty slot.
    if (chosen < 0) {
        return;
    }

    ShowTalk(seat, RandomIndex(random_, static_cast<int>(g_.Chara[seat].Talk.size())));
    PlayCardSound();

    playedSlot_ = chosen;
    g_.Bafuda[seat] = g_.Tefuda[chosen][seat];
    // A computer's hand keeps its gaps.
    g_.Tefuda[chosen][seat] = kNoCard;
    ShowBafuda(seat);
}

} // namespace modProg
