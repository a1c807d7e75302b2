// The game engine (module modProg): the procedures that run a match on the
// one shared GameState and reach the outside world only through the ports
// of Ports.h. The rules themselves are plain functions (Rules.h, and the
// computer player's choice in ComPlayer.h); the engine plays them out at
// the table. Its procedures live by subject:
//   MatchFlow.cpp   PlayMatch
//   Deal.cpp        DealRound
//   TrickPlay.cpp   PlayTrick, PlayerTurn, the two handlers, JudgeTrick, SettleTrick
//   ComPlayer.cpp   ComTurn
//   Scoring.cpp     SettleRound
//   Display.cpp     the display procedures
//   Engine.cpp      listeners and the debug checks
#pragma once

#include "Events.h"
#include "GameState.h"
#include "Ports.h"

#include <array>
#include <cstdint>
#include <optional>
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
    // Whether a message's text has a reader: the table is seen, or somebody
    // listens to the events. Otherwise the message goes out without a text.
    bool MessageRead() const;
    void ShowTalk(int seat, int line);

    // Handlers of frmMain's hand list and play button: the play button is on
    // only for a card the rules allow; pressing it confirms the human's card.
    void lstTefuda_Click();
    void cmdOutput_Click();

    GameState& State() { return g_; }
    const GameState& State() const { return g_; }

    // Everyone told what happens (Events.h), in the order they were added.
    // A listener must outlive its use or be removed first.
    void AddListener(GameListener* listener);
    void RemoveListener(GameListener* listener);

    // A picker for the computer seats' cards (Ports.h); none (the default)
    // leaves every one to the characters' rule. Must outlive its use.
    void SetCardPicker(CardPicker* picker) { picker_ = picker; }

private:
    static GameEvent Event(GameEventKind kind, int seat = -1, int team = -1);
    void Tell(const GameEvent& event);
    void TellPoints(GameEventKind kind, int team, int gained);

    // The card just played by `seat` on its table label.
    void ShowBafuda(int seat);
    std::string PicturePath(int seat) const;
    void PlayCardSound();
    void PlayTrickSound();
    std::string TunePath() const;

    void CheckCardsConserved(bool withTable) const;
    void NoteTrickSettled();

    GameState& g_;
    TableWindow& table_;
    Media& media_;
    EventPump& events_;
    Random& random_;
    std::vector<GameListener*> listeners_;
    CardPicker* picker_ = nullptr;
    // Whether anybody looks at the table and hears the sound effects: asked
    // once, of ports whose answer holds for as long as they live.
    const bool seen_;
    const bool heard_;
    // The hand slot of the card the seat on turn has just played.
    int playedSlot_ = -1;
    // The trick counts last shown; none on a fresh table.
    std::optional<std::array<int, 2>> shownWinCount_;

    // Cards of the tricks already settled this round, one bit per card (by
    // its place in a fresh pack), and whether a deal has set up the pack to
    // follow; kept only for the debug checks.
    std::uint64_t playedCards_ = 0;
    bool dealt_ = false;
};

} // namespace modProg
