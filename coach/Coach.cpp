#include "Coach.h"

#include "ComPlayer.h"
#include "Rng.h"
#include "Rules.h"

#include <algorithm>
#include <utility>

namespace coach {

namespace {

using modProg::GameState;
using modProg::kHandSlots;
using modProg::kSeats;
using modProg::kTricksPerRound;
using modProg::RankOf;
using modProg::SuitOf;

constexpr int kHiddenSeats = 3; // the seats other than the view's, in seat order

// The seat of hidden hand `index`, and back: the other seats in their order
// (for the player, seats 0, 1 and 2).
int HiddenSeat(const PlayerView& view, int index)
{
    return index < view.seat ? index : index + 1;
}

int HiddenIndex(const PlayerView& view, int seat)
{
    return seat < view.seat ? seat : seat - 1;
}

// A character's follow never draws; a lead in a play-out draws from the
// coach's stream. This one stands where nothing may be drawn.
class NoRandom final : public modProg::Random {
public:
    double Next() override { return 0.0; }
};

// A state holding only what the rules read: hands, table, suits, counts and
// the teams. Its texts stay empty, so it is cheap to make.
GameState RulesState(const PlayerView& view)
{
    GameState tables;
    modProg::InitTables(tables);
    GameState g;
    g.TeamOf = tables.TeamOf;
    for (auto& slots : g.Tefuda) {
        for (CardCode& card : slots) {
            card = kNoCard;
        }
    }
    g.Bafuda.fill(kNoCard);
    g.Mark = {-1, static_cast<std::int16_t>(view.trump)};
    g.PlayCount = 1;
    return g;
}

void SetHand(GameState& g, int seat, std::vector<CardCode> cards)
{
    std::sort(cards.begin(), cards.end());
    for (int slot = 0; slot < kHandSlots; ++slot) {
        g.Tefuda[slot][seat] = slot < static_cast<int>(cards.size()) ? cards[slot] : kNoCard;
    }
}

// The trick in play as the rules see it: its cards on the table, its lead
// suit and the position of the next play.
void SetTrick(GameState& g, const std::vector<Play>& before)
{
    g.Bafuda.fill(kNoCard);
    for (const Play& play : before) {
        g.Bafuda[play.seat] = play.card;
    }
    g.Mark[0] = static_cast<std::int16_t>(before.empty() ? -1 : SuitOf(before.front().card));
    g.PlayCount = static_cast<std::int16_t>(before.size() + 1);
}

std::uint64_t PositionSeed(const PlayerView& view)
{
    std::uint64_t state = 0x7265766E61747254ULL;
    std::uint64_t seed = 0;
    const auto mix = [&](std::int64_t value) {
        state ^= static_cast<std::uint64_t>(value);
        seed ^= modProg::SplitMix64(state);
    };
    for (const CardCode card : view.hand) {
        mix(card);
    }
    for (const Play& play : view.plays) {
        mix(play.seat * 1000 + play.card);
    }
    mix(view.trump);
    mix(view.dealer);
    mix(view.trumpCard);
    mix(view.points[0] * 16 + view.points[1]);
    return seed;
}

// What the player knows of the hidden hands.
struct Hidden {
    std::vector<CardCode> unseen;            // the cards in the other seats' hands now
    std::array<int, kHiddenSeats> seats{};   // the seat of each hidden hand
    std::array<int, kHiddenSeats> count{};   // how many each holds
    std::array<unsigned, kHiddenSeats> voids{}; // suits each lacks, one bit a suit
    int pinnedSeat = -1;                      // the dealer, still holding the announced card
    CardCode pinned = kNoCard;
};

Hidden FindHidden(const PlayerView& view)
{
    Hidden hidden;
    std::array<bool, modProg::kPackSize> seen{};
    for (const CardCode card : view.hand) {
        seen[modProg::PackIndex(card)] = true;
    }
    hidden.count.fill(kTricksPerRound);
    for (int index = 0; index < kHiddenSeats; ++index) {
        hidden.seats[index] = HiddenSeat(view, index);
    }
    for (const Play& play : view.plays) {
        seen[modProg::PackIndex(play.card)] = true;
        if (play.seat == view.seat) {
            continue;
        }
        --hidden.count[HiddenIndex(view, play.seat)];
        if (play.order == 1) {
            continue;
        }
        // By the play rule: off the lead suit means none of it; off both the
        // lead suit and the trump means neither. (Trumping says nothing of
        // the lead suit: a seat holding it may trump.)
        const int lead = SuitOf(TrickPlays(view, play.trick).front().card);
        const int suit = SuitOf(play.card);
        if (suit != lead && suit != view.trump) {
            hidden.voids[HiddenIndex(view, play.seat)] |= (1u << lead) | (1u << view.trump);
        }
    }
    for (int code = 0; code < modProg::kPackSize; ++code) {
        const CardCode card = modProg::MakeCard(code / modProg::kRanks, code % modProg::kRanks);
        if (!seen[code]) {
            hidden.unseen.push_back(card);
        }
    }
    if (view.dealer >= 0 && view.dealer != view.seat && view.trumpCard != kNoCard &&
        !seen[modProg::PackIndex(view.trumpCard)]) {
        hidden.pinnedSeat = HiddenIndex(view, view.dealer);
        hidden.pinned = view.trumpCard;
    }
    return hidden;
}

bool MayHold(const Hidden& hidden, int seat, CardCode card)
{
    if (card == hidden.pinned) {
        return seat == hidden.pinnedSeat;
    }
    return (hidden.voids[seat] & (1u << SuitOf(card))) == 0;
}

// One character's follow as the player saw it: the trick before it, the
// card played, and the character's cards that were still to come then
// (this one included): with the hidden hand they make its hand at the time.
struct SeenFollow {
    std::vector<Play> before;
    CardCode card = kNoCard;
    std::vector<CardCode> stillToPlay;
};

// The follows of the seats that play by the characters' rule (`ruleSeats`,
// one bit a seat): only those tell what a hand held.
std::array<std::vector<SeenFollow>, kHiddenSeats> FindFollows(const PlayerView& view, unsigned ruleSeats)
{
    std::array<std::vector<SeenFollow>, kHiddenSeats> follows;
    for (std::size_t i = 0; i < view.plays.size(); ++i) {
        const Play& play = view.plays[i];
        if (play.seat == view.seat || play.order == 1 || (ruleSeats & (1u << play.seat)) == 0) {
            continue;
        }
        SeenFollow follow;
        follow.card = play.card;
        for (const Play& earlier : TrickPlays(view, play.trick)) {
            if (earlier.order < play.order) {
                follow.before.push_back(earlier);
            }
        }
        for (std::size_t j = i; j < view.plays.size(); ++j) {
            if (view.plays[j].seat == play.seat) {
                follow.stillToPlay.push_back(view.plays[j].card);
            }
        }
        follows[HiddenIndex(view, play.seat)].push_back(std::move(follow));
    }
    return follows;
}

// How many of `seat`'s follows its rule would have played otherwise, had it
// held `hand` now; and a hidden card the rule chose in place of the one
// played (the likeliest card to be in the wrong hand), if any.
struct Misses {
    int count = 0;
    CardCode culprit = kNoCard;
};

Misses RuleMisses(GameState& g, int seat, const std::vector<CardCode>& hand, const std::vector<SeenFollow>& follows)
{
    NoRandom none;
    Misses misses;
    for (const SeenFollow& follow : follows) {
        std::vector<CardCode> then = hand;
        then.insert(then.end(), follow.stillToPlay.begin(), follow.stillToPlay.end());
        SetHand(g, seat, std::move(then));
        SetTrick(g, follow.before);
        const int slot = modProg::ChooseCard(g, seat, modProg::LeaderOfTrick(g), none);
        const CardCode chosen = slot < 0 ? kNoCard : g.Tefuda[slot][seat];
        if (chosen != follow.card) {
            ++misses.count;
            if (misses.culprit == kNoCard && std::find(hand.begin(), hand.end(), chosen) != hand.end()) {
                misses.culprit = chosen;
            }
        }
    }
    SetHand(g, seat, {});
    return misses;
}

// A deal of the unseen cards that keeps to the voids and the announced card;
// false when the random order of dealing ran into a corner.
bool DealKeepingVoids(const Hidden& hidden, modProg::Rng& rng, HiddenHands& deal)
{
    for (auto& hand : deal) {
        hand.clear();
    }
    std::array<int, kHiddenSeats> room = hidden.count;
    std::vector<std::pair<std::uint64_t, CardCode>> order;
    for (const CardCode card : hidden.unseen) {
        int seats = 0;
        for (int seat = 0; seat < kHiddenSeats; ++seat) {
            seats += MayHold(hidden, seat, card) ? 1 : 0;
        }
        // The cards with the fewest seats to go to are dealt first.
        order.emplace_back((static_cast<std::uint64_t>(seats) << 60) | (rng.NextU64() >> 4), card);
    }
    std::sort(order.begin(), order.end());
    for (const auto& entry : order) {
        const CardCode card = entry.second;
        // Each seat that may hold the card, in proportion to its room.
        int total = 0;
        for (int s = 0; s < kHiddenSeats; ++s) {
            total += MayHold(hidden, s, card) ? room[s] : 0;
        }
        if (total == 0) {
            return false;
        }
        int pick = modProg::RandomIndex(rng, total);
        int seat = 0;
        for (int s = 0; s < kHiddenSeats; ++s) {
            const int share = MayHold(hidden, s, card) ? room[s] : 0;
            if (pick >= 0 && pick < share) {
                seat = s;
            }
            pick -= share;
        }
        --room[seat];
        deal[seat].push_back(card);
    }
    return true;
}


// Mends a deal that breaks the characters' rule by exchanging two hidden
// cards at a time, keeping an exchange that breaks it no more often; true
// once nothing is broken. Mostly the card the rule would wrongly have played
// goes: the rest of the time any card, so that a missing card can come in.
bool Mend(GameState& g, const Hidden& hidden, const std::array<std::vector<SeenFollow>, kHiddenSeats>& follows,
          int swaps, modProg::Rng& rng, HiddenHands& deal)
{
    std::array<Misses, kHiddenSeats> misses{};
    for (int seat = 0; seat < kHiddenSeats; ++seat) {
        misses[seat] = RuleMisses(g, hidden.seats[seat], deal[seat], follows[seat]);
    }
    for (int swap = 0; swap < swaps; ++swap) {
        std::array<int, kHiddenSeats> broken{};
        int brokenCount = 0;
        for (int seat = 0; seat < kHiddenSeats; ++seat) {
            if (misses[seat].count > 0) {
                broken[brokenCount++] = seat;
            }
        }
        if (brokenCount == 0) {
            return true;
        }
        const int a = broken[modProg::RandomIndex(rng, brokenCount)];
        const int b = (a + 1 + modProg::RandomIndex(rng, kHiddenSeats - 1)) % kHiddenSeats;
        if (deal[a].empty() || deal[b].empty()) {
            continue;
        }
        auto xAt = deal[a].begin() + modProg::RandomIndex(rng, static_cast<int>(deal[a].size()));
        if (misses[a].culprit != kNoCard && modProg::RandomIndex(rng, 4) != 0) {
            xAt = std::find(deal[a].begin(), deal[a].end(), misses[a].culprit);
        }
        CardCode& x = *xAt;
        CardCode& y = deal[b][modProg::RandomIndex(rng, static_cast<int>(deal[b].size()))];
        if (!MayHold(hidden, b, x) || !MayHold(hidden, a, y)) {
            continue;
        }
        std::swap(x, y);
        const Misses missA = RuleMisses(g, hidden.seats[a], deal[a], follows[a]);
        const Misses missB = RuleMisses(g, hidden.seats[b], deal[b], follows[b]);
        if (missA.count + missB.count <= misses[a].count + misses[b].count) {
            misses[a] = missA;
            misses[b] = missB;
        } else {
            std::swap(x, y);
        }
    }
    return misses[0].count + misses[1].count + misses[2].count == 0;
}

// The seat after `seat` in play.
int Next(int seat)
{
    return (seat + 1) % kSeats;
}

// Plays the card in `slot` of the seat on turn; a trick's fourth card
// settles it. Returns the trick's winner then, else -1.
int PlaySlot(GameState& g, int slot)
{
    const int seat = g.Turn;
    const CardCode card = g.Tefuda[slot][seat];
    g.Tefuda[slot][seat] = kNoCard;
    g.Bafuda[seat] = card;
    if (g.PlayCount == 1) {
        g.Mark[0] = static_cast<std::int16_t>(SuitOf(card));
    }
    g.PlayCount = static_cast<std::int16_t>(g.PlayCount + 1);
    g.Turn = static_cast<std::int16_t>(Next(seat));
    if (g.PlayCount <= kSeats) {
        return -1;
    }
    const int winner = modProg::LeaderOfTrick(g)->seat;
    const int team = g.TeamOf[winner];
    g.WinCount[team] = static_cast<std::int16_t>(g.WinCount[team] + 1);
    g.Turn = static_cast<std::int16_t>(Next(winner));
    g.Bafuda.fill(kNoCard);
    g.Mark[0] = -1;
    g.PlayCount = 1;
    return winner;
}

// Whether Red takes the trick in play if the player puts down `slot` now: the
// characters' follows are fixed by their rule, so the rest of the trick is
// known in a deal where every hand is. Leaves `g` as it found it.
bool RedTakesWith(GameState& g, int slot)
{
    const int team = g.TeamOf[g.Turn];
    const auto table = g.Bafuda;
    const auto marks = g.Mark;
    const std::int16_t playCount = g.PlayCount;
    const std::int16_t turn = g.Turn;
    std::array<std::pair<int, int>, kSeats> taken{}; // slot, seat
    int plays = 0;
    NoRandom none;
    for (int next = slot;;) {
        const int seat = g.Turn;
        taken[plays++] = {next, seat};
        g.Bafuda[seat] = g.Tefuda[next][seat];
        g.Tefuda[next][seat] = kNoCard;
        if (g.PlayCount == 1) {
            g.Mark[0] = static_cast<std::int16_t>(SuitOf(g.Bafuda[seat]));
        }
        g.PlayCount = static_cast<std::int16_t>(g.PlayCount + 1);
        g.Turn = static_cast<std::int16_t>(Next(seat));
        if (g.PlayCount > kSeats) {
            break;
        }
        // Only characters play after the player within a trick: they follow.
        next = modProg::ChooseCard(g, g.Turn, modProg::LeaderOfTrick(g), none);
    }
    const bool red = g.TeamOf[modProg::LeaderOfTrick(g)->seat] == team;
    for (int i = 0; i < plays; ++i) {
        g.Tefuda[taken[i].first][taken[i].second] = g.Bafuda[taken[i].second];
    }
    g.Bafuda = table;
    g.Mark = marks;
    g.PlayCount = playCount;
    g.Turn = turn;
    return red;
}

// The player's own later cards in a play-out: the cheapest card that lets Red
// take the trick, else the cheapest card allowed. Cheap means low, and any
// other suit before a trump.
int PlayerPolicy(GameState& g)
{
    const int seat = g.Turn;
    const modProg::SuitsHeld held = modProg::SuitsInHand(g, seat);
    std::array<std::pair<int, int>, kHandSlots> allowed{}; // cost, slot
    int count = 0;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const CardCode card = g.Tefuda[slot][seat];
        if (modProg::Playable(g, held, card)) {
            allowed[count++] = {(SuitOf(card) == g.Mark[1] ? modProg::kRanks : 0) + RankOf(card), slot};
        }
    }
    // Cheapest first (the earlier slot among equals); the first that wins.
    std::stable_sort(allowed.begin(), allowed.begin() + count,
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < count; ++i) {
        if (RedTakesWith(g, allowed[i].second)) {
            return allowed[i].second;
        }
    }
    return count > 0 ? allowed[0].second : -1;
}

struct PlayedOut {
    int redTricks = 0;
    bool playerTakes = false;
    bool redTakes = false;
};

// Plays the player's card in `slot`, then the round to its end.
PlayedOut PlayOut(GameState& g, int slot, modProg::Random& random)
{
    PlayedOut result;
    const int own = g.Turn;
    const int team = g.TeamOf[own];
    int winner = PlaySlot(g, slot);
    while (winner < 0) {
        winner = PlaySlot(g, modProg::ChooseCard(g, g.Turn, modProg::LeaderOfTrick(g), random));
    }
    result.playerTakes = winner == own;
    result.redTakes = g.TeamOf[winner] == team;
    while (g.WinCount[0] + g.WinCount[1] < kTricksPerRound) {
        const int seat = g.Turn;
        const int next =
            seat == own ? PlayerPolicy(g) : modProg::ChooseCard(g, seat, modProg::LeaderOfTrick(g), random);
        PlaySlot(g, next);
    }
    result.redTricks = g.WinCount[team];
    return result;
}

// Red's points from a round it ends with `redTricks`, less Black's.
int RedPoints(int redTricks)
{
    const int blackTricks = kTricksPerRound - redTricks;
    return redTricks > blackTricks ? redTricks - modProg::kBookTricks : -(blackTricks - modProg::kBookTricks);
}

// The chance of `team` (Red for the player) to win the match once a round
// ends with `redTricks` for it.
double MatchWinAfter(const PlayerView& view, int team, int redTricks)
{
    const int ours = view.points[team];
    const int theirs = view.points[1 - team];
    const int points = RedPoints(redTricks);
    return points > 0 ? MatchWinChance(ours + points, theirs) : MatchWinChance(ours, theirs - points);
}

} // namespace

bool MeetsEvidence(const PlayerView& view, const HiddenHands& deal, unsigned ruleSeats)
{
    const Hidden hidden = FindHidden(view);
    const auto follows = FindFollows(view, ruleSeats);
    GameState g = RulesState(view);
    for (int seat = 0; seat < kHiddenSeats; ++seat) {
        if (static_cast<int>(deal[seat].size()) != hidden.count[seat]) {
            return false;
        }
        for (const CardCode card : deal[seat]) {
            if (!MayHold(hidden, seat, card)) {
                return false;
            }
        }
        if (RuleMisses(g, hidden.seats[seat], deal[seat], follows[seat]).count > 0) {
            return false;
        }
    }
    return true;
}

std::vector<CardCode> AllowedCards(const PlayerView& view)
{
    GameState g = RulesState(view);
    SetHand(g, view.seat, view.hand);
    SetTrick(g, CurrentTrick(view));
    const modProg::SuitsHeld held = modProg::SuitsInHand(g, view.seat);
    std::vector<CardCode> allowed;
    for (const CardCode card : view.hand) {
        if (modProg::Playable(g, held, card)) {
            allowed.push_back(card);
        }
    }
    return allowed;
}

double MatchWinChance(int red, int black)
{
    constexpr int kWin = modProg::kWinningPoints;
    if (red >= kWin) {
        return 1.0;
    }
    if (black >= kWin) {
        return 0.0;
    }
    // The rounds to come, as the coach plays them: each trick Red's with a
    // chance a little above one half, the share its play-outs give. The
    // model only has to rank the outcomes of this round sensibly: a point
    // that wins the match is worth more than one that does not.
    constexpr double kRedTrickShare = 0.58;
    std::array<double, kTricksPerRound + 1> roundEnds{};
    for (int red_ = 0; red_ <= kTricksPerRound; ++red_) {
        double chance = 1.0;
        for (int i = 0; i < red_; ++i) {
            chance *= kRedTrickShare * (kTricksPerRound - i) / (i + 1);
        }
        for (int i = red_; i < kTricksPerRound; ++i) {
            chance *= 1.0 - kRedTrickShare;
        }
        roundEnds[red_] = chance;
    }
    // win[a][b]: Red's chance from a to b. Every round adds a point to one
    // side, so the scores with a larger sum are known first.
    std::array<std::array<double, kWin>, kWin> win{};
    for (int sum = 2 * (kWin - 1); sum >= 0; --sum) {
        for (int a = 0; a < kWin; ++a) {
            const int b = sum - a;
            if (b < 0 || b >= kWin) {
                continue;
            }
            double chance = 0.0;
            for (int tricks = 0; tricks <= kTricksPerRound; ++tricks) {
                const int points = RedPoints(tricks);
                if (points > 0) {
                    chance += roundEnds[tricks] * (a + points >= kWin ? 1.0 : win[a + points][b]);
                } else if (b - points < kWin) {
                    chance += roundEnds[tricks] * win[a][b - points];
                }
            }
            win[a][b] = chance;
        }
    }
    return win[red][black];
}

SampledDeals SampleDeals(const PlayerView& view, const CoachOptions& options)
{
    SampledDeals sampled;
    const Hidden hidden = FindHidden(view);
    const auto follows = FindFollows(view, options.ruleSeats);
    GameState g = RulesState(view);
    modProg::Rng rng(PositionSeed(view) ^ 0x5EED5EED5EED5EEDULL);

    const std::size_t wanted = static_cast<std::size_t>(std::max(options.deals, 1));
    const bool byRule = options.evidence == Evidence::CharactersRule;
    std::vector<HiddenHands> voidsOnly;
    const int tries = options.deals * std::max(options.triesPerDeal, 1);
    for (int attempt = 0; attempt < tries && sampled.deals.size() < wanted; ++attempt) {
        HiddenHands deal;
        if (!DealKeepingVoids(hidden, rng, deal)) {
            continue;
        }
        if (!byRule || Mend(g, hidden, follows, options.swapsPerTry, rng, deal)) {
            sampled.deals.push_back(std::move(deal));
        } else if (voidsOnly.size() < wanted) {
            voidsOnly.push_back(std::move(deal));
        }
    }
    sampled.consistent = static_cast<int>(sampled.deals.size());
    // Too few deals met every piece of evidence within the bounds. With a
    // quarter of them or more, those few are played again (each with its own
    // draws for the characters' leads); with fewer, the deals that keep to
    // the voids make up the number, and the result says how many.
    if (sampled.deals.size() * 4 >= wanted) {
        for (std::size_t i = 0; sampled.deals.size() < wanted; ++i) {
            sampled.deals.push_back(sampled.deals[i]);
        }
    } else {
        for (std::size_t i = 0; i < voidsOnly.size() && sampled.deals.size() < wanted; ++i) {
            sampled.deals.push_back(voidsOnly[i]);
            ++sampled.fallback;
        }
    }
    return sampled;
}

Advice AdviseOver(const PlayerView& view, const std::vector<HiddenHands>& deals, const CoachOptions& options)
{
    Advice advice;
    if (view.hand.empty() || SeatOnTurn(view) != view.seat) {
        return advice;
    }
    const std::vector<CardCode> allowed = AllowedCards(view);
    const std::vector<Play> trick = CurrentTrick(view);

    GameState start = RulesState(view);
    SetTrick(start, trick);
    start.Turn = static_cast<std::int16_t>(view.seat);
    start.WinCount = {static_cast<std::int16_t>(view.tricks[0]), static_cast<std::int16_t>(view.tricks[1])};
    if (const auto leader = modProg::LeaderOfTrick(start)) {
        advice.partnerWinning = leader->seat != view.seat && start.TeamOf[leader->seat] == start.TeamOf[view.seat];
    }

    std::array<double, kTricksPerRound + 1> matchWin{};
    for (int tricks = 0; tricks <= kTricksPerRound; ++tricks) {
        matchWin[tricks] = MatchWinAfter(view, start.TeamOf[view.seat], tricks);
    }

    std::vector<CandidateCard> candidates(allowed.size());
    const std::uint64_t seed = PositionSeed(view);
    for (std::size_t d = 0; d < deals.size(); ++d) {
        for (int index = 0; index < kHiddenSeats; ++index) {
            SetHand(start, HiddenSeat(view, index), deals[d][index]);
        }
        SetHand(start, view.seat, view.hand);
        // The same draws for every card in a deal, so that cards are
        // compared on the same characters' leads.
        std::uint64_t streamSeed = seed + d;
        const std::uint64_t stream = modProg::SplitMix64(streamSeed);
        for (std::size_t c = 0; c < allowed.size(); ++c) {
            GameState g = start;
            modProg::Rng random(stream);
            const auto slot = std::find(view.hand.begin(), view.hand.end(), allowed[c]) - view.hand.begin();
            const PlayedOut out = PlayOut(g, static_cast<int>(slot), random);
            CandidateCard& candidate = candidates[c];
            candidate.tricks += out.redTricks;
            candidate.takesTrick += out.playerTakes ? 1.0 : 0.0;
            candidate.redTakesTrick += out.redTakes ? 1.0 : 0.0;
            candidate.points += RedPoints(out.redTricks);
            candidate.matchWin += matchWin[out.redTricks];
        }
    }
    const double count = deals.empty() ? 1.0 : static_cast<double>(deals.size());
    for (std::size_t c = 0; c < allowed.size(); ++c) {
        CandidateCard& candidate = candidates[c];
        candidate.card = allowed[c];
        candidate.tricks /= count;
        candidate.takesTrick /= count;
        candidate.redTakesTrick /= count;
        candidate.points /= count;
        candidate.matchWin /= count;
    }

    const auto value = [&options](const CandidateCard& candidate) {
        switch (options.objective) {
        case Objective::Match: return candidate.matchWin;
        case Objective::Points: return candidate.points;
        case Objective::Tricks: break;
        }
        return candidate.tricks;
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&value](const CandidateCard& a, const CandidateCard& b) {
        const double valueA = value(a);
        const double valueB = value(b);
        if (valueA != valueB) {
            return valueA > valueB;
        }
        if (a.tricks != b.tricks) {
            return a.tricks > b.tricks;
        }
        return a.card < b.card;
    });
    advice.candidates = candidates;
    advice.best = candidates.front().card;
    if (candidates.size() > 1) {
        advice.second = candidates[1].card;
        advice.marginTricks = candidates[0].tricks - candidates[1].tricks;
        advice.marginMatch = candidates[0].matchWin - candidates[1].matchWin;
    }
    return advice;
}

Advice Advise(const PlayerView& view, const CoachOptions& options)
{
    if (view.hand.empty() || SeatOnTurn(view) != view.seat) {
        return {};
    }
    const SampledDeals sampled = SampleDeals(view, options);
    Advice advice = AdviseOver(view, sampled.deals, options);
    advice.consistentDeals = sampled.consistent;
    advice.fallbackDeals = sampled.fallback;
    return advice;
}

Clarity ClarityOf(const Advice& advice)
{
    if (advice.candidates.size() < 2) {
        return Clarity::Only;
    }
    if (advice.marginTricks >= 0.4 || advice.marginMatch >= 0.04) {
        return Clarity::Clear;
    }
    if (advice.marginTricks < 0.1 && advice.marginMatch < 0.01) {
        return Clarity::Close;
    }
    return Clarity::Ahead;
}

std::vector<JudgedTurn> LookBack(const std::vector<CoachRecorder::Turn>& turns, const CoachOptions& options)
{
    std::vector<JudgedTurn> judged;
    for (const CoachRecorder::Turn& turn : turns) {
        const Advice advice = Advise(turn.view, options);
        if (advice.candidates.empty() || turn.played == kNoCard) {
            continue;
        }
        JudgedTurn entry;
        entry.trick = TrickNumber(turn.view);
        entry.played = turn.played;
        entry.best = advice.best;
        entry.bestTricks = advice.candidates.front().tricks;
        entry.playedTricks = entry.bestTricks;
        for (const CandidateCard& candidate : advice.candidates) {
            if (candidate.card == turn.played) {
                entry.playedTricks = candidate.tricks;
            }
        }
        entry.clearlyWorse = entry.best != entry.played && entry.bestTricks - entry.playedTricks >= kClearlyWorseTricks;
        judged.push_back(entry);
    }
    return judged;
}

} // namespace coach
