// The game engine (module modProg): match flow, deal, tricks, the computer
// player, scoring, the display procedures and the two table-window handlers.
//
// Everything works on the one shared GameState and reaches the outside world
// only through the ports of Ports.h.
#pragma once

#include "Events.h"
#include "GameState.h"
#include "Ports.h"

#include <cstdint>
#include <string>
#include <vector>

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

    // Everyone told what happens (Events.h), in the order they were added.
    // A listener must outlive its use or be removed first.
    void AddListener(GameListener* listener);
    void RemoveListener(GameListener* listener);

private:
    // Texts made only of the constant tables and the data folders, which
    // Main sets once before the first match. They are built once per match
    // (or on first use) instead of on every play.
    struct FixedTexts {
        bool ready = false;
        std::string cardName[52]; // by suit * 13 + rank
        std::string turnLine[4];
        std::string picture[4];
        std::string cardSound;
        std::string trickSound;
        std::string tune;
    };

    int RandomIndex(int n);
    void BuildTexts();
    const FixedTexts& Texts()
    {
        if (!texts_.ready) {
            BuildTexts();
        }
        return texts_;
    }
    const std::string& CardText(CardCode code);
    void CheckCardsConserved(bool withTable) const;
    void Tell(const GameEvent& event);
    void TellPoints(GameEventKind kind, int team, int gained);

    GameState& g_;
    TableWindow& table_;
    Media& media_;
    EventPump& events_;
    Random& random_;
    std::vector<GameListener*> listeners_;
    // The hand slot of the card the seat on turn has just played.
    int playedSlot_ = -1;

    struct CountLine {
        std::string text;
        int shownRed = 0;
        int shownBlack = 0;
        // True when the numbers shown have changed.
        bool Show(TableWindow& table, int label, int red, int black);
    };

    FixedTexts texts_;
    CountLine winCountLine_;
    CountLine pointLine_;

    // Cards of the tricks already settled this round, one bit per card
    // (suit * 13 + rank), and whether a deal has set up the pack to follow;
    // kept only for the debug checks.
    std::uint64_t playedCards_ = 0;
    bool dealt_ = false;
};

} // namespace modProg
