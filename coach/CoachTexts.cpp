/*
 * Builds the coach's Japanese sentences from a view and an advice. Card and seat names come from a
 * name table built once, numbers are rounded to whole percent or one decimal, and the hint joins a
 * reason from Why with a remark from HowClear.
 */
#include "CoachTexts.h"

#include <algorithm>
#include <cmath>

namespace coach {

namespace {

// The game's own names of seats, suits and ranks.
const modProg::GameState& Tables()
{
    // Built once, on first use, by InitTables on a fresh game state, so the names do not depend on
    // the running game.
    static const modProg::GameState tables = [] {
        modProg::GameState g;
        modProg::InitTables(g);
        return g;
    }();
    return tables;
}

std::string Card(CardCode card)
{
    return "『" + modProg::CardName(Tables(), card) + "』";
}

std::string SeatName(int seat)
{
    return Tables().Chara[seat].Name;
}

std::string Percent(double share)
{
    // Rounds to a whole percent: 0.456 gives 46％.
    return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "％";
}

// One decimal: "0.8".
std::string Tenths(double value)
{
    // Works in whole tenths, then splits them: 2.35 rounds to 24 tenths, which gives "2" and "4",
    // so "2.4".
    const long tenths = std::lround(value * 10.0);
    return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
}

const CandidateCard* Find(const Advice& advice, CardCode card)
{
    const auto it = std::find_if(advice.candidates.begin(), advice.candidates.end(),
                                 [card](const CandidateCard& c) { return c.card == card; });
    // Null when the card is not among the candidates; HintText reads that as not the player's
    // turn.
    return it == advice.candidates.end() ? nullptr : &*it;
}

std::string Why(const PlayerView& view, const Advice& advice, const CandidateCard& best)
{
    // Below this share a trick is as good as lost, and is said so.
    constexpr double kHopeless = 0.05;
    const int partner = 1;
    // When the partner already holds the trick and the best card is less likely than even to take
    // it, the advice is to play cheap.
    if (advice.partnerWinning && best.takesTrick < 0.5) {
        return SeatName(partner) + "がこのトリックを取っているので、安い札で十分です（Redが取る見込み" +
               Percent(best.redTakesTrick) + "）。";
    }
    // Trump counts as kept only when some allowed card is trump and the best one is not; with no
    // trump allowed there is nothing to keep.
    const bool trumpAllowed = std::any_of(advice.candidates.begin(), advice.candidates.end(),
                                          [&view](const CandidateCard& c) { return modProg::SuitOf(c.card) == view.trump; });
    const bool trumpKept = trumpAllowed && modProg::SuitOf(best.card) != view.trump;
    if (best.redTakesTrick < kHopeless) {
        return trumpKept ? "このトリックは取れそうにないので、切り札は後のために残して安い札を出します。"
                         : "このトリックは取れそうにないので、安い札を出します。";
    }
    if (trumpKept) {
        return "切り札は後のために残します（この札でRedがトリックを取る見込み" + Percent(best.redTakesTrick) + "）。";
    }
    return "この札でRedがこのトリックを取る見込みは" + Percent(best.redTakesTrick) + "です。";
}

std::string HowClear(const Advice& advice)
{
    switch (ClarityOf(advice)) {
    case Clarity::Only:
        return "出せる札はこれだけです。";
    case Clarity::Close:
        return Card(advice.second) + "とほぼ互角です。";
    case Clarity::Ahead:
        return Card(advice.second) + "よりやや良い手です。";
    case Clarity::Clear:
        break;
    }
    return "次に良い" + Card(advice.second) + "より、はっきり良い手です。";
}

} // namespace

std::string HintText(const PlayerView& view, const Advice& advice)
{
    const CandidateCard* best = Find(advice, advice.best);
    if (best == nullptr) {
        return "いまはあなたの番ではありません。";
    }
    // With one card allowed there is nothing to explain.
    const std::string why = ClarityOf(advice) == Clarity::Only ? std::string() : Why(view, advice, *best);
    // Why and HowClear already end in 。, so the pieces join without separators; the tricks figure
    // is the best card's expected count for Red.
    return "おすすめは" + Card(best->card) + "。" + why + HowClear(advice) + "Redの見込みは" + Tenths(best->tricks) +
           "トリックです。";
}

std::string LastTrickText(const PlayerView& view)
{
    if (view.trickWinners.empty()) {
        return "まだ終わったトリックはありません。";
    }
    // The last finished trick is numbered by how many winners are recorded: three winners means
    // trick 3.
    const int trick = static_cast<int>(view.trickWinners.size());
    std::string text = "第" + std::to_string(trick) + "トリック：";
    bool first = true;
    for (const Play& play : TrickPlays(view, trick)) {
        text += (first ? "" : "、") + SeatName(play.seat) + " " + modProg::CardName(Tables(), play.card);
        first = false;
    }
    return text + "。" + SeatName(view.trickWinners.back()) + "が取りました。";
}

std::string GoneCardsText(const PlayerView& view)
{
    std::string text;
    // Every suit gets a line, with なし when none of its cards were played; ranks are sorted low to
    // high.
    for (int suit = 0; suit < modProg::kSuits; ++suit) {
        std::vector<int> ranks;
        for (const Play& play : view.plays) {
            if (modProg::SuitOf(play.card) == suit) {
                ranks.push_back(modProg::RankOf(play.card));
            }
        }
        std::sort(ranks.begin(), ranks.end());
        text += (suit == 0 ? "" : "\n") + Tables().MarkName[suit] + "：";
        if (ranks.empty()) {
            text += "なし";
        }
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            text += (i == 0 ? "" : " ") + Tables().NumberName[ranks[i]];
        }
    }
    return text;
}

std::string LookBackText(const std::vector<JudgedTurn>& judged)
{
    std::string text;
    for (const JudgedTurn& turn : judged) {
        if (!turn.clearlyWorse) {
            continue;
        }
        // Only clearly worse turns are listed, each with the extra tricks the best card was
        // expected to bring: 2.1 against 1.3 reads 約0.8.
        text += (text.empty() ? "" : "\n") + std::string("第") + std::to_string(turn.trick) + "トリック：" +
                Card(turn.played) + "より" + Card(turn.best) + "なら、Redのトリックが約" +
                Tenths(turn.bestTricks - turn.playedTricks) + "多い見込みでした。";
    }
    if (text.empty()) {
        // With no clearly worse play, the count of judged turns is given instead.
        return "このラウンドの" + std::to_string(judged.size()) + "手に、はっきりした悪手はありませんでした。";
    }
    return text;
}

} // namespace coach
