// The game engine (module modProg): match flow, deal, tricks, the computer
// player, scoring, the display procedures and the two table-window handlers.
//
// Everything works on the one shared GameState and reaches the outside world
// only through the ports of Ports.h.
#pragma once

#include "GameState.h"
#include "Ports.h"

#include <string>

namespace modProg {

class Engine {
public:
    Engine(GameState& state, TableWindow& table, Media& media, EventPump& events, Random& random);

    // Match flow (Main itself lives with the windows: splash, title, single instance).
    void PlayMatch();

    // One round and one trick.
    void DealRound();
    void PlayTrick();
    void PlayerTurn();
    std::string JudgeTrick() const; // "-1", or team, seat, suit, two-digit rank
    void SettleTrick();
    void ComTurn();
    void SettleRound();

    // Display procedures.
    void SetupTable();
    void RefreshTefuda();
    void ShowWinCount();
    void ShowPoint();
    void ShowMessage(const std::string& text);
    void ShowTalk(int seat, int line);

    // Handlers of frmMain's hand list and play button: the play rule and the
    // confirmation of the human's card.
    void lstTefuda_Click();
    void cmdOutput_Click();

    GameState& State() { return g_; }
    const GameState& State() const { return g_; }

private:
    GameState& g_;
    TableWindow& table_;
    Media& media_;
    EventPump& events_;
    Random& random_;
};

} // namespace modProg
