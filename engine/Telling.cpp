#include "Telling.h"

#include "Rules.h"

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

// A box of the table read as "なし" while it is empty.
std::string OrNone(const std::string& shown)
{
    return shown.empty() ? std::string(kEmptyReading) : shown;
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

std::string Announcement(const GameState& g, const GameEvent& event)
{
    const bool mine = event.seat == kHumanSeat;
    switch (event.kind) {
    case GameEventKind::TurnBegan:
        // A computer's turn is heard in its line, which comes at once.
        return mine ? TurnLine(g, event.seat) : std::string();
    case GameEventKind::LineSaid:
        // The speaker is named by the card that follows at once: the line
        // alone is flavour, and a name before it too would make the talk of
        // a trick outlast the trick.
        return "「" + std::string(event.text) + "」";
    case GameEventKind::CardPlayed:
        // With its player's name, so that the line heard alone (the line
        // before it cut off by a key) is whole and never sounds like a card
        // of the player's own hand being read; the player's own card is
        // said too, as the one confirmation of the play.
        return PlayReading(g, event.seat, CardName(g, event.card));
    case GameEventKind::TrickWon: {
        // The seat after the winner leads the next trick, which surprises a
        // new player: said with the winner. The round's last trick has no
        // next one, and the player's own lead is said at once by its turn.
        std::string text = NameOf(g, event.seat) + "の勝ち";
        const int next = (event.seat + 1) % kSeats;
        if (g.TrickNo < kHandSlots && next != kHumanSeat) {
            text += "、次は" + NameOf(g, next);
        }
        return text;
    }
    case GameEventKind::TricksCounted: {
        // Nought to nought is a new round; all the tricks counted are the
        // round's result, which its message says at once.
        const int counted = event.counts[0] + event.counts[1];
        return counted == 0 || counted == kHandSlots ? std::string() : CountText(event.counts[0], event.counts[1]);
    }
    case GameEventKind::MatchBegan:
    case GameEventKind::Dealt:
    case GameEventKind::RoundScored:
    case GameEventKind::MatchWon:
    case GameEventKind::MessageShown:
        return {};
    }
    return {};
}

std::string TableCardsReading(const GameState& g, const std::vector<PlayedCard>& played)
{
    std::string text = "場の札 ";
    if (played.empty()) {
        return text + kEmptyReading;
    }
    for (std::size_t i = 0; i < played.size(); ++i) {
        text += (i == 0 ? "" : "、") + NameOf(g, played[i].seat) + " " + played[i].card;
    }
    return text;
}

std::string SuitsReading(const std::string& lead, const std::string& trump)
{
    return kLeadReadingPrefix + OrNone(lead) + "、" + kTrumpReadingPrefix + OrNone(trump);
}

std::string ScoresReading(const std::string& tricks, const std::string& points)
{
    return "現ラウンドの勝ち数 " + OrNone(tricks) + "、チーム別得点 " + OrNone(points);
}

std::string TurnReading(const std::string& turnLine)
{
    return turnLine.empty() ? std::string("ターン ") + kEmptyReading : turnLine;
}

std::string PlayReading(const GameState& g, int seat, const std::string& card)
{
    return NameOf(g, seat) + " " + card;
}

std::string WhatMayBePlayed(const GameState& g)
{
    // The play rule for this hand: the lead suit or a trump while it holds
    // the lead suit, a trump while it holds only trumps, anything else.
    const SuitsHeld held = SuitsInHand(g, kHumanSeat);
    if (g.PlayCount == 1 || g.Mark[0] < 0 || (!held.lead && !held.trump)) {
        return "どの札でも出せます。";
    }
    const std::string lead = SuitName(g, g.Mark[0]);
    const std::string trump = SuitName(g, g.Mark[1]);
    if (g.Mark[0] == g.Mark[1]) {
        return "台札・切り札（" + lead + "）の札を出してください。";
    }
    if (!held.lead) {
        return "切り札（" + trump + "）の札を出してください。";
    }
    if (!held.trump) {
        return "台札（" + lead + "）の札を出してください。";
    }
    return "台札（" + lead + "）か切り札（" + trump + "）の札を出してください。";
}

std::string RecentReading(const std::vector<std::string>& newestFirst)
{
    std::string text = "最近 ";
    if (newestFirst.empty()) {
        return text + kEmptyReading;
    }
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        text += (i == 0 ? "" : "。") + newestFirst[i];
    }
    return text;
}

std::string WhyPlayIsOff(const GameState& g, bool playersTurn, bool cardSelected)
{
    if (!playersTurn) {
        return "あなたのターンではありません。";
    }
    if (!cardSelected) {
        return "手札から札を選んでください。";
    }
    return "この札は出せません。" + WhatMayBePlayed(g);
}

std::string RefusedCardReading(const std::string& cardText)
{
    return cardText + " 出せません";
}

std::string HandEndReading(const std::string& cardReading, bool last)
{
    return cardReading + (last ? "、最後の札" : "、最初の札");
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
