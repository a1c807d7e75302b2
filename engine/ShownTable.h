// What the table window shows, kept as the engine shows it, so that a
// player who listens can have it read out at any moment: every update of
// the table passes through here on its way to the real window. Both
// front-ends put it between the engine and their window, so the table reads
// the same wherever it is shown, and reads what is on it, no more: a card
// shown is a card read, a box cleared reads as empty. A message window
// tells the trump and the points before the table shows them (once the
// message closes); from that moment they read as told.
//
// It also listens to the game (add it as a listener of the engine) and keeps
// the last few lines it told, so that a line a key cut off, or one a screen
// reader dropped, can be heard again.
#pragma once

#include "GameState.h"
#include "Ports.h"
#include "Telling.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace modProg {

// What the player may ask about the table.
enum class TableQuestion {
    Cards,  // the cards of this trick, with their seats, in the order played
    Suits,  // 台札 and 切り札
    Scores, // the trick counts and the points
    Turn,   // whose turn it is
    Recent, // the last few lines the game told, newest first
};

// The key that asks each question, wherever the focus is in the game's
// windows, named as a browser's KeyboardEvent.key and Qt's QKeySequence both
// name it. Function keys: a screen reader reading a page (a message, 遊び方)
// keeps letters and digits for its own moves (Orca's 1 to 6 go to headings),
// but passes these on, and on the desktop no reader takes them; F1 is 遊び方.
struct TableKey {
    const char* key;
    TableQuestion question;
};
inline constexpr std::array<TableKey, 5> kTableKeys{{
    {"F2", TableQuestion::Cards},
    {"F3", TableQuestion::Suits},
    {"F4", TableQuestion::Scores},
    {"F5", TableQuestion::Turn},
    {"F6", TableQuestion::Recent},
}};

class ShownTable final : public TableWindow, public GameListener {
public:
    ShownTable(const GameState& g, TableWindow& window);

    // How many of the lines told the Recent question reads back: the last
    // two plays with their lines, or a trick's end with the play before it.
    static constexpr std::size_t kRecentLines = 5;

    // The answer, from what the table shows now.
    std::string Reading(TableQuestion question) const;

    // Called after each update that changes an answer (the page keeps the
    // answers at hand, since it cannot ask the game in the middle of a wait).
    std::function<void()> onChanged;

    void HideMain() override;
    void LoadMain() override;
    void ShowMain() override;
    void UnloadMain() override;
    void SetMainCaption(const std::string& text) override;

    void SetNameCaption(int seat, const std::string& text) override;
    void LoadPlayerPicture(int seat, const std::string& path) override;

    void SetPhaseCaption(const std::string& text) override;
    void MovePhaseFrame(int left, int top) override;
    void SetPhaseFrameVisible(bool visible) override;
    void SetBafudaCaption(int seat, const std::string& text) override;
    void SetBafudaVisible(int seat, bool visible) override;
    void SetBafudaBackColor(int seat, std::uint32_t bgr) override;
    void SetMarkCaption(int index, const std::string& text) override;
    void SetTeamDataCaption(int index, const std::string& text) override;

    void OnGameEvent(const GameEvent& event) override;

    void ClearTefuda() override;
    void AddTefudaItem(const std::string& text) override;
    void SetTefudaEnabled(bool enabled) override;
    void SetTefudaSelectedIndex(int index) override;
    void SetTefudaCurrentIndex(int index) override;
    int TefudaSelectedIndex() const override;
    void SetOutputEnabled(bool enabled) override;
    bool OutputEnabled() const override;

    void SetBgmCheckEnabled(bool enabled) override;

    void ShowMessageWindow(const std::string& text) override;
    void ShowTalkWindow(int seat, const std::string& speaker, const std::string& picturePath,
                        const std::string& text) override;

private:
    void Changed();

    const GameState& g_;
    TableWindow& window_;

    std::string phase_;                   // lblPhase
    std::array<std::string, kSeats> bafuda_; // lblBafuda captions
    std::vector<int> shownSeats_;         // lblBafuda shown, in the order they came up
    std::array<std::string, 2> mark_;     // lblMark
    std::array<std::string, 2> teamData_; // lblTeamData
    std::deque<std::string> recent_;      // lines told, newest first
};

} // namespace modProg
