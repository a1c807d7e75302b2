// The game engine (module modProg): match flow, deal, tricks, the computer
// player, scoring, the display procedures and the two table-window handlers.
//
// Everything works on the one shared GameState and reaches the outside world
// only through the ports of Ports.h.
#pragma once

#include "GameState.h"
#include "Ports.h"

#include <cstdint>
#include <string>

namespace modProg {

// Lets a program look over the engine's shoulder (the simulator's trace and
// counters). Every method does nothing by default; an engine without an
// observer pays one pointer test per event.
class EngineObserver {
public:
    virtual ~EngineObserver() = default;
    // End of DealRound: Deck still holds the shuffled pack, the hands are
    // sorted and Turn is the first player.
    virtual void OnDeal(int /*dealer*/, const std::string& /*announcement*/) {}
    // A card is about to leave the hand of seat Turn: the state is still
    // exactly as it was before the play (Bafuda(Turn) is -1). `line` is the
    // computer's talk line, -1 for the human.
    virtual void OnPlay(int /*slot*/, int /*line*/) {}
    // End of PlayTrick, after SettleTrick: Bafuda holds the four cards and
    // Turn the next trick's first player.
    virtual void OnTrickEnd() {}
    // End of SettleRound, after ShowPoint: Point holds the new score.
    virtual void OnRoundEnd(const std::string& /*result*/, const std::string& /*score*/) {}
    // End of PlayMatch.
    virtual void OnMatchEnd() {}
};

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

    // nullptr (the default) for none. The observer must outlive its use.
    void SetObserver(EngineObserver* observer) { observer_ = observer; }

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

    GameState& g_;
    TableWindow& table_;
    Media& media_;
    EventPump& events_;
    Random& random_;
    EngineObserver* observer_ = nullptr;

    struct CountLine {
        std::string text;
        int shownRed = 0;
        int shownBlack = 0;
        void Show(TableWindow& table, int label, int red, int black);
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
