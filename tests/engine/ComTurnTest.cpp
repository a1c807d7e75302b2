/*
 * Tests the computer player's ComTurn against a rig whose random draws are queued with Push and
 * counted in drawn, and whose media calls are recorded in log. Each parameterised case sets the
 * seat, the trick count, the lead and trump marks, the table and the hand, then checks the card
 * placed on the table, that exactly one draw is made and that only the played slot is emptied.
 * Further tests cover a leader drawing random slots until one holds a card, every talk line of
 * every computer seat, an empty hand, and whole seeded matches. In those matches a listener
 * snapshots the state at each turn and checks every computer play against Playable.
 */
#include "Fakes.h"
#include "Rng.h"
#include "Rules.h"

using namespace enginetest;

// The worked examples of the computer player, plus the edge cases that the
// examples leave open.
struct ComCase {
    // Label streamed into every failure message, so a failing case names itself.
    const char* what;
    int seat;
    // Written to PlayCount; in every case below it is one more than the cards already on the
    // table.
    int playCount;
    // Lead and trump become Mark[0] and Mark[1]; the leader test uses -1 for a lead not yet set.
    int lead;
    int trump;
    std::array<int, 4> table; // Bafuda by seat, -1 not yet played
    // Listed without padding; the test fills the remaining slots up to 13 with -1.
    std::vector<int> hand;    // from slot 0
    int card;                 // the card it must play
};

class ComTurnTest : public ::testing::TestWithParam<ComCase> {};

TEST_P(ComTurnTest, ChoosesByTheDecisionTable)
{
    const ComCase& c = GetParam();
    EngineRig rig;
    rig.ClearHands();
    rig.SetHand(c.seat, c.hand);
    rig.g.Turn = static_cast<std::int16_t>(c.seat);
    rig.g.PlayCount = static_cast<std::int16_t>(c.playCount);
    rig.g.Mark = {static_cast<std::int16_t>(c.lead), static_cast<std::int16_t>(c.trump)};
    for (int seat = 0; seat < 4; ++seat) {
        rig.g.Bafuda[seat] = static_cast<modProg::CardCode>(c.table[seat]);
    }
    // Only the talk line is queued, so the card choice must use no draw, which the drawn == 1
    // check enforces.
    rig.random.Push(3, 4); // the talk line
    rig.engine.ComTurn();

    EXPECT_EQ(rig.g.Bafuda[c.seat], c.card) << c.what;
    EXPECT_EQ(rig.random.drawn, 1) << c.what;
    // Only the played slot is emptied; nothing moves.
    std::vector<int> after = c.hand;
    after.resize(13, -1);
    // Emptied by value, not by slot, which relies on each case's hand holding distinct cards.
    for (int& card : after) {
        if (card == c.card) {
            card = -1;
        }
    }
    EXPECT_EQ(rig.Hand(c.seat), after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ComTurnTest,
    ::testing::Values(
        ComCase{"1 D1", 0, 3, 2, 3, {-1, -1, 209, 203}, {1, 202, 211, 304}, 202},
        ComCase{"2 C1", 1, 2, 1, 3, {107, -1, -1, -1}, {102, 108, 112, 301}, 108},
        ComCase{"3 A1", 2, 4, 0, 3, {2, 4, -1, 11}, {1, 8, 306, 310}, 306},
        ComCase{"4 B2", 0, 3, 1, 2, {-1, -1, 104, 202}, {101, 106, 309}, 106},
        ComCase{"5 C2", 0, 2, 2, 1, {-1, -1, -1, 209}, {0, 102, 110}, 110},
        ComCase{"6 A1", 0, 4, 2, 1, {-1, 203, 200, 209}, {0, 102, 110}, 102},
        ComCase{"7 D2", 2, 3, 1, 3, {109, 103, -1, -1}, {5, 301, 307}, 301},
        ComCase{"8 neither suit", 1, 2, 3, 0, {300, -1, -1, -1}, {103, 203, 208}, 103}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ComTurnTest,
    ::testing::Values(
        ComCase{"A2: fourth, cannot beat, no trump", 2, 4, 0, 3, {2, 4, -1, 11}, {1, 8, 105}, 1},
        ComCase{"second, cannot beat in lead suit: no trump", 1, 2, 0, 3, {11, -1, -1, -1}, {1, 8, 306}, 1},
        ComCase{"B1: lowest trump that beats the trump", 1, 3, 0, 3, {304, -1, -1, 5}, {3, 302, 306, 309}, 306},
        ComCase{"B1: only lower trumps: lowest trump", 1, 3, 0, 3, {308, -1, -1, 5}, {3, 302, 306}, 302},
        ComCase{"B2: no lead card above: lowest lead", 0, 3, 1, 2, {-1, -1, 104, 209}, {101, 106, 309}, 101},
        ComCase{"C2: no trump above: lowest trump", 0, 2, 2, 1, {-1, -1, -1, 211}, {0, 102, 110}, 102},
        ComCase{"trump led, D1 within the suit", 0, 3, 3, 3, {-1, -1, 305, 300}, {4, 301, 311}, 301},
        ComCase{"trump led, B1 within the suit", 1, 2, 3, 3, {306, -1, -1, -1}, {4, 301, 311}, 311},
        ComCase{"neither: equal ranks, earliest slot", 0, 2, 1, 2, {-1, -1, -1, 110}, {7, 9, 307}, 7},
        ComCase{"B2 strict: a lead card of the trump's rank does not beat it", 0, 3, 1, 2, {-1, -1, 104, 206}, {101, 106, 109}, 109}));

TEST(ComTurn, LeaderDrawsUntilItHitsACard)
{
    EngineRig rig;
    rig.ClearHands();
    // Tefuda is indexed slot first, then seat: slot 3 and slot 9 of seat 0.
    rig.g.Tefuda[3][0] = 104;
    rig.g.Tefuda[9][0] = 210;
    rig.g.Turn = 0;
    rig.g.PlayCount = 1;
    rig.g.Mark = {-1, 2};
    rig.g.Bafuda = {-1, -1, -1, -1};
    // Slots 0 and 12 are empty, so the leader draws again; slot 9 holds 210. With the talk line
    // that makes four draws, and slot 3 must stay untouched.
    rig.random.Push(0, 13);  // empty
    rig.random.Push(12, 13); // empty
    rig.random.Push(9, 13);  // 風11
    rig.random.Push(2, 4);   // line
    rig.engine.ComTurn();

    EXPECT_EQ(rig.g.Bafuda[0], 210);
    EXPECT_EQ(rig.g.Tefuda[9][0], -1);
    EXPECT_EQ(rig.g.Tefuda[3][0], 104);
    EXPECT_EQ(rig.random.drawn, 4);
    // Wait, talk, sound, then the card on the table.
    EXPECT_EQ(rig.log, (Log{"Wait:500", "Talk0:data/lisia.jpg:ここはこのカードね", "PlayWave:data//pi003.wav:1",
                            "Bafuda0:風11", "BafudaVisible0:1"}));
}

TEST(ComTurn, EveryTalkLineOfEverySeat)
{
    for (int seat = 0; seat < 3; ++seat) {
        for (int line = 0; line < 4; ++line) {
            EngineRig rig;
            rig.ClearHands();
            // One card in slot 0 makes the first slot draw a hit, leaving the second queued value
            // to pick the line.
            rig.g.Tefuda[0][seat] = 7;
            rig.g.Turn = static_cast<std::int16_t>(seat);
            rig.g.PlayCount = 1;
            rig.random.Push(0, 13);
            rig.random.Push(line, 4);
            rig.engine.ComTurn();
            // Entry 0 is the Wait entry, as in the leader test, so the talk is entry 1.
            EXPECT_EQ(rig.log.at(1), "Talk" + std::to_string(seat) + ":data/" + rig.g.Chara[seat].Picture + ":" + rig.g.Chara[seat].Talk[line]);
        }
    }
}

// Never reached in a game; the seat must not draw for ever.
TEST(ComTurn, EmptyHandPlaysNothing)
{
    // Nothing is queued, so drawn staying 0 shows the seat stops without drawing.
    EngineRig rig;
    rig.ClearHands();
    rig.g.Turn = 1;
    rig.g.PlayCount = 1;
    rig.g.Bafuda = {-1, -1, -1, -1};
    rig.engine.ComTurn();
    EXPECT_EQ(rig.g.Bafuda[1], -1);
    EXPECT_EQ(rig.random.drawn, 0);
}

// The computer player does not consult the play rule, yet every card it
// chooses must keep to it: checked on every computer play of whole matches,
// against the trick and the hand as they stood when the turn began.
class ComPlaysKeepToTheRule : public ::testing::TestWithParam<std::uint64_t>, public modProg::GameListener {
public:
    // The rule is checked against the copy taken at TurnBegan, because by CardPlayed the state
    // already shows the card played.
    void OnGameEvent(const modProg::GameEvent& event) override
    {
        if (event.kind == modProg::GameEventKind::TurnBegan) {
            before_ = *state_;
        } else if (event.kind == modProg::GameEventKind::CardPlayed && event.seat != modProg::kHumanSeat) {
            ++checked_;
            EXPECT_TRUE(modProg::Playable(before_, event.seat, event.slot))
                << "seat " << event.seat << " played " << event.card << " in trick " << before_.TrickNo
                << ", lead " << before_.Mark[0] << ", trump " << before_.Mark[1];
        }
    }

protected:
    // Set by the test before the listener is added; it is dereferenced on every TurnBegan.
    const modProg::GameState* state_ = nullptr;
    modProg::GameState before_;
    int checked_ = 0;
};

TEST_P(ComPlaysKeepToTheRule, InWholeMatches)
{
    EngineRig rig;
    modProg::Rng rng(GetParam());
    modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
    state_ = &rig.g;
    engine.AddListener(this);
    // Keeps the human seat from blocking the match; its plays are not checked.
    rig.HumanPlaysFirstAllowedCard(engine);
    for (int match = 0; match < 5; ++match) {
        rig.pump.calls = 0;
        engine.PlayMatch();
    }
    EXPECT_GT(checked_, 5 * 39);
}

// Each seed gives the Rng a different sequence, so each run covers different matches.
INSTANTIATE_TEST_SUITE_P(Seeds, ComPlaysKeepToTheRule, ::testing::Values(1u, 7u, 2026u));
