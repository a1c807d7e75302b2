#include "Telling.h"

namespace modProg {

const char* const kLeadReadingPrefix = "台札 ";
const char* const kTrumpReadingPrefix = "切り札 ";
const char* const kEmptyReading = "なし";

namespace {

const std::string& NameOf(const GameState& g, int seat)
{
    static const std::string kNobody;
    return seat >= 0 && seat < kSeats ? g.Chara[seat].Name : kNobody;
}

const std::string& SuitName(const GameState& g, int suit)
{
    static const std::string kNoSuit;
    return suit >= 0 && suit < kSuits ? g.MarkName[suit] : kNoSuit;
}

} // namespace

std::string TurnLine(const GameState& g, int seat)
{
    return NameOf(g, seat) + "のターン";
}

std::string CountText(int red, int black)
{
    return "Red " + std::to_string(red) + " - " + std::to_string(black) + " Black";
}

std::vector<std::string> Announcements(const GameState& g, const GameEvent& event)
{
    switch (event.kind) {
    case GameEventKind::MatchBegan:
    case GameEventKind::RoundScored:
        return {"チーム別得点 " + CountText(event.counts[0], event.counts[1])};
    case GameEventKind::Dealt:
        return {"切り札は" + SuitName(g, event.suit)};
    case GameEventKind::TurnBegan:
        return {TurnLine(g, event.seat)};
    case GameEventKind::LineSaid:
        return {NameOf(g, event.seat) + "「" + std::string(event.text) + "」"};
    case GameEventKind::CardPlayed: {
        std::vector<std::string> lines{NameOf(g, event.seat) + " " + CardName(g, event.card)};
        if (event.suit >= 0) {
            lines.push_back("台札は" + SuitName(g, event.suit));
        }
        return lines;
    }
    case GameEventKind::TrickWon:
        return {"このトリックは" + NameOf(g, event.seat) + "の勝ち"};
    case GameEventKind::TricksCounted:
        return {"現ラウンドの勝ち数 " + CountText(event.counts[0], event.counts[1])};
    case GameEventKind::MatchWon:
    case GameEventKind::MessageShown:
        // The last score message has said who won, and a message window
        // reads its own text.
        return {};
    }
    return {};
}

std::string WhyPlayIsOff(const GameState& g, bool playersTurn, bool cardSelected)
{
    if (!playersTurn) {
        return "あなたのターンではありません。";
    }
    if (!cardSelected) {
        return "手札から札を選んでください。";
    }
    return "この札は出せません。台札（" + SuitName(g, g.Mark[0]) + "）か切り札（" + SuitName(g, g.Mark[1]) +
           "）の札を出してください。";
}

std::string RefusedCardReading(const std::string& cardText)
{
    return cardText + " 出せません";
}

std::string BafudaReadingPrefix(const GameState& g, int seat)
{
    return NameOf(g, seat) + "の札 ";
}

std::string TeamName(int team)
{
    return team == 0 ? "Red" : "Black";
}

std::string TeamReading(const GameState& g, int team)
{
    std::string text = TeamName(team) + "チーム";
    if (team == g.TeamOf[kHumanSeat]) {
        text += "（あなたのチーム）";
    }
    return text;
}

} // namespace modProg
