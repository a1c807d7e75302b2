// What happens in a match, told to whoever listens: the accessibility layers
// of both front-ends, the simulator's trace, the tests. Each event goes out
// at the moment the table shows what it tells, so a listener never has to
// read it back out of the windows or work it out again.
#pragma once

#include "GameState.h"

#include <array>
#include <string_view>

namespace modProg {

enum class GameEventKind {
    MatchBegan,    // the score line shows 0 - 0: counts = points
    Dealt,         // the trump is on the table: seat = dealer, suit = trump, card = the card that named it
    TurnBegan,     // seat's turn: its frame and turn line are up
    LineSaid,      // seat says text (line = which of its lines) in the talk window
    CardPlayed,    // seat's card lies on the table; slot = the hand slot it left;
                   // suit = the lead suit when it led the trick, else -1
    TrickWon,      // the winning card flashes: seat, team
    TricksCounted, // the round's trick counts changed on the table: counts
    RoundScored,   // team took the round and gained points: counts = points
    MatchWon,      // team reached the winning score
    MessageShown,  // the message window shows text
};

struct GameEvent {
    GameEventKind kind = GameEventKind::MessageShown;
    int seat = -1;
    int team = -1;
    CardCode card = kNoCard;
    int slot = -1;
    int suit = -1;
    int line = -1;
    int gained = 0;
    std::array<int, 2> counts{}; // Red, Black
    // The engine's own text, seen only during the call: a listener that
    // keeps it keeps a copy.
    std::string_view text;
};

class GameListener {
public:
    virtual ~GameListener() = default;
    // Called on the game's own thread, inside the engine; a listener must
    // not call back into the engine.
    virtual void OnGameEvent(const GameEvent& event) = 0;
};

} // namespace modProg
