#include "Fakes.h"
#include "Rng.h"

#include <algorithm>
#include <set>

using namespace enginetest;

namespace {

// Position i of the unshuffled deck.
int Fresh(int i)
{
    return (i / 13) * 100 + i % 13;
}

} // namespace

TEST(Tables, CardNamesTeamsAndFramePlaces)
{
    modProg::GameState g;
    modProg::InitTables(g);
    EXPECT_EQ(modProg::CardName(g, 0), "火１");
    EXPECT_EQ(modProg::CardName(g, 109), "地10");
    EXPECT_EQ(modProg::CardName(g, 208), "風９");
    EXPECT_EQ(modProg::CardName(g, 312), "水13");
    EXPECT_EQ((std::array<std::int16_t, 4>{1, 0, 1, 0}), g.TeamOf);
    EXPECT_EQ((std::array<std::int16_t, 4>{8, 408, 408, 8}), g.PhaseLeft);
    EXPECT_EQ((std::array<std::int16_t, 4>{8, 8, 208, 208}), g.PhaseTop);
    EXPECT_EQ(g.Chara[1].Talk[2], "男は度胸、女は愛嬌や！");
    EXPECT_EQ(g.Chara[2].Talk[3], "それがしだって悩むときはある…");
    EXPECT_EQ(g.Chara[3].Name, "あなた");
    EXPECT_TRUE(g.Chara[3].Talk[0].empty());
}

// A suit's cards are its thirteen codes and nothing else: not an empty slot,
// not a neighbouring suit's card, and no card is of "no suit" (-1), which is
// what the lead suit reads before a trick's first card.
TEST(Cards, OfSuitHoldsExactlyTheSuitsThirteenCodes)
{
    for (int suit = -1; suit < modProg::kSuits; ++suit) {
        for (int code = modProg::kNoCard; code <= 312; ++code) {
            const bool card = code >= 0 && code % 100 < modProg::kRanks;
            const bool expected = card && code / 100 == suit;
            EXPECT_EQ(modProg::OfSuit(static_cast<modProg::CardCode>(code), suit), expected)
                << "code " << code << ", suit " << suit;
        }
    }
}

// Each pass swaps the pairs (0,1), (1,0), (2,3), (3,2)... and so leaves the
// deck as it was, except where the script says otherwise. A draw equal to
// the position must be drawn again for the same position; if it moved on,
// the pairs would go out of step and the deck would come out scrambled.
class DealScript : public ::testing::Test {
protected:
    void ScriptShuffle()
    {
        for (int pass = 0; pass < 4; ++pass) {
            for (int c = 0; c < 52; ++c) {
                if (pass == 0 && c == 0) {
                    rig.random.Push(0, 52); // equal to the position: draw again
                    rig.random.Push(0, 52); // and again
                }
                if (pass == 3 && c == 50) {
                    rig.random.Push(2, 52);
                } else if (pass == 3 && c == 51) {
                    rig.random.Push(50, 52);
                } else {
                    rig.random.Push(c ^ 1, 52);
                }
            }
        }
    }

    EngineRig rig;
};

TEST_F(DealScript, ShufflesDealsAndTakesTrumpFromTheLastDealtCard)
{
    ScriptShuffle();
    rig.random.Push(3, 4); // dealer: the human
    rig.engine.DealRound();

    EXPECT_EQ(rig.random.drawn, 4 * 52 + 2 + 1);
    EXPECT_TRUE(rig.random.values.empty());

    std::array<modProg::CardCode, 52> deck{};
    for (int i = 0; i < 52; ++i) {
        deck[i] = static_cast<modProg::CardCode>(Fresh(i));
    }
    deck[2] = 311;
    deck[50] = 312;
    deck[51] = 2;
    EXPECT_EQ(rig.g.Deck, deck);

    // Seat p was dealt positions p, p+4, ..., p+48; now sorted.
    for (int seat = 0; seat < 4; ++seat) {
        std::vector<int> expected;
        for (int t = 0; t < 13; ++t) {
            expected.push_back(deck[t * 4 + seat]);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rig.Hand(seat), expected) << "seat " << seat;
    }

    // Seat 3's last dealt card was 火３: the trump is 火 although its
    // highest card after the sort is a 水.
    EXPECT_EQ(rig.g.Mark[1], 0);
    EXPECT_EQ(rig.g.Turn, 0);
    EXPECT_EQ(rig.g.TrickNo, 1);
    EXPECT_EQ(rig.g.WinCount[0], 0);
    EXPECT_EQ(rig.g.WinCount[1], 0);
    ASSERT_EQ(rig.table.messages.size(), 1u);
    EXPECT_EQ(rig.table.messages[0], "親はあなたに決まりました。\r\n"
                                     "親の手札の最後が『火３』なので、\r\n"
                                     "切り札のマークは『火』に決まりました。\r\n"
                                     "確認ボタンを押すと、リシアからゲームが始まります。");
}

TEST_F(DealScript, DealerTwoGivesTheFirstLeadToTheHuman)
{
    ScriptShuffle();
    rig.random.Push(2, 4);
    rig.engine.DealRound();
    // Seat 2's last dealt card is position 50, 水13.
    EXPECT_EQ(rig.g.Mark[1], 3);
    EXPECT_EQ(rig.g.Turn, 3);
    EXPECT_EQ(rig.table.messages.at(0), "親はトキマルに決まりました。\r\n"
                                        "親の手札の最後が『水13』なので、\r\n"
                                        "切り札のマークは『水』に決まりました。\r\n"
                                        "確認ボタンを押すと、あなたからゲームが始まります。");
}

TEST_F(DealScript, TableIsClearedBeforeThePauseAndTrumpShownAfterTheAnnouncement)
{
    ScriptShuffle();
    rig.random.Push(1, 4);
    rig.g.WinCount = {9, 4};
    bool trumpCaptionEmptyDuringMessage = false;
    rig.table.onMessage = [&] { trumpCaptionEmptyDuringMessage = rig.Find("Mark1:") >= 0 && rig.Find("Mark1:水") < 0; };
    rig.engine.DealRound();

    const Log expected = {
        "TeamData0:Red 0 - 0 Black",
        "PhaseCaption:",
        "Mark0:",
        "Mark1:",
        "OutputEnabled:0",
        "BafudaVisible0:0",
        "BafudaVisible1:0",
        "BafudaVisible2:0",
        "BafudaVisible3:0",
        "Wait:1000",
        "Message:" + rig.table.messages.at(0),
        "Mark1:水", // seat 1's last dealt card: position 49, 水11
        "TeamData0:Red 0 - 0 Black",
    };
    EXPECT_EQ(rig.log, expected);
    EXPECT_TRUE(trumpCaptionEmptyDuringMessage);
    // The hand list is not refilled by the deal.
    EXPECT_TRUE(rig.table.items.empty());
}

// With the real generator: every deal holds the 52 cards once, sorted hands,
// the trump from the dealer's last dealt card and the lead after the dealer.
TEST(Deal, HoldsEveryCardOnceInSortedHands)
{
    EngineRig rig;
    modProg::Rng rng(12345);
    modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
    std::set<int> dealers;
    for (int round = 0; round < 200; ++round) {
        engine.DealRound();
        std::set<int> cards;
        for (int seat = 0; seat < 4; ++seat) {
            for (int slot = 0; slot < 13; ++slot) {
                cards.insert(rig.g.Tefuda[slot][seat]);
                if (slot > 0) {
                    ASSERT_LT(rig.g.Tefuda[slot - 1][seat], rig.g.Tefuda[slot][seat]);
                }
                ASSERT_EQ(rig.g.Tefuda[slot][seat], [&] {
                    std::vector<int> dealt;
                    for (int t = 0; t < 13; ++t) {
                        dealt.push_back(rig.g.Deck[t * 4 + seat]);
                    }
                    std::sort(dealt.begin(), dealt.end());
                    return dealt[slot];
                }());
            }
        }
        ASSERT_EQ(cards.size(), 52u);
        ASSERT_EQ(*cards.begin(), 0);
        ASSERT_EQ(*cards.rbegin(), 312);
        const int dealer = (rig.g.Turn + 3) % 4;
        dealers.insert(dealer);
        ASSERT_EQ(rig.g.Mark[1], rig.g.Deck[48 + dealer] / 100);
    }
    EXPECT_EQ(dealers.size(), 4u);
}
