#include "Engine.h"

#include "Check.h"
#include "DataFiles.h"
#include "Telling.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace modProg {

namespace {

// Every game number is a 16-bit integer; this keeps the narrowing visible.
std::int16_t I16(int value)
{
    return static_cast<std::int16_t>(value);
}

// Suit and rank of every code from -1 to 312, looked up rather than divided:
// the scans of the hands ask for them on every slot. An empty slot (-1) has
// suit -1 and so never matches a suit.
struct CardParts {
    std::int8_t suit[314];
    std::int8_t rank[314];
    std::uint8_t suitBit[314]; // 1 << suit; 0 for an empty slot
    std::int8_t order[314];    // suit * 13 + rank: the card's place in a fresh pack
};

constexpr CardParts MakeCardParts()
{
    CardParts parts{};
    parts.suit[0] = -1;
    parts.rank[0] = -1;
    parts.suitBit[0] = 0;
    for (int code = 0; code <= 312; ++code) {
        parts.suit[code + 1] = static_cast<std::int8_t>(code / 100);
        parts.rank[code + 1] = static_cast<std::int8_t>(code % 100);
        parts.suitBit[code + 1] = static_cast<std::uint8_t>(1 << (code / 100));
        parts.order[code + 1] = static_cast<std::int8_t>(code / 100 * 13 + code % 100);
    }
    return parts;
}

constexpr CardParts kCardParts = MakeCardParts();

// Indexed by the code itself, from -1 on.
constexpr const std::int8_t* kSuitOf = kCardParts.suit + 1;
constexpr const std::int8_t* kRankOf = kCardParts.rank + 1;
constexpr const std::uint8_t* kSuitBitOf = kCardParts.suitBit + 1;
constexpr const std::int8_t* kOrderOf = kCardParts.order + 1;

int SuitOf(CardCode code)
{
    return kSuitOf[code];
}

int RankOf(CardCode code)
{
    return kRankOf[code];
}

// A card of suit s has a code from s * 100 to s * 100 + 12, so code - s * 100
// is its rank when it lies in 0..12; any other value (an empty slot, another
// suit) comes out as a large unsigned number. One subtraction thus tests the
// suit and gives the rank.
unsigned RankInSuit(CardCode code, int suit)
{
    return static_cast<unsigned>(code - suit * 100);
}

// `value` when `keep` holds, else 0; computed rather than branched on, since
// whether a card qualifies is anybody's guess in a shuffled hand.
unsigned KeepIf(bool keep, unsigned value)
{
    return value & (0u - static_cast<unsigned>(keep));
}

// The suits a seat's hand holds, one bit per suit; empty slots add nothing.
unsigned SuitsHeld(const GameState& g, int seat)
{
    unsigned held = 0;
    for (int slot = 0; slot < 13; ++slot) {
        held |= kSuitBitOf[g.Tefuda[slot][seat]];
    }
    return held;
}

// 1 if `held` has a card of `suit`; never for "no suit" (-1).
int Holds(unsigned held, int suit)
{
    return suit >= 0 ? static_cast<int>((held >> suit) & 1u) : 0;
}

// One bit per real card, for the debug checks.
std::uint64_t CardBit(CardCode code)
{
    return std::uint64_t{1} << (SuitOf(code) * 13 + RankOf(code));
}

constexpr std::uint64_t kAllCards = (std::uint64_t{1} << 52) - 1;

const std::string kEmpty;

GameEvent Event(GameEventKind kind, int seat = -1, int team = -1)
{
    GameEvent event;
    event.kind = kind;
    event.seat = seat;
    event.team = team;
    return event;
}

} // namespace

Engine::Engine(GameState& state, TableWindow& table, Media& media, EventPump& events, Random& random)
    : g_(state), table_(table), media_(media), events_(events), random_(random)
{
}

void Engine::AddListener(GameListener* listener)
{
    listeners_.push_back(listener);
}

void Engine::RemoveListener(GameListener* listener)
{
    std::erase(listeners_, listener);
}

void Engine::Tell(const GameEvent& event)
{
    for (GameListener* listener : listeners_) {
        listener->OnGameEvent(event);
    }
}

// The score line has just been shown with new points.
void Engine::TellPoints(GameEventKind kind, int team, int gained)
{
    GameEvent event = Event(kind, -1, team);
    event.gained = gained;
    event.counts = {g_.Point[0], g_.Point[1]};
    Tell(event);
}

// The integer part of r * n. The clamp only matters for a generator that
// breaks its promise of r < 1; it keeps every index inside its table.
int Engine::RandomIndex(int n)
{
    const int index = static_cast<int>(random_.Next() * n);
    if (index >= n) {
        return n - 1;
    }
    return index < 0 ? 0 : index;
}

void Engine::BuildTexts()
{
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            texts_.cardName[suit * 13 + rank] = CardName(g_, I16(suit * 100 + rank));
        }
    }
    for (int seat = 0; seat < 4; ++seat) {
        texts_.turnLine[seat] = g_.Chara[seat].Name + "のターン";
        texts_.picture[seat] = g_.PicturePath + g_.Chara[seat].Picture;
    }
    // The folders end in a separator already; the card sound and the tune
    // add one more, the trick sound none, as the game has always built them.
    texts_.cardSound = g_.WavePath + "/" + DataFiles::kCardSound;
    texts_.trickSound = g_.WavePath + DataFiles::kTrickSound;
    texts_.tune = g_.MidiPath + "/" + DataFiles::kTune;
    texts_.ready = true;
}

const std::string& Engine::CardText(CardCode code)
{
    TREVANTA_CHECK(code >= 0 && SuitOf(code) < 4 && RankOf(code) < 13, "the name of a code that is no card");
    return Texts().cardName[kOrderOf[code]];
}

// Debug builds only: the 52 cards are all somewhere (in a hand, on the table
// or in a trick already settled this round), and none is there twice. Right
// after the deal the table still shows the last trick of the round before,
// so it does not count then.
void Engine::CheckCardsConserved(bool withTable) const
{
    // Written for speed in an unoptimised build: one flat pass, no calls.
    std::uint64_t seen = 0;
    std::uint64_t twice = 0;
    int count = 0;
    bool junk = false;
    const CardCode* const slots = &g_.Tefuda[0][0];
    const int total = withTable ? 56 : 52;
    for (int i = 0; i < total; ++i) {
        const CardCode code = i < 52 ? slots[i] : g_.Bafuda[i - 52];
        if (code == kNoCard) {
            continue;
        }
        if (code < 0 || code > 312 || code % 100 > 12) {
            junk = true;
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << (kOrderOf[code] & 63);
        twice |= seen & bit;
        seen |= bit;
        ++count;
    }
    TREVANTA_CHECK(!junk, "a hand or the table holds a code that is no card");
    TREVANTA_CHECK(twice == 0, "a card is in two places at once");
    TREVANTA_CHECK((seen & playedCards_) == 0, "a card of a settled trick came back");
    TREVANTA_CHECK((seen | playedCards_) == kAllCards, "a card went missing");
    TREVANTA_CHECK(count + std::popcount(playedCards_) == 52, "the pack does not hold 52 cards");
}

// ---------------------------------------------------------------- match flow

void Engine::PlayMatch()
{
    texts_.ready = false;
    // A fresh table shows no counts yet.
    winCountLine_ = {};
    pointLine_ = {};
    table_.HideMain();
    SetupTable();
    g_.Point[0] = 0;
    g_.Point[1] = 0;
    ShowPoint();
    TellPoints(GameEventKind::MatchBegan, -1, 0);
    table_.ShowMain();

    do {
        DealRound();
        ShowPoint();
        g_.TrickNo = 1;
        table_.SetBgmCheckEnabled(true);
        media_.PlayMidi(Texts().tune);
        do {
            PlayTrick();
            g_.TrickNo = I16(g_.TrickNo + 1);
        } while (g_.TrickNo <= 13);
        table_.SetBgmCheckEnabled(false);
        media_.PlayMidi(kEmpty);
        SettleRound();
    } while (g_.Point[0] < 7 && g_.Point[1] < 7);

    Tell(Event(GameEventKind::MatchWon, -1, g_.Point[0] >= 7 ? 0 : 1));
}

// ---------------------------------------------------------------- the deal

void Engine::DealRound()
{
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            g_.Deck[suit * 13 + rank] = I16(suit * 100 + rank);
        }
    }

    // Four passes; every position is exchanged with some other position, so
    // a draw that hits the position itself is simply drawn again.
    for (int pass = 0; pass < 4; ++pass) {
        for (int c = 0; c < 52; ++c) {
            int d = RandomIndex(52);
            while (d == c) {
                d = RandomIndex(52);
            }
            std::swap(g_.Deck[c], g_.Deck[d]);
        }
    }

    for (int slot = 0; slot < 13; ++slot) {
        for (int seat = 0; seat < 4; ++seat) {
            g_.Tefuda[slot][seat] = g_.Deck[slot * 4 + seat];
        }
    }

    g_.WinCount[0] = 0;
    g_.WinCount[1] = 0;
    ShowWinCount();

    table_.SetPhaseCaption(kEmpty);
    table_.SetMarkCaption(0, kEmpty);
    table_.SetMarkCaption(1, kEmpty);
    table_.SetOutputEnabled(false);
    for (int seat = 0; seat < 4; ++seat) {
        table_.SetBafudaVisible(seat, false);
    }

    g_.Turn = I16(RandomIndex(4));
    const int dealer = g_.Turn;
    // The trump comes from the dealer's last dealt card, before the sort.
    g_.Mark[1] = I16(SuitOf(g_.Tefuda[12][dealer]));

    media_.Wait(1000);

    std::string text;
    text.reserve(320);
    text += "親は";
    text += g_.Chara[dealer].Name;
    text += "に決まりました。";
    text += "\r\n";
    text += "親の手札の最後が『";
    text += CardName(g_, g_.Tefuda[12][dealer]);
    text += "』なので、";
    text += "\r\n";
    text += "切り札のマークは『";
    text += g_.MarkName[g_.Mark[1]];
    text += "』に決まりました。";
    text += "\r\n";
    text += "確認ボタンを押すと、";
    text += g_.Chara[(dealer + 1) % 4].Name;
    text += "からゲームが始まります。";
    ShowMessage(text);

    table_.SetMarkCaption(1, g_.MarkName[g_.Mark[1]]);

    for (int seat = 0; seat < 4; ++seat) {
        // Fully unrolled: 78 compare-exchanges with no loop branches to guess.
#pragma GCC unroll 12
        for (int d = 0; d <= 11; ++d) {
#pragma GCC unroll 12
            for (int f = d + 1; f <= 12; ++f) {
                // Exchange when the earlier card is the higher one, written
                // so that the compiler need not guess a branch.
                const CardCode a = g_.Tefuda[d][seat];
                const CardCode b = g_.Tefuda[f][seat];
                const bool exchange = a > b;
                g_.Tefuda[d][seat] = exchange ? b : a;
                g_.Tefuda[f][seat] = exchange ? a : b;
            }
        }
    }

    g_.Turn = I16((g_.Turn + 1) % 4);
    g_.TrickNo = 1;
    ShowWinCount();

    if constexpr (kEngineChecks) {
        playedCards_ = 0;
        dealt_ = true;
        for (int seat = 0; seat < 4; ++seat) {
            for (int slot = 1; slot < 13; ++slot) {
                TREVANTA_CHECK(g_.Tefuda[slot - 1][seat] < g_.Tefuda[slot][seat], "a hand is not sorted after the deal");
            }
        }
        CheckCardsConserved(false);
    }

    // Told only now that the hands are sorted and the first player is known;
    // the trump went on the table after the message, and nothing has been
    // shown since.
    GameEvent dealt = Event(GameEventKind::Dealt, dealer);
    dealt.suit = g_.Mark[1];
    Tell(dealt);
}

// ---------------------------------------------------------------- trick play

void Engine::PlayTrick()
{
    RefreshTefuda();
    ShowWinCount();
    for (int seat = 0; seat < 4; ++seat) {
        g_.Bafuda[seat] = kNoCard;
        table_.SetBafudaVisible(seat, false);
    }
    g_.Mark[0] = -1;
    table_.SetMarkCaption(0, kEmpty);
    g_.PlayCount = 1;

    do {
        table_.MovePhaseFrame(g_.PhaseLeft[g_.Turn], g_.PhaseTop[g_.Turn]);
        table_.SetPhaseFrameVisible(true);
        table_.SetTefudaEnabled(true);
        table_.SetOutputEnabled(false);
        table_.SetPhaseCaption(Texts().turnLine[g_.Turn]);
        Tell(Event(GameEventKind::TurnBegan, g_.Turn));

        TREVANTA_CHECK(g_.Bafuda[g_.Turn] == kNoCard, "a seat plays twice in one trick");
        playedSlot_ = -1;
        if (g_.Turn == kHumanSeat) {
            PlayerTurn();
        } else {
            ComTurn();
        }
        TREVANTA_CHECK(g_.Bafuda[g_.Turn] != kNoCard, "a seat played no card");
        if constexpr (kEngineChecks) {
            if (dealt_) {
                CheckCardsConserved(true);
            }
        }

        if (g_.PlayCount == 1) {
            g_.Mark[0] = I16(SuitOf(g_.Bafuda[g_.Turn]));
            // Always a card in the game; -1 only if a seat had nothing to play.
            if (g_.Mark[0] >= 0) {
                table_.SetMarkCaption(0, g_.MarkName[g_.Mark[0]]);
            }
        }
        if (playedSlot_ >= 0) {
            GameEvent played = Event(GameEventKind::CardPlayed, g_.Turn);
            played.card = g_.Bafuda[g_.Turn];
            played.slot = playedSlot_;
            played.suit = g_.PlayCount == 1 ? g_.Mark[0] : -1;
            Tell(played);
        }
        media_.Wait(1000);
        g_.PlayCount = I16(g_.PlayCount + 1);
        g_.Turn = I16((g_.Turn + 1) % 4);
    } while (g_.PlayCount <= 4);

    SettleTrick();

    if constexpr (kEngineChecks) {
        for (int seat = 0; seat < 4; ++seat) {
            playedCards_ |= CardBit(g_.Bafuda[seat]);
        }
    }
}

void Engine::PlayerTurn()
{
    table_.SetOutputEnabled(false);
    table_.SetTefudaSelectedIndex(-1);
    g_.SelectedIndex = -1;

    // Only cmdOutput_Click, run from inside the event processing, ends this.
    while (g_.SelectedIndex == -1) {
        events_.ProcessEvents();
    }

    media_.PlayWave(Texts().cardSound, 1);

    const int selected = g_.SelectedIndex;
    TREVANTA_CHECK(selected >= 0 && selected <= 12 && g_.Tefuda[selected][g_.Turn] != kNoCard,
                   "the human confirmed a slot without a card");
    playedSlot_ = selected;

    g_.Bafuda[g_.Turn] = g_.Tefuda[selected][g_.Turn];
    // The human's hand stays packed so that list index and slot agree.
    for (int slot = selected; slot <= 11; ++slot) {
        g_.Tefuda[slot][g_.Turn] = g_.Tefuda[slot + 1][g_.Turn];
    }
    g_.Tefuda[12][g_.Turn] = kNoCard;
    RefreshTefuda();

    table_.SetBafudaCaption(g_.Turn, CardText(g_.Bafuda[g_.Turn]));
    table_.SetBafudaVisible(g_.Turn, true);
}

void Engine::lstTefuda_Click()
{
    const unsigned held = SuitsHeld(g_, 3);
    const int hasLead = Holds(held, g_.Mark[0]);
    const int hasTrump = Holds(held, g_.Mark[1]);

    if (g_.Turn != 3) {
        return;
    }
    const int index = table_.TefudaSelectedIndex();
    // A list of the human's hand never holds more than 13 items.
    if (index < 0 || index > 12) {
        return;
    }

    const int suit = SuitOf(g_.Tefuda[index][3]);
    const bool allowed = (g_.PlayCount == 1) | ((hasLead == 1) & (suit == g_.Mark[0])) |
                         ((hasTrump == 1) & (suit == g_.Mark[1])) | ((hasLead == 0) & (hasTrump == 0));
    table_.SetOutputEnabled(allowed);
}

void Engine::cmdOutput_Click()
{
    table_.SetOutputEnabled(false);
    g_.SelectedIndex = I16(table_.TefudaSelectedIndex());
}

std::string Engine::JudgeTrick() const
{
    if (g_.PlayCount == 1) {
        return "-1";
    }

    // Highest card of the lead suit and highest trump, each kept as the key
    // (rank + 1) * 4 + (3 - seat), 0 for none: the larger key is the higher
    // rank, and among equal ranks (which distinct cards never have) the
    // earlier seat, as the strict "rank > best" comparison keeps it.
    // Both tests apply to every card: when the trump suit was led a card
    // counts for both.
    unsigned leadKey = 0;
    unsigned trumpKey = 0;
    for (int seat = 0; seat < 4; ++seat) {
        const CardCode code = g_.Bafuda[seat];
        const unsigned place = 3u - static_cast<unsigned>(seat);
        const unsigned inLead = RankInSuit(code, g_.Mark[0]);
        const unsigned inTrump = RankInSuit(code, g_.Mark[1]);
        leadKey = std::max(leadKey, KeepIf(inLead <= 12, (inLead + 1) * 4 + place));
        trumpKey = std::max(trumpKey, KeepIf(inTrump <= 12, (inTrump + 1) * 4 + place));
    }
    const int bestLead = static_cast<int>(leadKey / 4) - 1;
    const int leadSeat = leadKey == 0 ? -1 : 3 - static_cast<int>(leadKey % 4);
    const int bestTrump = static_cast<int>(trumpKey / 4) - 1;
    const int trumpSeat = trumpKey == 0 ? -1 : 3 - static_cast<int>(trumpKey % 4);

    const bool trumped = bestTrump != -1;
    const int winner = trumped ? trumpSeat : leadSeat;
    const int rank = trumped ? bestTrump : bestLead;
    const int suit = trumped ? g_.Mark[1] : g_.Mark[0];
    TREVANTA_CHECK(winner >= 0 && suit >= 0 && suit < 4, "a trick without a lead card was judged");

    const char status[5] = {static_cast<char>('0' + g_.TeamOf[winner]), static_cast<char>('0' + winner),
                            static_cast<char>('0' + suit), static_cast<char>('0' + rank / 10),
                            static_cast<char>('0' + rank % 10)};
    return std::string(status, 5);
}

void Engine::SettleTrick()
{
    table_.SetPhaseCaption(kEmpty);
    table_.SetPhaseFrameVisible(false);

    const std::string status = JudgeTrick();
    const int team = status[0] - '0';
    const int seat = status[1] - '0';

    for (int flash = 0; flash < 3; ++flash) {
        media_.PlayWave(Texts().trickSound, 1);
        table_.SetBafudaBackColor(seat, 0x0000FFFFu);
        if (flash == 0) {
            Tell(Event(GameEventKind::TrickWon, seat, team));
        }
        media_.Wait(500);
        table_.SetBafudaBackColor(seat, 0x00FFFFFFu);
        media_.Wait(500);
    }

    g_.WinCount[team] = I16(g_.WinCount[team] + 1);
    // The seat after the winner leads next, not the winner.
    g_.Turn = I16((seat + 1) % 4);
    ShowWinCount();
}

// ---------------------------------------------------------------- computer player

namespace {

// The three selections of the computer player. Each keeps the lowest rank,
// and among equal ranks the earliest slot, because a card replaces the
// choice only when its rank is strictly lower: that is the smallest key
// rank * 16 + slot. A card that does not qualify gets a key at or above
// `none` (for an empty slot or another suit the unsigned arithmetic wraps to
// a huge key), and when no card qualifies the chosen slot is left as it was.
// Taking a minimum instead of branching on each card keeps the processor
// from guessing at the order of a shuffled hand.
constexpr unsigned Key(unsigned rank, int slot)
{
    return rank * 16 + static_cast<unsigned>(slot);
}

bool TakeLowestKey(unsigned lowest, unsigned none, int& chosen)
{
    if (lowest >= none) {
        return false;
    }
    chosen = static_cast<int>(lowest % 16);
    return true;
}

void LowestOfSuit(const GameState& g, int seat, int suit, int& chosen)
{
    unsigned lowest = ~0u;
    for (int slot = 0; slot < 13; ++slot) {
        lowest = std::min(lowest, Key(RankInSuit(g.Tefuda[slot][seat], suit), slot));
    }
    TakeLowestKey(lowest, Key(13, 0), chosen);
}

// Ranks above `above` only. Returns false when the suit holds none.
bool LowestOfSuitAbove(const GameState& g, int seat, int suit, int above, int& chosen)
{
    // Counting ranks from above + 1 keeps the order and makes every rank up
    // to `above` wrap round to a huge key as well.
    const auto first = static_cast<unsigned>(above + 1);
    unsigned lowest = ~0u;
    for (int slot = 0; slot < 13; ++slot) {
        lowest = std::min(lowest, Key(RankInSuit(g.Tefuda[slot][seat], suit) - first, slot));
    }
    return TakeLowestKey(lowest, Key(13 - first, 0), chosen);
}

void LowestOfHand(const GameState& g, int seat, int& chosen)
{
    unsigned lowest = ~0u;
    for (int slot = 0; slot < 13; ++slot) {
        // An empty slot's rank is -1, a huge unsigned value.
        lowest = std::min(lowest, Key(static_cast<unsigned>(RankOf(g.Tefuda[slot][seat])), slot));
    }
    TakeLowestKey(lowest, Key(13, 0), chosen);
}

} // namespace

void Engine::ComTurn()
{
    const int seat = g_.Turn;
    int chosen = 0;

    media_.Wait(500);
    const std::string status = JudgeTrick();

    // The game never asks an empty hand to play; should it happen, the seat
    // plays nothing rather than drawing for ever or playing an empty slot.
    bool holdsCard = false;
    if (status.size() == 2 && status[0] == '-' && status[1] == '1') { // "-1": this seat leads
        for (int slot = 0; slot < 13 && !holdsCard; ++slot) {
            holdsCard = g_.Tefuda[slot][seat] != kNoCard;
        }
        if (!holdsCard) {
            return;
        }
        do {
            chosen = RandomIndex(13);
        } while (g_.Tefuda[chosen][seat] == kNoCard);
    } else {
        const int winTeam = status[0] - '0';
        const int winSuit = status[2] - '0';
        const int winRank = (status[3] - '0') * 10 + (status[4] - '0');
        const int lead = g_.Mark[0];
        const int trump = g_.Mark[1];

        const unsigned held = SuitsHeld(g_, seat);
        holdsCard = held != 0;
        const int hasLead = Holds(held, lead);
        const int hasTrump = Holds(held, trump);

        if (!holdsCard) {
            return;
        } else if (hasLead == 0 && hasTrump == 0) {
            LowestOfHand(g_, seat, chosen);
        } else {
            // The highest rank held in WinSuit, -1 with none: kept as rank + 1
            // so that "none" is 0.
            unsigned heldPlusOne = 0;
            for (int slot = 0; slot < 13; ++slot) {
                const unsigned rank = RankInSuit(g_.Tefuda[slot][seat], winSuit);
                heldPlusOne = std::max(heldPlusOne, KeepIf(rank <= 12, rank + 1));
            }
            const int bestHeld = static_cast<int>(heldPlusOne) - 1;

            const bool opponentsWin = winTeam != g_.TeamOf[seat];
            if (g_.PlayCount == 4 && opponentsWin && winSuit == lead && winRank > bestHeld && hasTrump == 1) {
                LowestOfSuit(g_, seat, trump, chosen); // A1
            } else if (g_.PlayCount == 4 && opponentsWin && winSuit == lead && winRank > bestHeld && hasTrump == 0) {
                LowestOfSuit(g_, seat, lead, chosen); // A2
            } else if (opponentsWin && winSuit == trump && hasTrump == 1) {
                if (!LowestOfSuitAbove(g_, seat, trump, winRank, chosen)) { // B1
                    LowestOfSuit(g_, seat, trump, chosen);
                }
            } else if (opponentsWin && winSuit == trump && hasTrump == 0) {
                if (!LowestOfSuitAbove(g_, seat, lead, winRank, chosen)) { // B2
                    LowestOfSuit(g_, seat, lead, chosen);
                }
            } else if (opponentsWin && winSuit != trump && hasLead == 1) {
                if (!LowestOfSuitAbove(g_, seat, lead, winRank, chosen)) { // C1
                    LowestOfSuit(g_, seat, lead, chosen);
                }
            } else if (opponentsWin && winSuit != trump && hasLead == 0) {
                if (!LowestOfSuitAbove(g_, seat, trump, winRank, chosen)) { // C2
                    LowestOfSuit(g_, seat, trump, chosen);
                }
            } else if (hasLead == 1) {
                LowestOfSuit(g_, seat, lead, chosen); // D1
            } else {
                LowestOfSuit(g_, seat, trump, chosen); // D2
            }
        }
    }

    const int line = RandomIndex(4);
    ShowTalk(seat, line);
    media_.PlayWave(Texts().cardSound, 1);

    TREVANTA_CHECK(g_.Tefuda[chosen][seat] != kNoCard, "the computer chose an empty slot");
    playedSlot_ = chosen;

    g_.Bafuda[seat] = g_.Tefuda[chosen][seat];
    g_.Tefuda[chosen][seat] = kNoCard;
    table_.SetBafudaCaption(seat, CardText(g_.Bafuda[seat]));
    table_.SetBafudaVisible(seat, true);
}

// ---------------------------------------------------------------- scoring

void Engine::SettleRound()
{
    std::string result;
    result.reserve(256);
    result += "Redチームは ";
    result += std::to_string(g_.WinCount[0]);
    result += "勝、";
    result += "\r\n";
    result += "Blackチームは ";
    result += std::to_string(g_.WinCount[1]);
    result += "勝でした。";
    result += "\r\n";

    // A tie (which thirteen tricks cannot give) would go to Black.
    const int w = g_.WinCount[0] > g_.WinCount[1] ? 0 : 1;
    if (w == 0) {
        result += "このラウンドはRedチームの勝利です！";
        result += "\r\n";
        result += "Redチームは ";
    } else {
        result += "このラウンドはBlackチームの勝利です！";
        result += "\r\n";
        result += "Blackチームは ";
    }
    result += std::to_string(g_.WinCount[w] - 6);
    result += "ポイント獲得しました。";

    const std::int16_t before0 = g_.Point[0];
    const std::int16_t before1 = g_.Point[1];
    g_.Point[w] = I16(g_.Point[w] + g_.WinCount[w] - 6);
    TREVANTA_CHECK(g_.Point[0] >= before0 && g_.Point[1] >= before1, "match points went down");
    (void)before0;
    (void)before1;

    ShowMessage(result);

    std::string score;
    score.reserve(256);
    score += "＜現在のスコア＞";
    score += "\r\n";
    score += "Redチーム：";
    score += std::to_string(g_.Point[0]);
    score += "ポイント";
    score += "\r\n";
    score += "Blackチーム：";
    score += std::to_string(g_.Point[1]);
    score += "ポイント";
    score += "\r\n";
    score += "\r\n";
    if (g_.Point[0] >= 7) {
        score += "ゲーム終了！Redチームの勝利です！";
    } else if (g_.Point[1] >= 7) {
        score += "ゲーム終了！Blackチームの勝利です！";
    } else {
        score += "確認ボタンを押すと次に進みます。";
    }
    ShowMessage(score);

    ShowPoint();
    TellPoints(GameEventKind::RoundScored, w, g_.WinCount[w] - 6);
}

// ---------------------------------------------------------------- display procedures

void Engine::SetupTable()
{
    table_.LoadMain();
    for (int seat = 0; seat < 4; ++seat) {
        table_.SetBafudaVisible(seat, false);
        table_.LoadPlayerPicture(seat, Texts().picture[seat]);
        table_.SetNameCaption(seat, g_.Chara[seat].Name);
    }
    table_.ClearTefuda();
    table_.SetMarkCaption(0, kEmpty);
    table_.SetMarkCaption(1, kEmpty);
    table_.SetPhaseFrameVisible(false);
    table_.SetMainCaption("トレヴァンタ！");
    table_.SetPhaseCaption(kEmpty);
}

void Engine::RefreshTefuda()
{
    table_.ClearTefuda();
    for (int slot = 0; slot < 13; ++slot) {
        if (g_.Tefuda[slot][3] > -1) {
            table_.AddTefudaItem(CardText(g_.Tefuda[slot][3]));
        }
    }
}

void Engine::ShowWinCount()
{
    if (winCountLine_.Show(table_, 0, g_.WinCount[0], g_.WinCount[1])) {
        GameEvent event = Event(GameEventKind::TricksCounted);
        event.counts = {g_.WinCount[0], g_.WinCount[1]};
        Tell(event);
    }
}

void Engine::ShowPoint()
{
    pointLine_.Show(table_, 1, g_.Point[0], g_.Point[1]);
}

// The counts are redrawn far more often than they change: the text is
// rebuilt only for new numbers.
bool Engine::CountLine::Show(TableWindow& table, int label, int red, int black)
{
    const bool changed = text.empty() || red != shownRed || black != shownBlack;
    if (changed) {
        text = CountText(red, black);
        shownRed = red;
        shownBlack = black;
    }
    table.SetTeamDataCaption(label, text);
    return changed;
}

void Engine::ShowMessage(const std::string& text)
{
    GameEvent shown = Event(GameEventKind::MessageShown);
    shown.text = text;
    Tell(shown);
    table_.ShowMessageWindow(text);
}

void Engine::ShowTalk(int seat, int line)
{
    const std::string& text = g_.Chara[seat].Talk[line];
    GameEvent said = Event(GameEventKind::LineSaid, seat);
    said.line = line;
    said.text = text;
    Tell(said);
    table_.ShowTalkWindow(seat, g_.Chara[seat].Name, Texts().picture[seat], text);
}

} // namespace modProg
