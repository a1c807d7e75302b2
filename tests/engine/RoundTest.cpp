/*
 * Checks the end of a round and the table's captions through the fake rig's log. SettleRound turns
 * each team's trick wins into points, shows the result and the score as two messages, then redraws
 * the points label. SetupTable lays out the four seats and empties the boxes. Whole seeded
 * matches, in which the human always plays the first card the rule accepts, must end after the
 * first round whose score reaches seven. Each of those rounds must keep its order of deal, music
 * timer, thirteen tricks and messages. Each test builds its own EngineRig, so log positions count
 * from an empty log.
 */
#include "Fakes.h"
#include "Rng.h"

using namespace enginetest;

// One round's end: the tricks each team won, the points before and after, and the two messages
// SettleRound must show. By the cases, the winning team gains its wins minus six: 9 to 4 gives Red
// 3, so 6 becomes 9. A score of 7 or more turns the closing line into the end of the game.
struct ScoreCase {
    int wins0;
    int wins1;
    int points0;
    int points1;
    int after0;
    int after1;
    const char* result;
    const char* score;
};

class SettleRoundTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(SettleRoundTest, AnnouncesResultAndScore)
{
    const ScoreCase& c = GetParam();
    EngineRig rig;
    // The casts fit the state's 16-bit fields; nothing else of the state is set before
    // SettleRound.
    rig.g.WinCount = {static_cast<std::int16_t>(c.wins0), static_cast<std::int16_t>(c.wins1)};
    rig.g.Point = {static_cast<std::int16_t>(c.points0), static_cast<std::int16_t>(c.points1)};
    rig.engine.SettleRound();

    EXPECT_EQ(rig.g.Point[0], c.after0);
    EXPECT_EQ(rig.g.Point[1], c.after1);
    // The wins stay as they were; only the points change.
    EXPECT_EQ(rig.g.WinCount[0], c.wins0);
    // Both messages, then the points label: nothing else, in this order.
    const std::string points = "TeamData1:Red " + std::to_string(c.after0) + " - " + std::to_string(c.after1) + " Black";
    EXPECT_EQ(rig.log, (Log{std::string("Message:") + c.result, std::string("Message:") + c.score, points}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettleRoundTest,
    ::testing::Values(
        ScoreCase{7, 6, 0, 0, 1, 0,
                  "Redチームは 7勝、\r\nBlackチームは 6勝でした。\r\nこのラウンドはRedチームの勝利です！\r\nRedチームは 1ポイント獲得しました。",
                  "＜現在のスコア＞\r\nRedチーム：1ポイント\r\nBlackチーム：0ポイント\r\n\r\n確認ボタンを押すと次に進みます。"},
        ScoreCase{6, 7, 2, 5, 2, 6,
                  "Redチームは 6勝、\r\nBlackチームは 7勝でした。\r\nこのラウンドはBlackチームの勝利です！\r\nBlackチームは 1ポイント獲得しました。",
                  "＜現在のスコア＞\r\nRedチーム：2ポイント\r\nBlackチーム：6ポイント\r\n\r\n確認ボタンを押すと次に進みます。"},
        ScoreCase{0, 13, 0, 0, 0, 7,
                  "Redチームは 0勝、\r\nBlackチームは 13勝でした。\r\nこのラウンドはBlackチームの勝利です！\r\nBlackチームは 7ポイント獲得しました。",
                  "＜現在のスコア＞\r\nRedチーム：0ポイント\r\nBlackチーム：7ポイント\r\n\r\nゲーム終了！Blackチームの勝利です！"},
        ScoreCase{9, 4, 6, 3, 9, 3,
                  "Redチームは 9勝、\r\nBlackチームは 4勝でした。\r\nこのラウンドはRedチームの勝利です！\r\nRedチームは 3ポイント獲得しました。",
                  "＜現在のスコア＞\r\nRedチーム：9ポイント\r\nBlackチーム：3ポイント\r\n\r\nゲーム終了！Redチームの勝利です！"},
        ScoreCase{13, 0, 6, 6, 13, 6,
                  "Redチームは 13勝、\r\nBlackチームは 0勝でした。\r\nこのラウンドはRedチームの勝利です！\r\nRedチームは 7ポイント獲得しました。",
                  "＜現在のスコア＞\r\nRedチーム：13ポイント\r\nBlackチーム：6ポイント\r\n\r\nゲーム終了！Redチームの勝利です！"},
        // A tie never comes out of thirteen tricks; it would go to Black.
        ScoreCase{6, 6, 1, 1, 1, 1,
                  "Redチームは 6勝、\r\nBlackチームは 6勝でした。\r\nこのラウンドはBlackチームの勝利です！\r\nBlackチームは 0ポイント獲得しました。",
                  "＜現在のスコア＞\r\nRedチーム：1ポイント\r\nBlackチーム：1ポイント\r\n\r\n確認ボタンを押すと次に進みます。"}));

// SetupTable writes each seat 0 to 3 in turn: its played-card box hidden, its picture and its
// name. It then empties the hand list, the two suit boxes and the turn line. ShowWinCount and
// ShowPoint each write only their own team label.
TEST(DisplayProcedures, SetupTableAndCountLines)
{
    EngineRig rig;
    rig.engine.SetupTable();
    const Log expected = {"LoadMain",
                          "BafudaVisible0:0", "Picture0:data/lisia.jpg", "Name0:リシア",
                          "BafudaVisible1:0", "Picture1:data/zolta.jpg", "Name1:ゾルタ",
                          "BafudaVisible2:0", "Picture2:data/tokimaru.jpg", "Name2:トキマル",
                          "BafudaVisible3:0", "Picture3:data/player.jpg", "Name3:あなた",
                          "ClearTefuda", "Mark0:", "Mark1:", "PhaseVisible:0",
                          "MainCaption:トレヴァンタ！", "PhaseCaption:"};
    EXPECT_EQ(rig.log, expected);

    rig.log.clear();
    rig.g.WinCount = {10, 3};
    rig.g.Point = {0, 13};
    rig.engine.ShowWinCount();
    rig.engine.ShowPoint();
    EXPECT_EQ(rig.log, (Log{"TeamData0:Red 10 - 3 Black", "TeamData1:Red 0 - 13 Black"}));
}

// Whole matches with the real generator and a human who always plays the
// first card the rule accepts.
class WholeMatch : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(WholeMatch, EndsAfterTheFirstRoundThatReachesSeven)
{
    EngineRig rig;
    modProg::Rng rng(GetParam());
    modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
    rig.pump.onEvents = PlayFirstAcceptedCard(rig.table, engine);
    std::vector<std::array<std::int16_t, 2>> pointsAfterRound;
    std::vector<std::string> pointsLabelDuringMessages;
    // Each round shows three messages, the last of them its score. A message count divisible by
    // three therefore marks a round's end, and the points read at that moment are that round's
    // final ones.
    rig.table.onMessage = [&] {
        if (rig.table.messages.size() % 3 == 0) { // the score message of a round
            pointsAfterRound.push_back(rig.g.Point);
        }
    };
    engine.PlayMatch();

    ASSERT_FALSE(pointsAfterRound.empty());
    // Every round but the last must leave both teams under seven, and the last must bring one of
    // them to seven or more.
    for (std::size_t round = 0; round + 1 < pointsAfterRound.size(); ++round) {
        EXPECT_LT(pointsAfterRound[round][0], 7);
        EXPECT_LT(pointsAfterRound[round][1], 7);
    }
    EXPECT_TRUE(pointsAfterRound.back()[0] >= 7 || pointsAfterRound.back()[1] >= 7);
    EXPECT_EQ(rig.table.messages.size(), 3 * pointsAfterRound.size());

    // The start of the match.
    ASSERT_GE(rig.log.size(), 25u);
    // The match hides the window and loads it, then writes the setup's entries, then the points
    // label at 20 and the showing at 21. The assert of 25 entries first keeps these indices in
    // range.
    EXPECT_EQ(rig.log[0], "HideMain");
    EXPECT_EQ(rig.log[1], "LoadMain");
    EXPECT_EQ(rig.log[20], "TeamData1:Red 0 - 0 Black");
    EXPECT_EQ(rig.log[21], "ShowMain");

    // Each round: points redrawn after the deal, the music timer on before the
    // tune, 13 tricks, timer off before the tune stops, then the messages.
    int at = 0;
    for (std::size_t round = 0; round < pointsAfterRound.size(); ++round) {
        // Each search starts where the previous round's timer went off, so rounds are found in
        // order and no entry is counted twice.
        const int announce = rig.Find("Mark1:" + std::string(""), at); // the deal clears the trump box
        ASSERT_GE(announce, 0);
        const int timerOn = rig.Find("BgmCheck:1", announce);
        ASSERT_GE(timerOn, 0);
        // The entry just before the timer goes on must be the points label redrawn after the deal.
        EXPECT_EQ(rig.log[timerOn - 1].rfind("TeamData1:", 0), 0u) << rig.log[timerOn - 1];
        EXPECT_EQ(rig.log[timerOn + 1], "PlayMidi:data//bgm.mid");
        const int timerOff = rig.Find("BgmCheck:0", timerOn);
        ASSERT_GE(timerOff, 0);
        EXPECT_EQ(rig.log[timerOff + 1], "PlayMidi:");
        EXPECT_EQ(rig.log[timerOff + 2].rfind("Message:Redチームは ", 0), 0u);
        EXPECT_EQ(rig.log[timerOff + 3].rfind("Message:＜現在のスコア＞", 0), 0u);
        EXPECT_EQ(rig.log[timerOff + 4], "TeamData1:Red " + std::to_string(pointsAfterRound[round][0]) + " - " +
                                             std::to_string(pointsAfterRound[round][1]) + " Black");
        // Counting the emptied turn captions between timer on and timer off counts only the tricks
        // settled in that round.
        int tricks = 0;
        for (int i = timerOn; i < timerOff; ++i) {
            tricks += rig.log[i] == "PhaseCaption:" ? 1 : 0; // SettleTrick empties the turn line
        }
        EXPECT_EQ(tricks, 13);
        // After thirteen tricks the trick counter stands one past the last.
        EXPECT_EQ(rig.g.TrickNo, 14);
        at = timerOff;
    }
    EXPECT_EQ(rig.log.back().rfind("TeamData1:", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, ::testing::Values(1u, 2u, 3u, 2024u));
