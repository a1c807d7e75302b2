// The end of a round: who took it, the points, and the two messages.
#include "Engine.h"

#include "Check.h"
#include "Rules.h"
#include "Telling.h"

namespace modProg {

namespace {

std::string RoundResultText(const GameState& g, int winner, int gained)
{
    const std::string winnerName = TeamName(winner);
    // Lines are joined with "\r\n" for the message window.
    return TeamName(0) + "チームは " + std::to_string(g.WinCount[0]) + "勝、\r\n" + TeamName(1) + "チームは " +
           std::to_string(g.WinCount[1]) + "勝でした。\r\n" + "このラウンドは" + winnerName + "チームの勝利です！\r\n" +
           winnerName + "チームは " + std::to_string(gained) + "ポイント獲得しました。";
}

std::string ScoreText(const GameState& g)
{
    std::string text = "＜現在のスコア＞\r\n";
    for (int team = 0; team < 2; ++team) {
        text += TeamName(team) + "チーム：" + std::to_string(g.Point[team]) + "ポイント\r\n";
    }
    text += "\r\n";
    // The closing line depends on whether the points just added ended the match.
    if (MatchOver(g)) {
        text += "ゲーム終了！" + TeamName(MatchWinner(g)) + "チームの勝利です！";
    } else {
        text += "確認ボタンを押すと次に進みます。";
    }
    return text;
}

} // namespace

void Engine::SettleRound()
{
    const int winner = RoundWinner(g_);
    const int gained = RoundPoints(g_);
    // The winner has more tricks than the loser out of all the round's tricks, so the gain is
    // expected not to be negative.
    TREVANTA_CHECK(gained >= 0, "match points went down");
    // Stored back into the 16-bit point field; for example, 5 points plus a gain of 3 gives 8.
    g_.Point[winner] = static_cast<std::int16_t>(g_.Point[winner] + gained);

    // The two messages are always shown in order. When `MessageRead()` is false, each is shown
    // with empty text instead of being skipped.
    ShowMessage(MessageRead() ? RoundResultText(g_, winner, gained) : std::string());
    ShowMessage(MessageRead() ? ScoreText(g_) : std::string());

    ShowPoint();
    // Listeners hear of the score only after the table's point display has been updated.
    TellPoints(GameEventKind::RoundScored, winner, gained);
}

} // namespace modProg
