// The deal that opens every round: shuffle, deal, draw the dealer, take the
// trump from the dealer's last card, announce it, sort the hands.
#include "Engine.h"

#include "Check.h"
#include "Timing.h"

#include <algorithm>
#include <array>
#include <utility>

namespace modProg {

namespace {

constexpr int kShufflePasses = 4;

void ShufflePack(GameState& g, Random& random)
{
    for (int suit = 0; suit < kSuits; ++suit) {
        for (int rank = 0; rank < kRanks; ++rank) {
            g.Deck[suit * kRanks + rank] = MakeCard(suit, rank);
        }
    }
    // Every position is exchanged with some other position, so a draw that
    // hits the position itself is simply drawn again.
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        for (int c = 0; c < kPackSize; ++c) {
            int d = RandomIndex(random, kPackSize);
            while (d == c) {
                d = RandomIndex(random, kPackSize);
            }
            std::swap(g.Deck[c], g.Deck[d]);
        }
    }
}

// One card to each seat in turn.
void DealHands(GameState& g)
{
    for (int slot = 0; slot < kHandSlots; ++slot) {
        for (int seat = 0; seat < kSeats; ++seat) {
            g.Tefuda[slot][seat] = g.Deck[slot * kSeats + seat];
        }
    }
}

// Ascending codes: suit by suit, ranks ascending within a suit.
void SortHand(GameState& g, int seat)
{
    std::array<CardCode, kHandSlots> hand{};
    for (int slot = 0; slot < kHandSlots; ++slot) {
        hand[slot] = g.Tefuda[slot][seat];
    }
    std::sort(hand.begin(), hand.end());
    for (int slot = 0; slot < kHandSlots; ++slot) {
        g.Tefuda[slot][seat] = hand[slot];
    }
}

std::string DealAnnouncement(const GameState& g, int dealer, CardCode lastCard)
{
    return "親は" + g.Chara[dealer].Name + "に決まりました。\r\n" + "親の手札の最後が『" + CardName(g, lastCard) +
           "』なので、\r\n" + "切り札のマークは『" + g.MarkName[g.Mark[1]] + "』に決まりました。\r\n" +
           "確認ボタンを押すと、" + g.Chara[(dealer + 1) % kSeats].Name + "からゲームが始まります。";
}

} // namespace

void Engine::DealRound()
{
    ShufflePack(g_, random_);
    DealHands(g_);

    g_.WinCount = {0, 0};
    ShowWinCount();

    table_.SetPhaseCaption({});
    table_.SetMarkCaption(0, {});
    table_.SetMarkCaption(1, {});
    table_.SetOutputEnabled(false);
    for (int seat = 0; seat < kSeats; ++seat) {
        table_.SetBafudaVisible(seat, false);
    }

    const int dealer = RandomIndex(random_, kSeats);
    g_.Turn = static_cast<std::int16_t>(dealer);
    // The trump comes from the dealer's last dealt card, before the sort.
    const CardCode lastCard = g_.Tefuda[kHandSlots - 1][dealer];
    g_.Mark[1] = static_cast<std::int16_t>(SuitOf(lastCard));

    media_.Wait(kBeforeDealMessageMs);
    ShowMessage(MessageRead() ? DealAnnouncement(g_, dealer, lastCard) : std::string());
    table_.SetMarkCaption(1, g_.MarkName[g_.Mark[1]]);

    for (int seat = 0; seat < kSeats; ++seat) {
        SortHand(g_, seat);
    }

    g_.Turn = static_cast<std::int16_t>((dealer + 1) % kSeats);
    g_.TrickNo = 1;
    ShowWinCount();

    if constexpr (kEngineChecks) {
        playedCards_ = 0;
        dealt_ = true;
        for (int seat = 0; seat < kSeats; ++seat) {
            for (int slot = 1; slot < kHandSlots; ++slot) {
                TREVANTA_CHECK(g_.Tefuda[slot - 1][seat] < g_.Tefuda[slot][seat],
                               "a hand is not sorted after the deal");
            }
        }
        CheckCardsConserved(false);
    }

    // Told only now that the hands are sorted and the first player is known;
    // the trump went on the table after the message, and nothing has been
    // shown since.
    GameEvent dealt = Event(GameEventKind::Dealt, dealer);
    dealt.suit = g_.Mark[1];
    dealt.card = lastCard; // named in the message: the dealer holds it until it is played
    Tell(dealt);
}

} // namespace modProg
