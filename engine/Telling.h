// The game in words for a player who listens instead of looking: what a
// screen reader says when something happens, and how the table's values and
// the play button read. Both front-ends speak these texts, so a wording is
// changed here once.
#pragma once

#include "Events.h"
#include "GameState.h"

#include <string>
#include <vector>

namespace modProg {

// What a listener hears when `event` happens: one line, or nothing when the
// event tells nothing new. Each fact is said once, in as few words as the
// game's pace allows (a trick's talk must not outlast the trick): a
// computer's turn is its line (in quotes, without the name), then its card
// with its name ("リシア 火７");
// the player's own turn is said, and the player's own card once, as the
// confirmation of the play ("あなた 風４"); a trick's winner with who leads
// next, then the counts. What a message window says (the deal, the trump, a round's
// result and the score) is not said again (the counts after a round's last
// trick are its result), nor what every player knows (the counts back at
// 0 - 0 when a round or a match begins).
std::string Announcement(const GameState& g, const GameEvent& event);

// "リシアのターン": the table's turn line, and what is said when a turn begins.
std::string TurnLine(const GameState& g, int seat);

// "Red 1 - 0 Black": the table's trick counts and scores.
std::string CountText(int red, int black);

// A card played, with who played it: "リシア 火７".
std::string PlayReading(const GameState& g, int seat, const std::string& card);

// What the player's hand may play in this trick, by the play rule: the
// lead suit, a trump, either, or any card.
std::string WhatMayBePlayed(const GameState& g);

// Why the play button is off, for a player at the hand list: not the
// player's turn, no card chosen, or the chosen card breaks the play rule.
std::string WhyPlayIsOff(const GameState& g, bool playersTurn, bool cardSelected);

// A chosen card that the play rule refuses, as the hand list reads it.
std::string RefusedCardReading(const std::string& cardText);

// An arrow key that finds no card beyond the first or the last of the
// hand: the card the keys stay on, and that it is the end ("火13、最後の札").
std::string HandEndReading(const std::string& cardReading, bool last);

// What the table shows, read on the player's asking: the cards of this
// trick in the order they were played, the lead suit and the trump, the
// counts and the points, and whose turn it is.
struct PlayedCard {
    int seat;
    std::string card;
};
std::string TableCardsReading(const GameState& g, const std::vector<PlayedCard>& played);
std::string SuitsReading(const std::string& lead, const std::string& trump);
std::string ScoresReading(const std::string& tricks, const std::string& points);
std::string TurnReading(const std::string& turnLine);
// The lines told last, newest first: "最近 あなた 風４。リシアの勝ち…".
std::string RecentReading(const std::vector<std::string>& newestFirst);

// The table's values with their meaning.
std::string BafudaReadingPrefix(const GameState& g, int seat); // "リシアの札 "
extern const char* const kLeadReadingPrefix;                   // "台札 "
extern const char* const kTrumpReadingPrefix;                  // "切り札 "
extern const char* const kEmptyReading;                        // "なし"
std::string TeamName(int team);                                // "Red", "Black"
std::string TeamReading(const GameState& g, int team);         // "Redチーム（あなたのチーム）"

} // namespace modProg
