/*
 * Judges plays and tricks from the hand grid `Tefuda[slot][seat]`, the trick's cards
 * `Bafuda[seat]` and `Mark`, where index 0 is the lead suit and index 1 the trump. `SuitsInHand`
 * scans a hand once, so `Playable` and `FirstPlayableSlot` can judge each card against that
 * result. `LeaderOfTrick` picks the highest trump, else the highest card of the lead suit. The
 * round and match functions read only `WinCount` and `Point`.
 */
#include "Rules.h"

#include "Check.h"

namespace modProg {

SuitsHeld SuitsInHand(const GameState& g, int seat)
{
    SuitsHeld held;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const CardCode code = g.Tefuda[slot][seat];
        if (OfSuit(code, g.Mark[0])) {
            held.lead = true;
        }
        if (OfSuit(code, g.Mark[1])) {
            held.trump = true;
        }
    }
    return held;
}

bool Playable(const GameState& g, int seat, int slot)
{
    if (slot < 0 || slot >= kHandSlots) {
        return false;
    }
    return Playable(g, SuitsInHand(g, seat), g.Tefuda[slot][seat]);
}

bool Playable(const GameState& g, const SuitsHeld& held, CardCode card)
{
    if (card == kNoCard) {
        return false;
    }
    // A `PlayCount` of 1 means the seat is about to lead, so the suit rule does not apply yet.
    if (g.PlayCount == 1) {
        return true;
    }
    const int suit = SuitOf(card);
    // For example, with the lead suit and trumps both held, a card of a third suit is refused.
    // With neither held, every card passes.
    return (held.lead && suit == g.Mark[0]) || (held.trump && suit == g.Mark[1]) || (!held.lead && !held.trump);
}

int FirstPlayableSlot(const GameState& g, int seat)
{
    const SuitsHeld held = SuitsInHand(g, seat);
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (Playable(g, held, g.Tefuda[slot][seat])) {
            return slot;
        }
    }
    // A hand holding any card always has one playable card, since a held lead or trump card passes
    // the test. So -1 means every slot is `kNoCard`.
    return -1;
}

std::optional<TrickLeader> LeaderOfTrick(const GameState& g)
{
    // No card is on the table yet, so there is nothing to judge.
    if (g.PlayCount == 1) {
        return std::nullopt;
    }
    // Both tests apply to every card: when the trump suit was led a card
    // counts for both. On equal ranks (which distinct cards never have) the
    // earlier seat stays.
    int bestLead = -1;
    int leadSeat = -1;
    int bestTrump = -1;
    int trumpSeat = -1;
    for (int seat = 0; seat < kSeats; ++seat) {
        const CardCode code = g.Bafuda[seat];
        if (code == kNoCard) {
            continue;
        }
        const int suit = SuitOf(code);
        const int rank = RankOf(code);
        if (suit == g.Mark[0] && rank > bestLead) {
            bestLead = rank;
            leadSeat = seat;
        }
        if (suit == g.Mark[1] && rank > bestTrump) {
            bestTrump = rank;
            trumpSeat = seat;
        }
    }

    TrickLeader leader;
    // Any trump found outranks every card of the lead suit.
    if (bestTrump != -1) {
        leader.seat = trumpSeat;
        leader.suit = g.Mark[1];
        leader.rank = bestTrump;
    } else {
        leader.seat = leadSeat;
        leader.suit = g.Mark[0];
        leader.rank = bestLead;
    }
    TREVANTA_CHECK(leader.seat >= 0 && leader.suit >= 0 && leader.suit < kSuits,
                   "a trick without a lead card was judged");
    // Reached only when the check above lets execution continue. No seat means no card of the lead
    // suit was on the table.
    if (leader.seat < 0) {
        return std::nullopt;
    }
    leader.team = g.TeamOf[leader.seat];
    return leader;
}

std::string TrickStatusText(const std::optional<TrickLeader>& leader)
{
    if (!leader) {
        return "-1";
    }
    // The rank is split into two digits, so rank 9 writes as "09" and the text always has five
    // characters.
    const char digits[5] = {static_cast<char>('0' + leader->team), static_cast<char>('0' + leader->seat),
                            static_cast<char>('0' + leader->suit), static_cast<char>('0' + leader->rank / 10),
                            static_cast<char>('0' + leader->rank % 10)};
    return std::string(digits, 5);
}

int RoundWinner(const GameState& g)
{
    // A tie falls to index 1, because the comparison is strict.
    return g.WinCount[0] > g.WinCount[1] ? 0 : 1;
}

int RoundPoints(const GameState& g)
{
    // For example, a winner with 9 tricks scores 9 − 6 = 3.
    return g.WinCount[RoundWinner(g)] - kBookTricks;
}

bool MatchOver(const GameState& g)
{
    return g.Point[0] >= kWinningPoints || g.Point[1] >= kWinningPoints;
}

int MatchWinner(const GameState& g)
{
    return g.Point[0] >= kWinningPoints ? 0 : 1;
}

} // namespace modProg
