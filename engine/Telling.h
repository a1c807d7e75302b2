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

// What is said for `event`, line by line, in order; nothing for an event the
// table already says by itself (a message window reads its own text).
std::vector<std::string> Announcements(const GameState& g, const GameEvent& event);

// "リシアのターン": the table's turn line, and what is said when a turn begins.
std::string TurnLine(const GameState& g, int seat);

// "Red 1 - 0 Black": the table's trick counts and scores.
std::string CountText(int red, int black);

// Why the play button is off, for a player at the hand list: not the
// player's turn, no card chosen, or the chosen card breaks the play rule.
std::string WhyPlayIsOff(const GameState& g, bool playersTurn, bool cardSelected);

// A chosen card that the play rule refuses, as the hand list reads it.
std::string RefusedCardReading(const std::string& cardText);

// The table's values with their meaning.
std::string BafudaReadingPrefix(const GameState& g, int seat); // "リシアの札 "
extern const char* const kLeadReadingPrefix;                   // "台札 "
extern const char* const kTrumpReadingPrefix;                  // "切り札 "
extern const char* const kEmptyReading;                        // "なし"
std::string TeamName(int team);                                // "Red", "Black"
std::string TeamReading(const GameState& g, int team);         // "Redチーム（あなたのチーム）"

} // namespace modProg
