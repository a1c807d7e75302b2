/*
 * Tests the engine's trick mechanics on the fake rig: JudgeTrick's status for the card winning so
 * far, and the play rule lstTefuda_Click applies to the output button. It also covers PlayerTurn's
 * wait and hand packing, SettleTrick's flashing and counting, and whole tricks through PlayTrick.
 * Cards are codes whose hundreds give the suit and whose rest gives a rank index shown one higher,
 * as the hand comment below spells out (1 is 火２, 300 is 水１); -1 marks an empty slot. Most tests
 * set GameState fields by hand and then compare the log entry by entry, so the order of the
 * engine's table calls is itself under test.
 */
#include "Fakes.h"
#include "Check.h"
#include "Rng.h"

using namespace enginetest;

// ---------------------------------------------------------------- JudgeTrick

struct JudgeCase {
    const char* what;
    int playCount;
    int lead;
    int trump;
    std::array<int, 4> table; // Bafuda by seat
    // The expected status is "-1" before any card. Otherwise the cases read as five digits: the
    // winning seat's team, the seat, then its card code padded to three. So 01300 is team 0, seat
    // 1, card 300, and card 0 gives 03000 for seat 3.
    const char* status;
};

class JudgeTrickTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTrickTest, NamesTheCardWinningSoFar)
{
    const JudgeCase& c = GetParam();
    EngineRig rig;
    // Only the play count, the two suits and the table are set, since they are all JudgeTrick is
    // given here.
    rig.g.PlayCount = static_cast<std::int16_t>(c.playCount);
    rig.g.Mark = {static_cast<std::int16_t>(c.lead), static_cast<std::int16_t>(c.trump)};
    for (int seat = 0; seat < 4; ++seat) {
        rig.g.Bafuda[seat] = static_cast<modProg::CardCode>(c.table[seat]);
    }
    EXPECT_EQ(rig.engine.JudgeTrick(), c.status) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeTrickTest,
    ::testing::Values(JudgeCase{"no card yet", 1, -1, 3, {-1, -1, -1, -1}, "-1"},
                      JudgeCase{"highest lead card", 3, 2, 3, {-1, -1, 209, 203}, "12209"},
                      JudgeCase{"trump beats a higher lead card", 3, 1, 3, {112, 300, -1, -1}, "01300"},
                      JudgeCase{"third suit never wins, even 13", 4, 1, 3, {105, 212, 106, 100}, "12106"},
                      JudgeCase{"lead suit is the trump suit", 4, 2, 2, {205, 211, 203, 9}, "01211"},
                      JudgeCase{"rank index 0 gives 00", 2, 0, 3, {-1, -1, -1, 0}, "03000"},
                      JudgeCase{"highest of several trumps, rank 12", 5, 0, 1, {5, 103, 112, 110}, "12112"},
                      JudgeCase{"lower trump after a higher one", 5, 0, 1, {12, 111, 103, 4}, "01111"}));

// ---------------------------------------------------------------- play rule

struct RuleCase {
    const char* what;
    int turn;
    int playCount;
    int lead;
    int trump;
    // The hand is packed from slot 0, so any row past the last card holds nothing.
    std::vector<int> hand; // the human's packed hand
    // The list row clicked, or -1 for none.
    int selected;
    bool buttonBefore;
    // A refused card turns the button off. A click outside the human's turn, or with no row
    // selected, leaves the button as it was, which is why both starting states are covered.
    bool buttonAfter;
};

class PlayRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PlayRuleTest, EnablesTheButtonOnlyForAnAllowedCard)
{
    const RuleCase& c = GetParam();
    EngineRig rig;
    rig.SetHand(3, c.hand);
    rig.g.Turn = static_cast<std::int16_t>(c.turn);
    rig.g.PlayCount = static_cast<std::int16_t>(c.playCount);
    rig.g.Mark = {static_cast<std::int16_t>(c.lead), static_cast<std::int16_t>(c.trump)};
    rig.table.selected = c.selected;
    rig.table.output = c.buttonBefore;
    rig.engine.lstTefuda_Click();
    EXPECT_EQ(rig.table.output, c.buttonAfter) << c.what;
}

// Hand: 火２ 火９ 地４ 風11 水１ (slots 0..4).
const std::vector<int> kMixed = {1, 8, 103, 210, 300};

// By these cases the human may lead any card. When following, a card of the lead suit or a trump
// is allowed if that suit is held, and any card is allowed when neither is held. With kMixed, lead
// 0 and trump 3, slots 1 (火９) and 4 (水１) pass while slot 3 (風11) fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayRuleTest,
    ::testing::Values(
        RuleCase{"leading: any card", 3, 1, -1, 3, kMixed, 2, false, true},
        RuleCase{"lead and trump held: lead card", 3, 2, 0, 3, kMixed, 1, false, true},
        RuleCase{"lead and trump held: trump", 3, 3, 0, 3, kMixed, 4, false, true},
        RuleCase{"lead and trump held: other suit", 3, 2, 0, 3, kMixed, 3, true, false},
        RuleCase{"lead held, no trump: lead card", 3, 2, 1, 3, {1, 103, 210}, 1, false, true},
        RuleCase{"lead held, no trump: other suit", 3, 4, 1, 3, {1, 103, 210}, 0, true, false},
        RuleCase{"no lead, trump held: trump", 3, 2, 1, 0, {1, 8, 210}, 0, false, true},
        RuleCase{"no lead, trump held: other suit", 3, 2, 1, 0, {1, 8, 210}, 2, true, false},
        RuleCase{"neither: any card", 3, 3, 1, 3, {1, 8, 210}, 2, false, true},
        RuleCase{"neither, lead 火: the empty slots hold no 火", 3, 2, 0, 3, {103, 210}, 0, false, true},
        RuleCase{"lead is trump, held: that suit", 3, 2, 3, 3, kMixed, 4, false, true},
        RuleCase{"lead is trump, held: other suit", 3, 2, 3, 3, kMixed, 0, true, false},
        RuleCase{"lead is trump, none held: any card", 3, 2, 3, 3, {1, 8, 210}, 1, false, true},
        RuleCase{"one card left", 3, 4, 2, 1, {5}, 0, false, true},
        RuleCase{"a slot past the last card: never", 3, 1, -1, 3, {5}, 1, true, false},
        RuleCase{"another seat to play: stays disabled", 0, 1, -1, 3, kMixed, 2, false, false},
        RuleCase{"another seat to play: stays enabled", 2, 3, 0, 3, kMixed, 3, true, true},
        RuleCase{"no selection: keeps disabled", 3, 1, -1, 3, kMixed, -1, false, false},
        RuleCase{"no selection: keeps enabled", 3, 2, 0, 3, kMixed, -1, true, true}));

// The button follows the latest click: an allowed card turns it on and a refused one turns it off
// again.
TEST(PlayRule, RefusingACardAfterAnAcceptedOneDisablesAgain)
{
    EngineRig rig;
    rig.SetHand(3, kMixed);
    rig.g.Turn = 3;
    rig.g.PlayCount = 2;
    rig.g.Mark = {0, 3};
    rig.table.selected = 0;
    rig.engine.lstTefuda_Click();
    EXPECT_TRUE(rig.table.output);
    rig.table.selected = 2;
    rig.engine.lstTefuda_Click();
    EXPECT_FALSE(rig.table.output);
}

// cmdOutput_Click copies the selected row into SelectedIndex and disables the button, writing only
// that one log entry; no turn is set in this test.
TEST(PlayRule, PressingTheButtonDisablesItAndConfirmsTheSelection)
{
    EngineRig rig;
    rig.table.selected = 4;
    rig.table.output = true;
    rig.g.SelectedIndex = -1;
    rig.engine.cmdOutput_Click();
    EXPECT_FALSE(rig.table.output);
    EXPECT_EQ(rig.g.SelectedIndex, 4);
    EXPECT_EQ(rig.log, (Log{"OutputEnabled:0"}));
}

// ---------------------------------------------------------------- PlayerTurn

TEST(PlayerTurn, PlaysTheConfirmedCardAndPacksTheHand)
{
    EngineRig rig;
    rig.SetHand(3, {1, 8, 103, 210, 300});
    rig.engine.RefreshTefuda();
    rig.g.Turn = 3;
    rig.g.PlayCount = 1;
    rig.g.Bafuda = {-1, -1, -1, -1};
    // A leftover choice that PlayerTurn must discard before it waits, or it would play slot 7 at
    // once.
    rig.g.SelectedIndex = 7; // left over from a press outside the human's turn
    rig.log.clear();

    // The first pump pass does nothing, so the wait must go on to a second pass, where the click
    // and the press end it; exactly two passes run.
    int passes = 0;
    rig.pump.onEvents = [&] {
        ++passes;
        if (passes == 1) {
            // The wait starts from a clean slate.
            EXPECT_EQ(rig.g.SelectedIndex, -1);
            EXPECT_FALSE(rig.table.output);
            EXPECT_EQ(rig.table.selected, -1);
            return; // nothing clicked yet: the wait goes on
        }
        rig.table.selected = 2;
        rig.engine.lstTefuda_Click();
        rig.engine.cmdOutput_Click();
    };
    rig.engine.PlayerTurn();

    EXPECT_EQ(passes, 2);
    // Playing slot 2 (地４, 103) shifts the later cards left and fills the freed end with -1. The
    // list then shows only the four cards left.
    EXPECT_EQ(rig.g.Bafuda[3], 103);
    EXPECT_EQ(rig.Hand(3), (std::vector<int>{1, 8, 210, 300, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(rig.table.items, (std::vector<std::string>{"火２", "火９", "風11", "水１"}));
    EXPECT_EQ(rig.table.selected, -1);

    // Order of the play: the sound, then the hand list refilled, then the table box's caption,
    // with the box shown last.
    const int sound = rig.Find("PlayWave:data//pi003.wav:1");
    const int refill = rig.Find("ClearTefuda");
    const int caption = rig.Find("Bafuda3:地４");
    ASSERT_GE(sound, 0);
    EXPECT_GT(refill, sound);
    EXPECT_GT(caption, refill);
    EXPECT_EQ(rig.log.back(), "BafudaVisible3:1");
    EXPECT_EQ(rig.log.front(), "OutputEnabled:0");
}

// Slot 12, the last of thirteen, leaves nothing to shift. The press alone plays it, since
// cmdOutput_Click takes the row without a list click.
TEST(PlayerTurn, LastSlotLeavesTheOthersInPlace)
{
    EngineRig rig;
    rig.SetHand(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    rig.engine.RefreshTefuda();
    rig.g.Turn = 3;
    rig.pump.onEvents = [&] {
        rig.table.selected = 12;
        rig.engine.cmdOutput_Click();
    };
    rig.engine.PlayerTurn();
    EXPECT_EQ(rig.g.Bafuda[3], 12);
    EXPECT_EQ(rig.Hand(3), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1}));
}

// ---------------------------------------------------------------- SettleTrick

struct SettleCase {
    std::array<int, 4> table;
    int lead;
    int trump;
    int winner;
    // The seat after the winner, wrapping from 3 to 0.
    int nextLead;
};

class SettleTrickTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleTrickTest, FlashesTheWinnerCountsAndPassesTheLeadToTheNextSeat)
{
    const SettleCase& c = GetParam();
    EngineRig rig;
    rig.g.PlayCount = 5;
    rig.g.Mark = {static_cast<std::int16_t>(c.lead), static_cast<std::int16_t>(c.trump)};
    for (int seat = 0; seat < 4; ++seat) {
        rig.g.Bafuda[seat] = static_cast<modProg::CardCode>(c.table[seat]);
    }
    // The two teams start at 3 and 4, so the redrawn label shows which team gained the trick.
    rig.g.WinCount = {3, 4};
    rig.engine.SettleTrick();

    const int team = rig.g.TeamOf[c.winner];
    EXPECT_EQ(rig.g.WinCount[team], (team == 0 ? 3 : 4) + 1);
    EXPECT_EQ(rig.g.WinCount[1 - team], team == 0 ? 4 : 3);
    EXPECT_EQ(rig.g.Turn, c.nextLead);

    const std::string s = std::to_string(c.winner);
    // The turn line is emptied and hidden. The winning card then flashes three times, each colour
    // held for 500 ms, and the trick counts are redrawn last.
    Log expected = {"PhaseCaption:", "PhaseVisible:0"};
    for (int flash = 0; flash < 3; ++flash) {
        expected.push_back("PlayWave:data/pi004.wav:1");
        expected.push_back("BafudaColor" + s + ":0000FFFF");
        expected.push_back("Wait:500");
        expected.push_back("BafudaColor" + s + ":00FFFFFF");
        expected.push_back("Wait:500");
    }
    expected.push_back(team == 0 ? "TeamData0:Red 4 - 4 Black" : "TeamData0:Red 3 - 5 Black");
    EXPECT_EQ(rig.log, expected);
}

// First case: lead 1, trump 3, and 300 is the only trump, so seat 3 wins and seat 0 leads. Third
// case: no trump is down, 105 is the highest 地, so seat 1 wins and seat 2 leads.
INSTANTIATE_TEST_SUITE_P(Cases, SettleTrickTest,
                         ::testing::Values(SettleCase{{100, 105, 112, 300}, 1, 3, 3, 0}, // the human wins: seat 0 leads
                                           SettleCase{{100, 105, 112, 111}, 1, 3, 2, 3}, // seat 2 wins: the human leads
                                           SettleCase{{100, 105, 12, 11}, 1, 3, 1, 2},
                                           SettleCase{{208, 6, 7, 205}, 0, 2, 0, 1}));

// ---------------------------------------------------------------- PlayTrick

// A trick led by the human, followed by the three computers.
class HumanLeads : public ::testing::Test {
protected:
    // Each seat holds one card of each suit, with 火 at rank index equal to the seat and the other
    // suits at 5 plus the seat. Trump is 水 (3), the lead box is left unset for the first card, and
    // the human in seat 3 leads.
    HumanLeads() : engine(rig.g, rig.table, rig.media, rig.pump, rng)
    {
        rig.SetHand(0, {0, 105, 205, 305});
        rig.SetHand(1, {1, 106, 206, 306});
        rig.SetHand(2, {2, 107, 207, 307});
        rig.SetHand(3, {3, 108, 208, 308});
        rig.g.Mark[1] = 3;
        rig.g.Turn = 3;
        rig.g.WinCount = {0, 0};
    }

    EngineRig rig;
    modProg::Rng rng{99};
    // Declared after rig and rng, so both exist when the constructor's initializer passes them to
    // the engine.
    modProg::Engine engine;
};

TEST_F(HumanLeads, EachSeatPlaysOnceInOrderAndTheTrickIsSettled)
{
    // Every pump pass picks row 1 and presses, so the human's first wait ends at once with 地９
    // (108).
    rig.pump.onEvents = [&] {
        rig.table.selected = 1; // 地９
        engine.lstTefuda_Click();
        engine.cmdOutput_Click();
    };
    engine.PlayTrick();

    EXPECT_EQ(rig.g.Bafuda[3], 108);
    // The human's card sets the lead suit to 地 (1), and after four plays the count stands at 5.
    EXPECT_EQ(rig.g.Mark[0], 1);
    EXPECT_EQ(rig.g.PlayCount, 5);
    // Seats 0 and 1 follow with 地; seat 2, fourth and unable to beat 地９
    // in 地, trumps with its lowest 水 and takes the trick.
    EXPECT_EQ(rig.g.Bafuda[0], 105);
    EXPECT_EQ(rig.g.Bafuda[1], 106);
    EXPECT_EQ(rig.g.Bafuda[2], 307);
    EXPECT_EQ(rig.g.WinCount[0], 0);
    EXPECT_EQ(rig.g.WinCount[1], 1);
    // Seat 2 won, so the next lead passes to seat 3.
    EXPECT_EQ(rig.g.Turn, 3);

    // The order of the seats and what each play shows.
    int at = rig.Find("ClearTefuda");
    // The trick begins by refilling the hand list; the trick counts are drawn five entries later.
    ASSERT_EQ(at, 0);
    EXPECT_EQ(rig.log[at + 5], "TeamData0:Red 0 - 0 Black");
    // For each seat in order of play, the turn marker moves to its place and shows, the list is
    // enabled, the button disabled, and the seat named. Only the leader's card also sets the lead
    // box before the one-second pause.
    for (int seat : {3, 0, 1, 2}) {
        const std::string move =
            "PhaseMove:" + std::to_string(rig.g.PhaseLeft[seat]) + "," + std::to_string(rig.g.PhaseTop[seat]);
        at = rig.Find(move, at);
        ASSERT_GE(at, 0) << "seat " << seat;
        EXPECT_EQ(rig.log[at + 1], "PhaseVisible:1");
        EXPECT_EQ(rig.log[at + 2], "TefudaEnabled:1");
        EXPECT_EQ(rig.log[at + 3], "OutputEnabled:0");
        EXPECT_EQ(rig.log[at + 4], "PhaseCaption:" + rig.g.Chara[seat].Name + "のターン");
        at = rig.Find("BafudaVisible" + std::to_string(seat) + ":1", at);
        ASSERT_GE(at, 0);
        if (seat == 3) {
            EXPECT_EQ(rig.log[at + 1], "Mark0:地");
            EXPECT_EQ(rig.log[at + 2], "Wait:1000");
        } else {
            EXPECT_EQ(rig.log[at + 1], "Wait:1000");
        }
    }
    // After the last card's pause, settling begins by emptying the turn line.
    EXPECT_EQ(rig.log[at + 2], "PhaseCaption:");
    EXPECT_GE(rig.Find("PhaseCaption:あなたのターン"), 0);
}

// Turn is still 3 in the pause after the human's card. A click and a press
// then only set SelectedIndex; the human's next turn clears it before it
// waits, so no card is played without being chosen again.
TEST_F(HumanLeads, PressingTheButtonOutsideTheHumansWaitPlaysNothing)
{
    bool pressedInPause = false;
    rig.pump.onEvents = [&] {
        rig.table.selected = 0;
        engine.lstTefuda_Click();
        engine.cmdOutput_Click();
    };
    // A 1000 ms wait follows each card; the first one while Turn is still 3 is the pause after the
    // human's card.
    rig.media.onWait = [&](std::int32_t ms) {
        if (ms == 1000 && rig.g.Turn == 3 && !pressedInPause) {
            pressedInPause = true;
            rig.table.selected = 1;
            engine.lstTefuda_Click(); // judged against the trick just played
            EXPECT_TRUE(rig.table.output);
            engine.cmdOutput_Click();
            EXPECT_EQ(rig.g.SelectedIndex, 1);
        }
        if (ms == 500 && rig.g.Turn != 3) {
            // A computer is thinking: the list click changes nothing.
            rig.table.selected = 0;
            engine.lstTefuda_Click();
            EXPECT_FALSE(rig.table.output);
        }
    };
    engine.PlayTrick();
    ASSERT_TRUE(pressedInPause);
    // The human played 3 (火４), the row chosen during its own wait, not row 1 pressed in the pause,
    // and its hand shifted accordingly.
    EXPECT_EQ(rig.g.Bafuda[3], 3);
    EXPECT_EQ(rig.Hand(3), (std::vector<int>{108, 208, 308, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));

    // Next trick, the human leads again: its wait starts from -1 and a
    // disabled button, whatever was pressed before.
    rig.g.Turn = 3;
    // Resetting the count lets the first pass of this new wait be recognised as call 1.
    rig.pump.calls = 0;
    rig.pump.onEvents = [&] {
        if (rig.pump.calls == 1) {
            EXPECT_EQ(rig.g.SelectedIndex, -1);
            EXPECT_FALSE(rig.table.output);
        }
        rig.table.selected = 2;
        engine.lstTefuda_Click();
        engine.cmdOutput_Click();
    };
    // Dropping the wait hook keeps the earlier pause presses out of the second trick.
    rig.media.onWait = nullptr;
    engine.PlayTrick();
    // Row 2 of the packed hand {108, 208, 308} is 308.
    EXPECT_EQ(rig.g.Bafuda[3], 308);
}

// ---------------------------------------------------------------- debug checks

// Debug builds stop at once, with a message, when the cards stop adding up.
TEST(InvariantChecksDeathTest, ACardInTwoPlacesStopsADebugBuild)
{
    if (!modProg::kEngineChecks) {
        GTEST_SKIP() << "invariant checks are compiled out of release builds";
    }
    // EXPECT_DEATH runs the block in a child process, so the rig built there is separate from the
    // test's own. The process must end with a message matching the given text.
    EXPECT_DEATH(
        {
            EngineRig rig;
            modProg::Rng rng(3);
            modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
            engine.DealRound();
            // Seat 0 now holds a copy of one of seat 1's cards.
            rig.g.Tefuda[0][0] = rig.g.Tefuda[0][1];
            rig.g.Turn = 0;
            engine.PlayTrick();
        },
        "invariant broken: a card is in two places at once");
}

// A player on the keys starts each turn at the first card the rule allows,
// whatever the trick: checked at every turn of a whole match.
TEST(PlayerTurn, StartsTheKeysAtTheFirstAllowedCard)
{
    EngineRig rig;
    modProg::Rng rng(5);
    modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
    int turns = 0;
    const auto play = PlayFirstAcceptedCard(rig.table, engine);
    rig.pump.onEvents = [&] {
        const modProg::GameState& g = rig.g;
        // Scans the slots in order with Playable for the human seat, stopping at the first one the
        // rule accepts.
        int first = -1;
        for (int slot = 0; slot < modProg::kHandSlots && first < 0; ++slot)
            if (modProg::Playable(g, modProg::kHumanSeat, slot))
                first = slot;
        ASSERT_GE(first, 0);
        // At the start of each wait, the list's current row must already be that first allowed
        // slot.
        EXPECT_EQ(rig.table.current, first) << "trick " << g.TrickNo << ", play " << g.PlayCount;
        ++turns;
        play();
    };
    engine.PlayMatch();
    // The human plays once in every trick, and a match has at least one round of 13 tricks.
    EXPECT_GE(turns, 13);
}
